#include "app/App.h"

#include "engine/core/Log.h"

namespace app {

int Run(const Options& options) {
    eng::log::SetLevel(options.logLevel);
    spdlog::info("plinkora: nothing to run yet");
    return 0;
}

}  // namespace app
