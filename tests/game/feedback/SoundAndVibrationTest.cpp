// The sound controller over three headless channels and the vibration controller over a recording
// rumble: what is heard and felt, as the stored settings decide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/Scene.h"
#include "game/feedback/Audio_Manager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/save/SavedState.h"

namespace {

using game::SavedState;

// A clip lasting `frames` frames of the 60 Hz loop.
eng::AudioClipPtr Clip(const char* name, int frames) {
    // At 600 samples a second and 60 frames a second a frame takes 10 samples, so a clip of 10
    // frames holds 100 samples and lasts a sixth of a second.
    return std::make_shared<const eng::AudioClip>(name, 600, 1, std::vector<float>(static_cast<std::size_t>(frames) * 10, 0.2f));
}

// Sets both controllers over a store, a device and a rumble that the test can inspect. These are
// declared before scene and outlive it, so one test can drop the scene and build another over the
// same stored settings, as a second start of the game would.
class SoundAndVibrationTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::AudioDevice> device = eng::AudioDevice::CreateHeadless(3);
    eng::NullVibration rumble;
    std::unique_ptr<eng::Scene> scene;
    game::Audio_Manager* audio = nullptr;
    game::Vibro_Controller* vibro = nullptr;
    // What was heard: "clip@channel", in order.
    std::vector<std::string> heard;
    struct : eng::Tracked {} listener;

    // Binds the store before a scene exists, because the controllers read and fill in their
    // settings when they start. The fixed seed makes the random volumes and delays repeatable.
    void SetUp() override {
        SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(7);
        device->OnSoundStart.Subscribe(listener, [this](const eng::AudioChannel& c) {
            heard.push_back(c.clip()->name() + "@" + std::to_string(c.index()));
        });
    }
    // The scene goes first, while the store is still bound. The binding is then cleared because it
    // is global and the store dies with the fixture.
    void TearDown() override {
        scene.reset();
        SavedState::Bind(nullptr);
    }

    // Kept out of SetUp so that a test can write settings to the store before the controllers
    // wake. Each controller's object stays inactive until its fields are set.
    void Build() {
        scene = std::make_unique<eng::Scene>();
        scene->System<eng::AudioSystem>().Attach(device.get());
        eng::GameObject& a = scene->CreateObject("Audio_Manager");
        a.SetActive(false);
        audio = &a.AddComponent<game::Audio_Manager>();
        // Play and IsPlaying take an index into this list: 0 is "short", 1 is "long". The click is
        // apart from it and is reached through PlayUI.
        audio->clips = {Clip("short", 10), Clip("long", 100)};
        audio->clip_ui = Clip("click", 2);
        audio->a_sources = device->channels();
        a.SetActive(true);
        eng::GameObject& v = scene->CreateObject("Vibro_Controller");
        v.SetActive(false);
        vibro = &v.AddComponent<game::Vibro_Controller>();
        vibro->device = &rumble;
        v.SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame();
    }
};

TEST_F(SoundAndVibrationTest, FirstStartStoresBothSettingsAsOnAndKeepsStoredOnes) {
    Build();
    EXPECT_EQ(store.GetInt(SavedState::kSettingsAudio), 1);
    EXPECT_EQ(store.GetInt(SavedState::kSettingsVibro), 1);
    EXPECT_FALSE(audio->Is_Muted());
    EXPECT_FALSE(vibro->Is_Muted());

    scene.reset();
    store.SetInt(SavedState::kSettingsAudio, 0);
    store.SetInt(SavedState::kSettingsVibro, 0);
    Build();
    EXPECT_TRUE(audio->Is_Muted());
    EXPECT_TRUE(vibro->Is_Muted());
}

TEST_F(SoundAndVibrationTest, StoredMuteSilencesEveryPlayEvenWithChannelsNeverMuted) {
    store.SetInt(SavedState::kSettingsAudio, 0);
    Build();
    // With the channels themselves unmuted, the silence that follows can only come from the stored
    // setting.
    for (const eng::AudioChannel* c : audio->a_sources) ASSERT_FALSE(c->mute());
    audio->Play(0, 1.0f);
    audio->PlayUI(1.0f);
    audio->PlayMultiple(0, 3, 0.0f, 0.1f, 0.5f, 1.0f);
    // The delayed sounds would start within 0.2 s, or 12 frames, so 20 frames are enough to catch
    // one that slipped through.
    Frames(20);
    EXPECT_TRUE(heard.empty());
    store.SetInt(SavedState::kSettingsAudio, 7);  // anything but 1 is muted
    audio->Play(0, 1.0f);
    EXPECT_TRUE(heard.empty());
}

// Mute has three effects to keep in step: the stored setting, the mute flag of every channel and
// the event. The Play after each call shows that sound really stops and comes back.
TEST_F(SoundAndVibrationTest, MuteSwitchesChannelsRaisesAndStores) {
    Build();
    std::vector<bool> raised;
    audio->OnAudioMute.Subscribe(listener, [&](bool b) { raised.push_back(b); });
    audio->Mute(true);
    EXPECT_EQ(store.GetInt(SavedState::kSettingsAudio), 0);
    for (const eng::AudioChannel* c : audio->a_sources) EXPECT_TRUE(c->mute());
    audio->Play(0, 1.0f);
    EXPECT_TRUE(heard.empty());
    audio->Mute(false);
    EXPECT_EQ(store.GetInt(SavedState::kSettingsAudio), 1);
    for (const eng::AudioChannel* c : audio->a_sources) EXPECT_FALSE(c->mute());
    audio->Play(0, 1.0f);
    EXPECT_EQ(heard, std::vector<std::string>{"short@0"});
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(SoundAndVibrationTest, FreeChannelsTakeSoundsInOrderAndAFullSetDropsWithoutCutting) {
    Build();
    audio->Play(1, 0.5f);
    audio->Play(1, 0.6f);
    audio->PlayUI(0.7f);
    EXPECT_EQ(heard, (std::vector<std::string>{"long@0", "long@1", "click@2"}));
    // The argument is a clip, not a channel: channel 0 is busy here, yet clip 0 is not playing.
    EXPECT_TRUE(audio->IsPlaying(1));
    EXPECT_FALSE(audio->IsPlaying(0));
    Frames(3);  // the click is over: its channel is free again
    audio->Play(0, 1.0f);
    audio->Play(0, 1.0f);  // all three busy: dropped
    EXPECT_EQ(heard.back(), "short@2");
    // Two long sounds, the click and one short sound make four; the fifth request left no trace.
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(audio->a_sources[0]->clip()->name(), "long");
    EXPECT_TRUE(audio->a_sources[0]->isPlaying()) << "nothing was cut short";
    EXPECT_FLOAT_EQ(audio->a_sources[1]->volume(), 0.6f);
    audio->Stop_All();
    EXPECT_FALSE(audio->IsPlaying(1));
}

TEST_F(SoundAndVibrationTest, PlayMultipleStaggersChannelsAndACountOfOnePlaysAtOnce) {
    Build();
    // The delay range of 5 to 9 s must not matter for a single sound, while the volume is still
    // drawn from 0.3 to 0.4.
    audio->PlayMultiple(0, 1, 5.0f, 9.0f, 0.3f, 0.4f);
    EXPECT_EQ(heard, std::vector<std::string>{"short@0"}) << "channel 0 never waits";
    const float v = audio->a_sources[0]->volume();
    EXPECT_GE(v, 0.3f);
    EXPECT_LE(v, 0.4f);

    heard.clear();
    // Channel 0 is still busy with the short clip, as no frame has run, so this sound lands on
    // channel 1.
    audio->Play(1, 1.0f);  // channel 1: taken over by PlayMultiple, busy or not
    heard.clear();
    audio->PlayMultiple(0, 3, 0.1f, 0.1f, 1.0f, 1.0f);  // delays 0, 0.1 and 0.2 s
    EXPECT_EQ(heard, std::vector<std::string>{"short@0"});
    // Six frames are 0.1 s, the delay of channel 1; six more reach the 0.2 s of channel 2. Equal
    // lower and upper delays leave nothing to chance.
    Frames(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"short@0", "short@1"}));
    Frames(6);
    EXPECT_EQ(heard, (std::vector<std::string>{"short@0", "short@1", "short@2"}));
}

TEST_F(SoundAndVibrationTest, GlobalPauseHoldsEverySoundUntilResumed) {
    Build();
    audio->Play(0, 1.0f);
    audio->Mute_GlobalAudio();
    EXPECT_TRUE(device->paused());
    // Three times the length of the 10-frame clip, so it would be long over if the pause did not
    // hold its position. Ten frames after the resume then play it to its end.
    Frames(30);
    EXPECT_TRUE(audio->IsPlaying(0)) << "held through the pause";
    audio->Resume_GlobalAudio();
    Frames(10);
    EXPECT_FALSE(audio->IsPlaying(0));
}

TEST_F(SoundAndVibrationTest, RumbleFollowsTheSettingAndTheRequest) {
    Build();
    vibro->Vibrate_Soft();
    EXPECT_TRUE(rumble.requests().empty()) << "a soft request is not felt";
    vibro->Vibrate_Medium();
    vibro->Vibrate_High();
    // Stops the test here if a request is absent, since the next lines index into the list.
    ASSERT_EQ(rumble.requests().size(), 2u);
    EXPECT_FLOAT_EQ(rumble.requests()[0].strength, game::Vibro_Controller::kMediumStrength);
    EXPECT_FLOAT_EQ(rumble.requests()[1].strength, 1.0f);

    vibro->Vibrate_OFF();
    EXPECT_EQ(store.GetInt(SavedState::kSettingsVibro), 0);
    vibro->Vibrate_Medium();
    vibro->Vibrate_High();
    EXPECT_EQ(rumble.requests().size(), 2u) << "nothing while off";
    vibro->Vibrate_ON();
    EXPECT_EQ(store.GetInt(SavedState::kSettingsVibro), 1);
    vibro->Vibrate_High();
    EXPECT_EQ(rumble.requests().size(), 3u);

    // The setting is on again at this point, so the count stays at 3 because of the null device
    // alone.
    vibro->device = nullptr;  // no device that can rumble: requests do nothing
    vibro->Vibrate_High();
    EXPECT_EQ(rumble.requests().size(), 3u);
}

}  // namespace
