#pragma once
// The game's scene for the tests and benchmarks, built by the game's own builder
// (content::BuildGameScene, in the game's start-up order and checked as at launch) on a fresh memory
// store. Options turn parts off for a smaller world; the named worlds below are the usual ones. No
// first frame is run: the caller runs it, and the screen controller (when there is one) then sets
// the stored level up under the menu.
//
// The constructor binds the store as the saved state, resets game time and seeds the random source;
// the destructor destroys the scene (which clears every controller's instance), then what it kept
// alive, and unbinds the store. Controllers and saved state are process-wide: one TestGame at a time.
#include <cstdint>
#include <memory>

#include "content/GameScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/Scene.h"
#include "game/feedback/Audio_Manager.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "tests/support/TestAds.h"
#include "game/ui/UI_Controller.h"

namespace testsupport {

// The controllers as built (content::GameControllers: container, lm, gm, ... ui); ui stays empty
// without the screen controller.
class TestGame : public content::GameControllers {
public:
    eng::MemoryPreferenceStore store;
    // What the run plays and rumbles, headless: sounds keep their channels busy in game time, the
    // rumble only records. Both outlive the scene.
    std::unique_ptr<eng::AudioDevice> audioDevice = eng::AudioDevice::CreateHeadless();
    eng::NullVibration vibration;
    std::unique_ptr<eng::Scene> scene;
    std::unique_ptr<content::GameScene> game;
    // The scene's ad service (GameControllers::ads) with a log of its activity; it never fills unless
    // a test says otherwise.
    TestAds ads;
    // An empty scene (a test may give its render system a backend before Build).
    explicit TestGame(std::uint64_t seed) {
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(seed);
        scene = std::make_unique<eng::Scene>();
    }
    ~TestGame() {
        scene.reset();
        game.reset();
        game::SavedState::Bind(nullptr);
    }
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // The real track with every controller, and no hand rig, progression or screens.
    static content::GameSceneOptions TrackWorld() {
        content::GameSceneOptions o;
        o.progression = false;
        o.hand = false;
        o.screens = false;
        return o;
    }
    // No authored content at all: the test authors its own small track in `author`; the screen
    // controller is added when the test asks for it (AddScreens).
    static content::GameSceneOptions SmallWorld() {
        content::GameSceneOptions o = TrackWorld();
        o.track = false;
        o.screenController = false;
        return o;
    }

    void Build(const content::GameSceneOptions& options) {
        content::GameSceneOptions o = options;
        o.services.audio = audioDevice.get();
        o.services.vibration = &vibration;
        // The first controllers are known to the test's author hook already.
        o.author = [this, author = options.author](const content::GameControllers& c) {
            Take(c);
            if (author) author(c);
        };
        game = content::BuildGameScene(*scene, o);
        Take(game->controllers);
    }
    // The screen controller last, as the builder adds it: its first frame sets the level up.
    void AddScreens() {
        content::AddScreenController(*scene, *game);
        Take(game->controllers);
    }

private:
    void Take(const content::GameControllers& c) {
        static_cast<content::GameControllers&>(*this) = c;
        if (c.ads && !ads.service) ads.Watch(*c.ads);
    }
};

}  // namespace testsupport
