// sound_report: writes the game's generated sound set to WAV files and measures each one.
//
//   sound_report DIR     writes DIR/<clip>.wav for every clip and prints one line per clip:
//                        length, peak, RMS, DC offset and clipped samples
//
// Exits with 1 when a sound is silent, clips (peak at full scale), has a DC offset above 0.01 of
// full scale, does not end quiet, or does not survive the WAV round trip; 2 on bad arguments.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/SoundSet.h"
#include "engine/audio/AudioClip.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_report DIR\n");
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const content::SoundSet& set = content::GameSoundSet();
    std::vector<eng::AudioClipPtr> clips = set.clips;
    clips.push_back(set.ui);

    int bad = 0;
    std::printf("%-10s %8s %7s %7s %9s %7s\n", "clip", "seconds", "peak", "rms", "dc", "clipped");
    for (const eng::AudioClipPtr& clip : clips) {
        const std::string path = (dir / (clip->name() + ".wav")).string();
        std::string error;
        if (!clip->SaveWav(path, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        const eng::AudioClipPtr back = eng::AudioClip::LoadWav(path);
        const float tail = clip->samples().empty() ? 0.0f : std::fabs(clip->samples().back());
        std::vector<std::string> faults;
        if (!back || back->frameCount() != clip->frameCount()) faults.push_back("WAV round trip");
        if (clip->Peak() < 0.1f) faults.push_back("silent");
        if (clip->Peak() >= 1.0f || clip->ClippedCount() > 0) faults.push_back("clips");
        if (std::fabs(clip->Mean()) > 0.01f) faults.push_back("DC offset");
        if (tail > 0.05f) faults.push_back("ends loud");
        std::printf("%-10s %8.3f %7.3f %7.3f %+9.5f %7zu", clip->name().c_str(), static_cast<double>(clip->length()),
                    static_cast<double>(clip->Peak()), static_cast<double>(clip->Rms()),
                    static_cast<double>(clip->Mean()), clip->ClippedCount());
        for (const std::string& f : faults) std::printf("  FAULT: %s", f.c_str());
        std::printf("\n");
        bad += !faults.empty();
    }
    return bad ? 1 : 0;
}
