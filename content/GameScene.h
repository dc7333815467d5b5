#pragma once
// The game's scene: every controller in the start-up order the game needs, the track container,
// the hand rig, the light and the screens, built from the authored content, then checked
// (game/contract/SceneCheck.h). The game and every test that needs the game's controllers build
// their scene here; a test that needs a smaller world turns parts off or authors its own.
//
// Start-up order: the scene's objects first (templates, hazards, the hand rig's template, the light,
// the track container); then the level table (LevelManager), the run controller (GameManager),
// QuestManager, SkinManager and Color_Controller are made asleep and authored, the test's `author`
// runs, and they wake in that order; then the hand rig's copy (Player), EffectManager,
// Audio_Manager, Vibro_Controller, the device dialogs and the local ad service (objects of their
// own), Monetization_System and Analytics, each authored before it wakes, and the run's sounds are
// bound; last UI_Controller with its screens, whose creation subscribes to the run controller, the
// active quest and the ad service, and then every button's click; then the house-ad overlay and
// the board screen. On the first frame GameManager subscribes to the hand, the skins and the ad
// service (it was made before UI_Controller, so its Start runs first), then UI_Controller sets the
// first level up under the menu.
//
// The services are the app's: they must outlive the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/ProgressionContent.h"
#include "content/ProgressionSetup.h"
#include "content/TrackContent.h"
#include "content/TrackSetup.h"

namespace eng {
class AnalyticsService;
class AudioDevice;
class LinkOpener;
class Vibration;
class DeviceDialogs;
class GameObject;
class LeaderboardService;
class LinkOpener;
class LocalAdService;
class Scene;
class ServiceStore;
}  // namespace eng

namespace game {
class Analytics;
class Audio_Manager;
class Color_Controller;
class EffectManager;
class GameManager;
class LevelManager;
class Monetization_System;
class Player;
class QuestManager;
class SkinManager;
class UI_Controller;
class Vibro_Controller;
}  // namespace game

namespace content {

struct GameServices {
    eng::AnalyticsService* analytics = nullptr;  // none: progression reports are only kept in memory
    eng::LinkOpener* links = nullptr;            // none: links show their address on screen
    std::string contentDir = DefaultContentDir();  // the folder of the authored tables
    eng::AudioDevice* audio = nullptr;  // the sound output the scene advances; none: no channels
    eng::Vibration* vibration = nullptr;  // none: vibration requests do nothing
    eng::LeaderboardService* leaderboard = nullptr;  // none: the leaderboard does nothing
    eng::DeviceDialogs* dialogs = nullptr;           // none: the scene draws its own (UiDeviceDialogs)
    eng::ServiceStore* serviceStore = nullptr;       // none: nowhere to keep the consent, not asked
    bool adsFill = false;        // false: the ad units never load (scene tests); the game sets it
    std::uint64_t adSeed = 0;    // the local ad service's own random source
};

// The controllers of a built scene, as made (each is also its class's `instance`). For the app's
// watchers and the tests; the pointers are valid while the scene lives.
struct GameControllers {
    game::LevelManager* lm = nullptr;
    game::GameManager* gm = nullptr;
    game::QuestManager* qm = nullptr;
    game::SkinManager* sm = nullptr;
    game::Color_Controller* cc = nullptr;
    game::Player* player = nullptr;
    game::EffectManager* fx = nullptr;
    game::Audio_Manager* audio = nullptr;
    game::Vibro_Controller* vibro = nullptr;
    eng::LocalAdService* ads = nullptr;  // the ad service Monetization_System is given
    game::Monetization_System* ms = nullptr;
    game::Analytics* analytics = nullptr;
    game::UI_Controller* ui = nullptr;  // none until the screen controller is added
    eng::GameObject* container = nullptr;  // the track's root: everything the run controller places
};

// What the game builds in full; a test turns parts off for a smaller world. The start-up check
// looks at the parts built.
struct GameSceneOptions {
    GameServices services;
    // The authored track: the templates (items, stands, switchers, room, finish) with their
    // hazards, the level table, the catalogue, the price bands, the shared materials and the colour
    // themes over them. Off: the tables are empty and the test authors its own small track.
    bool track = true;
    // The authored quests (with their pictures) and skins. Off: no quest, and one skin "SkinBasic"
    // whose model is the classic hand (with the hand) or an empty template "HandBasic".
    bool progression = true;
    // The hand rig as the player, with its cameras shaken by the effects and the confetti. Off: a
    // bare Player object (no rig, no camera).
    bool hand = true;
    // The screens of the interface on the screen controller. Off: the controller has no panels.
    bool screens = true;
    // The screen controller (whose first frame sets the stored level up). Off: a test that sets
    // levels up by hand adds it later with AddScreenController, or never.
    bool screenController = true;
    // Makes the player in place of the hand rig (a test's own rig); called at the player's turn in
    // the start-up order.
    std::function<game::Player&(eng::Scene&)> player;
    // Called with the first five controllers made and authored, before any of them wakes.
    std::function<void(const GameControllers&)> author;
};

// What the scene keeps alive besides its objects (authored tables, shared templates and materials),
// and its controllers.
struct GameScene {
    TrackContent track;
    TrackAssets trackAssets;
    ProgressionContent progression;
    ProgressionAssets progressionAssets;
    GameControllers controllers;
    GameSceneOptions options;
};

// The authored content of `dir`, loaded and checked once per process and folder. A violation throws
// ContentError with the file, the entry and the rule (and nothing is kept, so it is thrown again).
const TrackContent& LoadedTrackContent(const std::string& dir = DefaultContentDir());
const ProgressionContent& LoadedProgressionContent(const std::string& dir = DefaultContentDir());

// Builds the scene and checks it: a ContentError or a game::SceneError stops the start-up with what
// is missing.
std::unique_ptr<GameScene> BuildGameScene(eng::Scene& scene, const GameSceneOptions& options = {});

// The last step of the start-up, for a scene built without its screen controller: the screen
// controller (with its screens when the options ask for them) and the arrow keys.
game::UI_Controller& AddScreenController(eng::Scene& scene, GameScene& game);

}  // namespace content
