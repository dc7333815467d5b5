#pragma once
// Where tests write the pictures they draw for a person to look at: $PLINKORA_SHOTS_DIR, or the
// folder `name` in the build folder. The folder is made when missing.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline std::string ShotsDir(const std::string& name) {
    const char* dir = std::getenv("PLINKORA_SHOTS_DIR");
    const std::string out = dir ? dir : std::string(PLINKORA_BINARY_DIR) + "/" + name;
    std::filesystem::create_directories(out);
    return out;
}

}  // namespace testsupport
