#pragma once
// The game's scene: every controller in the start-up order the game needs, the track container,
// the hand rig, the light and the screens, built from the authored content.
//
// Start-up order (each controller's creation step runs as it is made):
//   LevelManager, GameManager, QuestManager, SkinManager, Color_Controller, the hand rig (Player),
//   EffectManager, Vibro_Controller, Monetization_System, Analytics, and last UI_Controller, whose
//   creation subscribes to the run controller, the active quest and the ad service. On the first
//   frame GameManager subscribes to the hand, the skins and the ad service (it was made before
//   UI_Controller, so its Start runs first), then UI_Controller sets the first level up under the
//   menu.
//
// The services are the app's: they must outlive the scene.
#include <memory>
#include <string>

#include "content/ProgressionContent.h"
#include "content/ProgressionSetup.h"
#include "content/TrackContent.h"
#include "content/TrackSetup.h"

namespace eng {
class AnalyticsService;
class Scene;
}  // namespace eng

namespace content {

struct GameServices {
    eng::AnalyticsService* analytics = nullptr;  // none: progression reports are only kept in memory
    std::string contentDir = DefaultContentDir();  // the folder of the authored tables
};

// What the scene keeps alive besides its objects (authored tables, shared templates and materials).
struct GameSceneAssets {
    TrackContent track;
    TrackAssets trackAssets;
    ProgressionContent progression;
    ProgressionAssets progressionAssets;
};

// The authored content of `dir`, loaded and checked once per process and folder. A violation throws
// ContentError with the file, the entry and the rule (and nothing is kept, so it is thrown again).
const TrackContent& LoadedTrackContent(const std::string& dir = DefaultContentDir());
const ProgressionContent& LoadedProgressionContent(const std::string& dir = DefaultContentDir());

// Builds the scene and checks it (game/contract/SceneCheck.h): a ContentError or a game::SceneError
// stops the start-up with what is missing.
std::unique_ptr<GameSceneAssets> BuildGameScene(eng::Scene& scene, const GameServices& services);

}  // namespace content
