/*
 * Sets spdlog's global level by name; an unknown name means off.
 */
#include "engine/core/Log.h"

namespace eng::log {

void SetLevel(const std::string& name) { spdlog::set_level(spdlog::level::from_str(name)); }

}  // namespace eng::log
