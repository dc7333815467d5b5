#pragma once
// The services' settings table (content/data/services.json), read and checked like the other
// authored content: a value of the wrong form stops the game with the file, the entry and the rule.
#include <string>

#include "content/TrackContent.h"
#include "game/services/ServiceSettings.h"

namespace content {

// Parses the text of services.json (`file` names it in errors).
game::ServiceSettings ParseServiceSettings(const std::string& text, const std::string& file = "services.json");
game::ServiceSettings LoadServiceSettings(const std::string& dir = DefaultContentDir());

// Loaded and checked once per process and folder (a refused file is not kept: asking again
// throws again).
const game::ServiceSettings& LoadedServiceSettings(const std::string& dir = DefaultContentDir());

}  // namespace content
