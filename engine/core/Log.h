#pragma once
// Logging goes through spdlog; this header is the one place that includes it for the engine.
#include <spdlog/spdlog.h>

namespace eng::log {

// Sets the process-wide level from a name ("trace", "debug", "info", "warn", "error", "off").
void SetLevel(const std::string& name);

}  // namespace eng::log
