#pragma once
// The text of one authored table as it stands in the content folder, for tests that break it on
// purpose (empty when the file cannot be read: parsing it then fails).
#include <fstream>
#include <sstream>
#include <string>

#include "content/TrackContent.h"

namespace contenttest {

inline std::string AuthoredText(const std::string& file) {
    std::ifstream in(content::DefaultContentDir() + "/" + file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace contenttest
