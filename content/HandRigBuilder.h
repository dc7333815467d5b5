#pragma once
// The hand rig and the hand skins: the templates of the player's avatar.
//
// The rig template (BuildHandRig) is laid out in the rig root's space (the root travels along +z at
// y = 0, unrotated; x runs across the track, the shelves are at +x):
//
//   "HandRig"            Player
//     "Player"           the hand target: tag and name "Player", a kinematic trigger sphere on the
//                        "Hand" layer (TrackTemplates.h: it meets the markers, the items and the
//                        active obstacles, never the floor) with its Collider_Assistant (the hand
//                        relay); the aura under it
//     "CameraRig"        local (0.05, -0.15, 0), Euler (0, 10, 0)
//       "MainCamera"     Camera, tag "MainCamera", field of view 25
//       "CameraPostProc" Camera drawing nothing of its own, same field of view
//       "CameraTrigger"  a kinematic trigger box on the "Hand" layer too, with its Collider_Assistant
//                        (the camera relay): of what it meets it answers only the markers' tags
//     "Skin"             the default skin (built like a skin template, see below)
//     "Curves"           "CurveLinear", "CurveCurve", "CurvePyramid": the shelf profiles
//
// The camera trigger is a small box around the hand's z reaching kCameraTriggerReach ahead of the
// hand target: markers ask for more track, a room and the finish as the hand itself reaches them (a
// finish volume just before the tape lets the hand break the tape as it stops).
//
// Skin templates (BuildHandSkin) are what the skins hand to the rig (Player::ReSkin): an animation
// controller (HandAnimatorController) and an arm IK solver on the root, and under the root's child
// "Model" (names::rig::kSkinModel) two arms of three bones each ("R_UpperArm/R_Forearm/R_Hand",
// "L_UpperArm/L_Forearm/L_Hand") with jointed fingers, and a shoulder piece. The model is laid out
// in the rig's frame and left unturned in the template: the rig wears it so, the finish's figure
// turns it to stand on the podium. The first renderer found on the template is a skin part, and every skin part
// shares that one material, whose "_MainTex" is the normal or the damaged texture.
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "content/TrackTemplates.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace content {

// Where the rig reaches, in the rig root's space (world x, the root travelling at x 0). The stands
// stand with their shelves' front edge at world x 1.36 and their items around x 1.63.
inline constexpr float kHandShelfX = 1.30f;    // the hand target's x at a shelf height
inline constexpr float kHandClearX = 1.00f;    // its x while passing a shelf board
inline constexpr float kHandTouchRadius = 0.15f;  // the hand trigger's radius
// The hand trigger's centre, from the hand target: over the palm and the fingers, so it reaches
// x 1.61 at a shelf and stays clear of the boards (x 1.31) between shelves.
inline constexpr eng::Vec3 kHandTouchCentre{0.16f, 0.0f, 0.06f};
inline constexpr float kCameraTriggerReach = 0.6f;  // how far ahead of the hand target it reaches
// The main camera in the camera rig's space, and the point it looks at: high over the aisle behind
// the shoulder, looking down the track past the hand (Player::kDesignFov on a 9:16 phone). The
// frame holds the hand at all three shelf heights and in its damage pose, the shelves ahead up the
// screen, and the aisle floor beside the hand where knocked items land and their prices float
// up; the shoulder stays out of a portrait frame.
inline constexpr eng::Vec3 kCameraPosition{0.55f, 2.30f, -2.90f};
inline constexpr eng::Vec3 kCameraLookAt{1.15f, 1.0f, 1.10f};

// How a skin looks.
struct SkinLook {
    std::string name = "HandBasic";  // the template's name
    eng::Rgba tone = eng::Rgba::Hex(0xf2c29b);    // the skin
    eng::Rgba toneShade = eng::Rgba::Hex(0xe4a880);
    eng::Rgba sleeve = eng::Rgba::Hex(0x3b82f6);  // the shoulder piece and cuffs
    eng::Rgba nails = eng::Rgba::Hex(0xfbe4d5);
};

struct SkinTemplate {
    eng::GameObject* root = nullptr;  // an inactive template
    eng::TexturePtr textureNormal;
    eng::TexturePtr textureMad;       // bruised red: shown while the hand is damaged
};

// States "Idle" (default), "Walk", "Fail" and "Finish" (a blend tree over the float "Blend" with six
// gestures at 0, 0.2, 0.4, 0.6, 0.8 and 1: thumbs up, victory, wave, fist pump, OK, pointing up);
// any state goes to "Walk", "Fail" and "Finish" on the triggers "walk", "fail" and "finish". Made
// once, shared by every skin.
std::shared_ptr<const eng::AnimatorController> HandAnimatorController();

// The two skin textures for a look: even skin, and the same skin flushed red with dark bruises.
eng::TexturePtr SkinTextureNormal(const SkinLook& look);
eng::TexturePtr SkinTextureMad(const SkinLook& look);

SkinTemplate BuildHandSkin(eng::Scene& scene, const SkinLook& look = {});

// The rig template, wearing a skin of `look` (named "Skin"). Its textures and material reach the
// Player only through ReSkin, as every skin does (the skin controller dresses the hand at set-up).
eng::GameObject& BuildHandRig(eng::Scene& scene, const SkinLook& look = {});

}  // namespace content
