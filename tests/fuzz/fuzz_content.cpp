// libFuzzer target: the authored tables as a modder's --content folder hands them to the game. The
// first byte picks the table, the rest is its text. Any outcome but a table read or a ContentError
// (a crash, another exception, a sanitizer report, a hang) is a finding. A fuzzed track table is
// also checked against the other authored tables, as the loader does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/ProgressionContent.h"
#include "content/TrackContent.h"

namespace {

const content::TrackContent& Authored() {
    static const content::TrackContent c = content::LoadTrackContent();
    return c;
}

const content::ProgressionContent& AuthoredProgression() {
    static const content::ProgressionContent p = content::LoadProgressionContent(Authored());
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    content::TrackContent c = Authored();
    content::ProgressionContent p = AuthoredProgression();
    try {
        switch (data[0] % 7) {
            case 0: c.levels = content::ParseLevels(text); break;
            case 1: c.bands = content::ParsePriceBands(text); break;
            case 2: c.catalogue = content::ParseCatalogue(text); break;
            case 3: c.stands = content::ParseStands(text); break;
            case 4: p.quests = content::ParseQuests(text); break;
            case 5: p.skins = content::ParseSkins(text); break;
            default: p.themes = content::ParseThemes(text); break;
        }
        content::CheckTrackContent(c);
        content::CheckProgressionContent(p, c);
    } catch (const content::ContentError&) {
    }
    return 0;
}
