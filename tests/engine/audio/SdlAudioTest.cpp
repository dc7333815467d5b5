// The real SDL2_mixer backend, on SDL's dummy driver (which plays in real time but makes no
// sound): it opens, plays generated clips through the frame loop, pauses and falls back.
// Waiting here is real time (the mixer's own thread consumes the sound); the tests only wait for
// states to be reached, with a generous cap, and never assert on how long anything took.
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

using eng::AudioDevice;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous_(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink_));
        spdlog::default_logger()->set_level(spdlog::level::trace);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    int Count(spdlog::level::level_enum level) const {
        int n = 0;
        for (const auto& m : sink_->last_raw())
            if (m.level == level) ++n;
        return n;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// Runs frames (each followed by a few milliseconds of real time) until `done` or about 5 s.
bool RunFramesUntil(AudioDevice& device, const std::function<bool()>& done, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        device.Advance(eng::Time::kFixedStep);
        SDL_Delay(5);
    }
    return done();
}

class SdlAudio : public ::testing::Test {
protected:
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SdlAudio, OpensAndPlaysAGeneratedClipToItsEnd) {
    auto device = AudioDevice::OpenSystem();
    ASSERT_EQ(device->backend().name(), "sdl:dummy");
    EXPECT_FALSE(device->backend().audible());
    ASSERT_EQ(device->channelCount(), AudioDevice::kDefaultChannels);

    auto clip = eng::MakePresetClip(eng::SoundPreset::Pop);
    auto& ch = device->channel(3);
    ch.SetClip(clip);
    ch.SetVolume(0.5f);
    ch.Play();
    device->Advance(eng::Time::kFixedStep);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return !ch.isPlaying(); }));

    // A delayed play waits for frames, then sounds to its end too.
    ch.PlayDelayed(0.1f);
    EXPECT_TRUE(ch.isWaiting());
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return !ch.isWaiting(); }));
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return !ch.isPlaying(); }));

    // Once no channel holds the clip and its voice has gone quiet (the channel is free by game time;
    // the mixer's own clock may still be playing the tail), its converted copy is freed.
    auto& sdl = static_cast<eng::SdlAudioBackend&>(device->backend());
    EXPECT_EQ(sdl.convertedClipCount(), 1u);
    ch.SetClip(nullptr);
    clip.reset();
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return sdl.convertedClipCount() == 0u; }));
}

TEST_F(SdlAudio, PauseHoldsSoundsThroughRealTimeAndResumeFinishesThem) {
    auto device = AudioDevice::OpenSystem(2);
    ASSERT_EQ(device->backend().name(), "sdl:dummy");
    const auto clip = eng::MakePresetClip(eng::SoundPreset::Thud);  // under a third of a second
    auto& a = device->channel(0);
    auto& b = device->channel(1);
    a.SetClip(clip);
    a.Play();
    device->SetPaused(true);
    b.SetClip(clip);
    b.Play();  // during the pause: held at its start

    // Well over the clip's length in real time and in frames: both stay busy.
    for (int i = 0; i < 120; ++i) {
        device->Advance(eng::Time::kFixedStep);
        SDL_Delay(5);
    }
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());

    // Had the mixer played on (or started b) during the pause, both would be over by now and the
    // first frame after the resume would free them.
    device->SetPaused(false);
    device->Advance(eng::Time::kFixedStep);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return !a.isPlaying() && !b.isPlaying(); }));
}

TEST(SdlAudioFallback, UnusableDriverFallsBackToDummyWithOneWarning) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-driver"};
    LogCapture log;
    auto device = AudioDevice::OpenSystem();
    EXPECT_EQ(device->backend().name(), "sdl:dummy");
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
    EXPECT_EQ(log.Count(spdlog::level::err), 0);

    // The game carries on: a sound plays and ends.
    auto& ch = device->channel(0);
    ch.SetClip(eng::MakePresetClip(eng::SoundPreset::Click));
    ch.Play();
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_TRUE(RunFramesUntil(*device, [&] { return !ch.isPlaying(); }));

    // The forced driver does not stick: the next open tries the configured driver again, fails
    // again and says so again.
    device.reset();
    LogCapture again;
    device = AudioDevice::OpenSystem();
    EXPECT_EQ(device->backend().name(), "sdl:dummy");
    EXPECT_EQ(again.Count(spdlog::level::warn), 1);
}

TEST_F(SdlAudio, SecondOpenRunsHeadlessWithOneWarning) {
    auto first = AudioDevice::OpenSystem();
    ASSERT_EQ(first->backend().name(), "sdl:dummy");
    LogCapture log;
    auto second = AudioDevice::OpenSystem(4);
    EXPECT_EQ(second->backend().name(), "null");
    EXPECT_EQ(second->channelCount(), 4);
    EXPECT_EQ(log.Count(spdlog::level::warn), 1);
    second.reset();
    // The first device is untouched by the refused second one.
    first->channel(0).SetClip(eng::MakePresetClip(eng::SoundPreset::Click));
    first->channel(0).Play();
    EXPECT_TRUE(RunFramesUntil(*first, [&] { return !first->channel(0).isPlaying(); }));
}

}  // namespace
