#include "game/services/Monetization_System.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"

namespace game {

void Monetization_System::OpenLink(const std::string& link) {
    if (linkOpener) {
        linkOpener->Open(link);
        return;
    }
    spdlog::info("no link opener for {}", link);
}

}  // namespace game
