/*
 * Strips each "(Clone)" from a name, resuming the search where the last match was cut out.
 */
#include "game/run/Extensions.h"

namespace game {

std::string Extensions::StripClone(const std::string& name) {
    static const std::string clone = "(Clone)";
    std::string out = name;
    for (std::size_t at = out.find(clone); at != std::string::npos; at = out.find(clone, at)) out.erase(at, clone.size());
    return out;
}

}  // namespace game
