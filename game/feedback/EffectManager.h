#pragma once
// EffectManager: the short visual reactions of a run: the floating price where a knocked-off item
// lands, the burst where the hand met an obstacle, the camera shake, the confetti at the tape, and
// the endless white-red pulse of the material all obstacles share.
//
// Floating prices come from a fixed pool (dropTextArray, inactive when free, each with its own
// material): a price landing while every text is busy is not shown (its money still counts).
// A text rises for 0.3 s, fades for 0.3 s, and is back in the pool 0.6 s after it was taken. How
// high it rises is drawn from the controller's own random generator, not the game's: effects are
// only for the eye and cannot change the course of a run.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace game {

class EffectManager : public eng::Component {
public:
    static inline EffectManager* instance = nullptr;

    eng::Handle<eng::Camera> cameraMain;          // authored: the scene camera (shaken, faced)
    eng::Handle<eng::ParticleSystem> psConfetti;  // authored
    eng::MaterialPtr matObstacle;                 // authored: shared by every obstacle
    // authored: the floating price pool, objects each with a TextMesh
    std::vector<eng::Handle<eng::GameObject>> dropTextArray;
    eng::Handle<eng::GameObject> goFxBoom;        // authored burst template; removes itself when done

    void Awake() override;
    void OnDestroy() override;

    void DoDropMoney(const std::string& _str, const eng::Vec3& _pos, const eng::Rgba& _color);
    void DoBoom(const eng::Vec3& v);
    // Shakes the main camera's position for 0.2 s (0.1 units, fading out) after `delay` seconds.
    void DoShake(float delay);
    void DoConfettiFX();
    void DoFadeMatObstacle();

private:
    eng::Random rng_{0x5eedf00dULL};
};

}  // namespace game
