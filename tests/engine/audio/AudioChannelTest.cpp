// Channel logic on the headless backend: busy time, delays, pause, stop and mute, all in frames of
// game time.
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"

namespace {

using eng::AudioChannel;
using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioDevice;
using eng::NullAudioBackend;

// A clip lasting exactly `frames` frames of the 60 Hz game loop (600 Hz: 10 samples a frame).
AudioClipPtr ClipOfFrames(int frames, const char* name = "tone") {
    return std::make_shared<const AudioClip>(name, 600, 1, std::vector<float>(static_cast<std::size_t>(frames) * 10, 0.5f));
}

class AudioChannelTest : public ::testing::Test {
protected:
    AudioChannelTest() : device(AudioDevice::CreateHeadless(3)) {}

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) device->Advance(eng::Time::kFixedStep);
    }
    const NullAudioBackend& backend() const { return static_cast<const NullAudioBackend&>(device->backend()); }
    AudioChannel& ch(int i) { return device->channel(i); }

    std::unique_ptr<AudioDevice> device;
};

TEST_F(AudioChannelTest, SoundKeepsItsChannelBusyForExactlyItsLength) {
    ch(0).SetClip(ClipOfFrames(30));
    ch(0).Play();
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(29);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());
    EXPECT_EQ(backend().voice(0).clip, nullptr);
}

TEST_F(AudioChannelTest, FirstFreeChannelTakesTheSoundAndAFullSetDropsIt) {
    const auto longClip = ClipOfFrames(100, "long");
    const auto channels = device->channels();
    EXPECT_EQ(PlayOnFirstFree(channels, longClip, 0.5f), &ch(0));
    EXPECT_EQ(PlayOnFirstFree(channels, longClip, 0.6f), &ch(1));
    EXPECT_EQ(PlayOnFirstFree(channels, longClip, 0.7f), &ch(2));
    EXPECT_FLOAT_EQ(backend().voice(1).volume, 0.6f);

    RunFrames(10);
    const auto other = ClipOfFrames(5, "other");
    EXPECT_EQ(PlayOnFirstFree(channels, other, 1.0f), nullptr);
    EXPECT_EQ(backend().startCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ch(i).clip(), longClip) << "channel " << i;
        EXPECT_TRUE(ch(i).isPlaying()) << "channel " << i;
    }

    // A stopped channel is free at once; a finished one at the frame its sound ends.
    ch(1).Stop();
    EXPECT_EQ(PlayOnFirstFree(channels, other, 1.0f), &ch(1));
    RunFrames(5);
    EXPECT_FALSE(ch(1).isPlaying());
    EXPECT_EQ(PlayOnFirstFree(channels, other, 1.0f), &ch(1));
    EXPECT_EQ(PlayOnFirstFree(channels, nullptr, 1.0f), nullptr);
}

TEST_F(AudioChannelTest, DelayedPlayIsBusyWhileWaitingAndStartsAfterItsDelay) {
    ch(0).SetClip(ClipOfFrames(10));
    ch(0).PlayDelayed(0.25f);  // 15 frames
    EXPECT_TRUE(ch(0).isPlaying());
    EXPECT_TRUE(ch(0).isWaiting());
    RunFrames(14);
    EXPECT_EQ(backend().startCount(), 0);
    EXPECT_TRUE(ch(0).isWaiting());
    RunFrames(1);
    EXPECT_EQ(backend().startCount(), 1);
    EXPECT_FALSE(ch(0).isWaiting());
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(9);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());

    // No delay plays at once.
    for (float delay : {0.0f, -1.0f}) {
        ch(1).SetClip(ClipOfFrames(10));
        ch(1).PlayDelayed(delay);
        EXPECT_FALSE(ch(1).isWaiting()) << delay;
        EXPECT_NE(backend().voice(1).clip, nullptr) << delay;
        ch(1).Stop();
    }
}

TEST_F(AudioChannelTest, PauseHoldsSoundsAndDelaysAndResumeCarriesOn) {
    ch(0).SetClip(ClipOfFrames(30));
    ch(0).Play();
    ch(1).SetClip(ClipOfFrames(10));
    ch(1).PlayDelayed(10.0f / 60.0f);
    RunFrames(5);

    device->SetPaused(true);
    ch(2).SetClip(ClipOfFrames(20));
    ch(2).Play();  // started during the pause: waits at its start
    RunFrames(600);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ch(i).isPlaying()) << "channel " << i;
    EXPECT_TRUE(ch(1).isWaiting());
    EXPECT_NEAR(backend().voice(0).remaining, 25.0 / 60.0, 1e-6);
    EXPECT_NEAR(backend().voice(2).remaining, 20.0 / 60.0, 1e-6);

    device->SetPaused(false);
    RunFrames(5);
    EXPECT_FALSE(ch(1).isWaiting());  // its last 5 frames of delay ran after the pause
    RunFrames(14);
    EXPECT_TRUE(ch(2).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(2).isPlaying());  // 20 frames after the resume
    RunFrames(4);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());  // 5 frames before the pause, 25 after
}

TEST_F(AudioChannelTest, StopEndsASoundAndCancelsADelayedPlay) {
    ch(0).SetClip(ClipOfFrames(30));
    ch(0).Play();
    ch(0).Stop();
    EXPECT_FALSE(ch(0).isPlaying());
    EXPECT_EQ(backend().voice(0).clip, nullptr);

    ch(1).SetClip(ClipOfFrames(30));
    ch(1).PlayDelayed(0.1f);
    ch(1).Stop();
    EXPECT_FALSE(ch(1).isPlaying());
    RunFrames(20);
    EXPECT_EQ(backend().startCount(), 1);
    EXPECT_FALSE(ch(1).isPlaying());

    // StopAll reaches sounds that play, wait, or wait inside the pause.
    ch(0).Play();
    ch(1).PlayDelayed(0.5f);
    device->SetPaused(true);
    ch(2).SetClip(ClipOfFrames(30));
    ch(2).Play();
    device->StopAll();
    device->SetPaused(false);
    RunFrames(60);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ch(i).isPlaying()) << "channel " << i;
    EXPECT_EQ(backend().startCount(), 3);
}

TEST_F(AudioChannelTest, MuteSilencesButKeepsTheSameBusyTime) {
    ch(0).SetClip(ClipOfFrames(12));
    ch(0).SetVolume(0.8f);
    ch(0).SetMute(true);
    ch(0).Play();
    EXPECT_FLOAT_EQ(backend().voice(0).volume, 0.0f);
    EXPECT_TRUE(ch(0).isPlaying());

    ch(0).SetVolume(0.4f);  // a new volume while muted stays silent
    EXPECT_FLOAT_EQ(backend().voice(0).volume, 0.0f);
    RunFrames(6);
    ch(0).SetMute(false);  // unmuting mid-sound is heard at once, at the latest volume
    EXPECT_FLOAT_EQ(backend().voice(0).volume, 0.4f);
    RunFrames(5);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());

    // A muted channel is busy, so the channel picker passes it over.
    ch(0).SetMute(true);
    ch(0).Play();
    EXPECT_EQ(PlayOnFirstFree(device->channels(), ClipOfFrames(3), 1.0f), &ch(1));
}

TEST_F(AudioChannelTest, VolumeIsClampedToTheUnitRange) {
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{3.0f, 1.0f}, Case{std::nanf(""), 0.0f}}) {
        ch(0).SetVolume(c.in);
        EXPECT_FLOAT_EQ(ch(0).volume(), c.out) << c.in;
    }
}

TEST_F(AudioChannelTest, PlayRestartsAndANewClipStopsTheOldSound) {
    const auto clip = ClipOfFrames(20);
    ch(0).SetClip(clip);
    ch(0).Play();
    RunFrames(15);
    ch(0).Play();  // from the start again: 20 more frames
    RunFrames(19);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());

    // A delayed play on a busy channel ends the current sound now and waits.
    ch(0).Play();
    ch(0).PlayDelayed(0.5f);
    EXPECT_EQ(backend().voice(0).clip, nullptr);
    EXPECT_TRUE(ch(0).isWaiting());

    ch(0).SetClip(clip);  // the same clip: nothing changes
    EXPECT_TRUE(ch(0).isWaiting());
    ch(0).SetClip(ClipOfFrames(5));
    EXPECT_FALSE(ch(0).isPlaying());

    ch(1).Play();  // no clip: nothing plays, the channel stays free
    ch(1).PlayDelayed(0.1f);
    EXPECT_FALSE(ch(1).isPlaying());
    EXPECT_EQ(backend().startCount(), 3);
}

}  // namespace

namespace {

TEST_F(AudioChannelTest, EverySoundIsReportedWhenItBeginsMutedOrNot) {
    std::vector<std::pair<int, std::string>> heard;
    struct : eng::Tracked {} listener;
    device->OnSoundStart.Subscribe(listener, [&](const AudioChannel& c) { heard.emplace_back(c.index(), c.clip()->name()); });
    ch(0).SetClip(ClipOfFrames(5, "now"));
    ch(0).Play();
    ch(1).SetClip(ClipOfFrames(5, "later"));
    ch(1).SetMute(true);
    ch(1).PlayDelayed(3.0f * eng::Time::kFixedStep);
    ch(2).PlayDelayed(0.1f);  // no clip: nothing plays, nothing is reported
    ASSERT_EQ(heard.size(), 1u);
    RunFrames(2);
    EXPECT_EQ(heard.size(), 1u);
    RunFrames(1);
    const std::vector<std::pair<int, std::string>> expected{{0, "now"}, {1, "later"}};
    EXPECT_EQ(heard, expected);
}

TEST_F(AudioChannelTest, ANewBackendTakesTheNextSoundsWhileThePlayingOnesKeepTheirTime) {
    ch(0).SetClip(ClipOfFrames(30));
    ch(0).Play();
    RunFrames(10);
    auto next = std::make_unique<NullAudioBackend>(3);
    const NullAudioBackend* taken = next.get();
    device->SetBackend(std::make_unique<NullAudioBackend>(2));  // another channel count: refused
    EXPECT_EQ(&device->backend(), &backend());
    device->SetBackend(std::move(next));
    ASSERT_EQ(&device->backend(), taken);
    EXPECT_EQ(taken->startCount(), 0);  // what plays goes on silently
    RunFrames(19);
    EXPECT_TRUE(ch(0).isPlaying());
    RunFrames(1);
    EXPECT_FALSE(ch(0).isPlaying());  // at the same frame as on the first backend
    ch(1).SetClip(ClipOfFrames(5));
    ch(1).Play();
    EXPECT_EQ(taken->startCount(), 1);
    EXPECT_NE(taken->voice(1).clip, nullptr);
}

TEST(AudioSystem, AdvancesItsDeviceOncePerFrameAndStopsItWhenTheSceneGoes) {
    auto device = AudioDevice::CreateHeadless(2);
    {
        eng::Scene scene;
        scene.System<eng::AudioSystem>().Attach(device.get());
        device->channel(0).SetClip(ClipOfFrames(10));
        device->channel(0).Play();
        device->channel(1).SetClip(ClipOfFrames(100));
        device->channel(1).Play();
        for (int i = 0; i < 9; ++i) scene.Frame();
        EXPECT_TRUE(device->channel(0).isPlaying());
        scene.Frame();
        EXPECT_FALSE(device->channel(0).isPlaying());
        scene.System<eng::AudioSystem>().SetPaused(true);
        EXPECT_TRUE(device->paused());
        scene.System<eng::AudioSystem>().SetPaused(false);
        EXPECT_TRUE(device->channel(1).isPlaying());
    }
    EXPECT_FALSE(device->channel(1).isPlaying());
}

}  // namespace
