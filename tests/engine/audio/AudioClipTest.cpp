// Clips: generated sounds (length, content, pitch, layering) and WAV files.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundSynth.h"

namespace {

using eng::AudioClip;
using eng::SoundPreset;
using eng::SoundRecipe;
using eng::ToneLayer;
using eng::Waveform;

// Sign changes in [from, to) seconds of a mono clip.
int ZeroCrossings(const AudioClip& clip, double from, double to) {
    const auto& s = clip.samples();
    // Seconds become sample indices by truncation, which fits mono clips only, where one frame is
    // one sample. The end is capped at the sample count, so a window may reach to the very end of
    // the clip.
    const auto a = static_cast<std::size_t>(from * clip.sampleRate());
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * clip.sampleRate()));
    int n = 0;
    // Starts one past the window's first sample because each pass looks back at s[i - 1]. Zero
    // counts as positive, so a wave that lands exactly on 0 while falling is counted once, at the
    // next negative sample.
    for (std::size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

TEST(SoundPresets, EachHasItsLengthAndAudibleContentWithinRange) {
    for (SoundPreset p : eng::kAllSoundPresets) {
        const auto name = std::string(eng::SoundPresetName(p));
        SCOPED_TRACE(name);
        const SoundRecipe recipe = eng::PresetRecipe(p);
        const auto clip = eng::MakePresetClip(p);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(eng::SoundPresetFromName(name), p);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_NEAR(clip->length(), eng::RecipeLength(recipe), 1.0 / clip->sampleRate());
        EXPECT_GT(clip->length(), 0.01f);
        EXPECT_LT(clip->length(), 2.0f);
        EXPECT_GT(clip->Peak(), 0.2f);
        EXPECT_LE(clip->Peak(), 0.95f);
        EXPECT_GT(clip->Rms(), 0.02f);
        EXPECT_LT(std::fabs(clip->Mean()), 0.01f);  // no DC offset
        // Sound starts at once (no dead air before a click or a hit; the whoosh swells up by design)
        // and fades out (no click at the end).
        float start = 0.0f;
        for (std::size_t i = 0; i < clip->frameCount() / 10; ++i) start = std::max(start, std::fabs(clip->samples()[i]));
        if (p != SoundPreset::Whoosh) {
            EXPECT_GT(start, 0.05f);
        }
        EXPECT_LT(std::fabs(clip->samples().back()), 0.05f);
    }
    EXPECT_EQ(eng::SoundPresetFromName("kazoo"), std::nullopt);
}

TEST(SoundSynth, LayersSoundOnlyBetweenTheirOffsetAndEnd) {
    SoundRecipe r;
    r.sampleRate = 8000;
    ToneLayer late;
    late.offset = 0.1f;
    late.duration = 0.1f;
    late.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    ToneLayer longer = late;
    longer.offset = 0.0f;
    longer.duration = 0.3f;
    longer.gain = 0.0f;  // silent: only stretches the clip
    r.layers = {late, longer};
    const auto clip = eng::Synthesize(r);
    // 0.3 s at 8000 Hz is 2400 frames, set by the longer layer. The audible one runs from 0.1 s to
    // 0.2 s, frames 800 to 1599, which gives the three loops their bounds.
    ASSERT_EQ(clip->frameCount(), 2400u);
    const auto& s = clip->samples();
    for (std::size_t i = 0; i < 800; ++i) ASSERT_EQ(s[i], 0.0f) << i;
    float peak = 0.0f;
    for (std::size_t i = 800; i < 1600; ++i) peak = std::max(peak, std::fabs(s[i]));
    EXPECT_GT(peak, 0.9f);
    for (std::size_t i = 1600; i < 2400; ++i) ASSERT_EQ(s[i], 0.0f) << i;
}

TEST(SoundSynth, PitchFollowsTheLayerAndGlidesAcrossASweep) {
    SoundRecipe r;
    ToneLayer tone;
    tone.startHz = tone.endHz = 441.0f;
    tone.duration = 1.0f;
    r.layers = {tone};
    // A tone crosses zero twice a cycle: 441 Hz for 1 s gives 882. The margin of 3 allows for the
    // edges of the window.
    EXPECT_NEAR(ZeroCrossings(*eng::Synthesize(r), 0.0, 1.0), 882, 3);

    r.layers[0].startHz = 200.0f;
    r.layers[0].endHz = 800.0f;
    const auto sweep = eng::Synthesize(r);
    // Exponential glide: 200 Hz at the start, 800 at the end, 400 half way.
    EXPECT_NEAR(ZeroCrossings(*sweep, 0.0, 0.05) / 0.05 / 2.0, 200.0 * std::pow(4.0, 0.025), 25.0);
    // Crossings divided by the 0.05 s window and by 2 give the mean Hz over the window, so each is
    // compared with the glide 200 * 4^t at its middle: about 207 at 0.025 s, 400 at 0.5 s, 773 at
    // 0.975 s. One crossing is worth 10 Hz, so a margin of 25 absorbs two miscounts.
    EXPECT_NEAR(ZeroCrossings(*sweep, 0.475, 0.525) / 0.05 / 2.0, 400.0, 25.0);
    EXPECT_NEAR(ZeroCrossings(*sweep, 0.95, 1.0) / 0.05 / 2.0, 800.0 * std::pow(4.0, -0.025), 25.0);
}

TEST(SoundSynth, TransposingScalesEveryPitchAndKeepsTheTiming) {
    SoundRecipe r;
    ToneLayer tone;
    tone.startHz = tone.endHz = 441.0f;
    tone.duration = 0.5f;
    r.layers = {tone};
    const auto up = eng::Synthesize(eng::Transposed(r, 12.0f));
    const auto down = eng::Synthesize(eng::Transposed(r, -12.0f));
    EXPECT_EQ(up->frameCount(), eng::Synthesize(r)->frameCount());
    // Twelve semitones are an octave: 882 Hz over half a second also makes 882 crossings, and
    // 220.5 Hz makes about 220.
    EXPECT_NEAR(ZeroCrossings(*up, 0.0, 0.5), 882, 3);
    EXPECT_NEAR(ZeroCrossings(*down, 0.0, 0.5), 220, 3);
}

TEST(SoundSynth, LoudLayersAreScaledDownNotClipped) {
    SoundRecipe r;
    ToneLayer a;
    a.wave = Waveform::Square;
    a.gain = 3.0f;
    r.layers = {a, a};
    const auto clip = eng::Synthesize(r);
    // Clamping would leave the peak at full scale, 1.0; a peak of 0.95 fits a sum scaled to that
    // ceiling.
    EXPECT_NEAR(clip->Peak(), 0.95f, 1e-5f);
}

TEST(SoundSynth, NoiseIsRepeatableAndFollowsTheSeed) {
    SoundRecipe r;
    ToneLayer noise;
    noise.wave = Waveform::Noise;
    noise.startHz = noise.endHz = 0.0f;
    r.layers = {noise};
    const auto a = eng::Synthesize(r);
    const auto b = eng::Synthesize(r);
    EXPECT_EQ(a->samples(), b->samples());
    r.seed = 2;
    EXPECT_NE(eng::Synthesize(r)->samples(), a->samples());
    EXPECT_GT(a->Rms(), 0.2f);
}

// Gives each test its own temporary folder, named after the test so that files of one are not
// found by another. GoogleTest runs TearDown even when an ASSERT ends the test early, so the
// folder goes then too.
class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("plinkora-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(WavFiles, SavedClipLoadsBackWithItsLengthChannelsAndSampleValues) {
    // A quarter of a second of stereo at 22050 Hz: left at +half scale, right at -quarter scale, and
    // one pair beyond full scale, which the 16-bit file clamps.
    std::vector<float> samples;
    for (int i = 0; i < 5512; ++i) {
        samples.push_back(0.5f);
        samples.push_back(-0.25f);
    }
    // Indices 10 and 11 are the left and right samples of frame 5.
    samples[10] = 1.5f;
    samples[11] = -3.0f;
    const AudioClip original("tone", 22050, 2, samples);
    EXPECT_EQ(original.ClippedCount(), 2u);
    ASSERT_TRUE(original.SaveWav((dir / "knock.wav").string()));
    const auto clip = AudioClip::LoadWav((dir / "knock.wav").string());
    ASSERT_NE(clip, nullptr);
    // The name comes from the file, not from the clip that was saved, which was called "tone".
    EXPECT_EQ(clip->name(), "knock");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frameCount(), 5512u);
    EXPECT_NEAR(clip->length(), 5512.0 / 22050.0, 1e-6);
    EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-3f);
    EXPECT_NEAR(clip->samples()[1], -0.25f, 1e-3f);
    EXPECT_NEAR(clip->samples()[2 * 3000 + 1], -0.25f, 1e-3f);
    EXPECT_NEAR(clip->samples()[10], 1.0f, 1e-3f);
    EXPECT_NEAR(clip->samples()[11], -1.0f, 1e-3f);
    // Each frame averages (0.5 - 0.25) / 2 = 0.125. The clamped pair averages 0 and shifts the
    // whole by only about 0.00002, inside the margin.
    EXPECT_NEAR(clip->Mean(), 0.125f, 1e-3f);

    std::string error;
    EXPECT_FALSE(original.SaveWav((dir / "no-such-folder" / "x.wav").string(), &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
}

TEST_F(WavFiles, MissingOrBrokenFilesGiveNoClip) {
    EXPECT_EQ(AudioClip::LoadWav((dir / "none.wav").string()), nullptr);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the load below.
    std::ofstream(dir / "junk.wav") << "this is not a sound";
    EXPECT_EQ(AudioClip::LoadWav((dir / "junk.wav").string()), nullptr);
}

TEST(AudioClip, BadFormatGivesAnEmptyClip) {
    // Three samples cannot form whole stereo frames.
    const AudioClip odd("odd", 44100, 2, std::vector<float>(3, 0.1f));
    EXPECT_EQ(odd.frameCount(), 0u);
    EXPECT_EQ(odd.length(), 0.0f);
    // Twelve samples do divide into two frames of six, so here it is the channel count that is
    // refused.
    const AudioClip surround("surround", 44100, 6, std::vector<float>(12, 0.1f));
    EXPECT_EQ(surround.length(), 0.0f);
}

}  // namespace
