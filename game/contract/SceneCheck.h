#pragma once
// The start-up check of the built scene: every controller is there, and every authored reference and
// template child its controllers rely on is present. Run once, after the scene is built and before
// its first frame; the first thing missing stops the game with a SceneError naming the object and
// the name ("Finish" has no child "skinPos2").
//
// Several operations leave out what they would do to a missing panel, template child or reference
// (an interface-less scene, a copy without its model); this check is what keeps the game's own scene
// from relying on that by accident. A scene part that was not built (a test's smaller world) is not
// checked: see SceneParts.
#include <stdexcept>
#include <string>

namespace game {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string object, std::string name);
    const std::string object;  // the object, template or controller that lacks it
    const std::string name;    // the child, field or controller missing
};

// The parts of the scene built from the authored content (each checked only when built).
struct SceneParts {
    bool track = true;        // level table, stand, switcher, room and finish templates, catalogue, themes
    bool hand = true;         // the hand rig as the player, and the effects' camera and confetti
    bool progression = true;  // the authored quests and skins
    bool screens = true;      // the screens of the interface on the screen controller
    bool screenController = true;  // the screen controller itself
};

// Throws SceneError at the first controller, reference or child missing from the current scene.
void CheckScene(const SceneParts& parts);

}  // namespace game
