#include "game/hand/Player.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/track/LevelManager.h"

namespace game {

void Player::Awake() {
    instance = this;
    blendValueList.assign(blendValueArray.begin(), blendValueArray.end());
}

void Player::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Player::Init(float _speedStart, float _speedMax, float _speedStep, bool _reset) {
    move = false;
    updateSpeed = false;
    followCurve = false;
    moveSpeed = 0.0f;
    followSpeed = 0.0f;
    const float s = LevelManager::instance ? static_cast<float>(LevelManager::instance->Get_SimplifyLevel()) : 0.0f;
    speedStart = std::max(0.0f, _speedStart - 0.01f * s);
    speedMax = std::max(1.5f, _speedMax - 0.05f * s);
    speedStep = std::max(0.02f, _speedStep - 0.005f * s);
    if (_reset) transform().SetPosition({0.0f, 0.0f, -0.33f});
}

void Player::StartMove() {
    moveHand = true;
    move = true;
}

void Player::StopMove(float /*duration*/) { updateSpeed = false; }

void Player::Damage(bool /*recover*/) {
    moveHand = false;
    indexHandPosY = 1;
}

void Player::Fail() { moveHand = false; }

void Player::Finish() { moveHand = false; }

void Player::ReSkin(eng::GameObject& _goSkin, std::shared_ptr<eng::Texture> t_normal,
                    std::shared_ptr<eng::Texture> t_mad) {
    if (eng::Transform* old = trSkin.get()) scene().Destroy(old->gameObject());
    _goSkin.transform().SetParent(&transform(), false);
    _goSkin.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    trSkin = &_goSkin.transform();
    textureNormal = std::move(t_normal);
    textureMad = std::move(t_mad);
}

}  // namespace game
