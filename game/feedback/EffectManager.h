#pragma once
// EffectManager: the visual effects the run raises: the burst at an obstacle touch, the floating
// price where an item lands, and the white-red pulse of the shared obstacle material.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace game {

class EffectManager : public eng::Component {
public:
    static inline EffectManager* instance = nullptr;

    eng::Handle<eng::GameObject> goFxBoom;  // authored burst template; removes itself when done
    eng::MaterialPtr matObstacle;           // authored: shared by every obstacle
    eng::Handle<eng::Camera> cameraMain;     // authored: the scene camera (shaken)
    eng::Handle<eng::ParticleSystem> psConfetti;  // authored

    // The last floating price asked for (text, world position, colour) and how many were asked.
    std::string lastDropMoneyText;
    eng::Vec3 lastDropMoneyPos{0.0f};
    eng::Rgba lastDropMoneyColor;
    int dropMoneyCount = 0;
    int boomCount = 0;

    void Awake() override;
    void OnDestroy() override;

    void DoDropMoney(const std::string& _str, const eng::Vec3& _pos, const eng::Rgba& _color);
    void DoBoom(const eng::Vec3& v);
    void DoFadeMatObstacle();
    // Shakes the main camera's position for 0.2 s (0.1 units, fading out) after `delay` seconds.
    void DoShake(float delay);
    void DoConfettiFX();
};

}  // namespace game
