#pragma once
// Player: the hand rig, the one avatar of the game, reached through `instance`.
//
// This is the part of the rig that the run controller drives: the speeds a level is prepared with
// (eased by the level table's failure counter), the travel and steering flags, the damage, fail and
// finish reactions as far as they change that state, the skin object it wears, and the two touch
// events the run controller turns into money and lives. The rig's motion along the track, the shelf
// profiles, the animations, the IK and the contact relays build on these fields.
#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace game {

class DropItem;

// The hand touched an item: the shop item owning the touched collider, or null when that collider
// (tagged "Item") belongs to no shop item.
using ItemDel = eng::Event<DropItem*>;
// The hand touched an obstacle: the hand target's world position at that moment.
using ObstacleDel = eng::Event<eng::Vec3>;

class Player : public eng::Component {
public:
    static inline Player* instance = nullptr;

    // Authored.
    eng::Handle<eng::Transform> targetHand;
    eng::Handle<eng::Transform> camRig;

    eng::Handle<eng::Transform> trSkin;  // the skin object worn
    std::shared_ptr<eng::Texture> textureNormal;
    std::shared_ptr<eng::Texture> textureMad;

    float moveSpeed = 0.0f;
    float speedStart = 0.0f;
    float speedMax = 0.0f;
    float speedStep = 0.0f;
    bool moveHand = false;
    bool move = false;
    bool updateSpeed = false;
    static constexpr std::array<float, 6> blendValueArray{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    std::vector<float> blendValueList;
    static constexpr std::array<float, 3> handPosY{0.36f, 0.84f, 1.23f};
    int indexHandPosY = 0;
    bool followCurve = false;
    float followSpeed = 0.0f;
    ItemDel OnItemHit;
    ObstacleDel OnObstacleHit;

    void Awake() override;
    void OnDestroy() override;

    // Prepares the rig for a run. The level's speeds are eased by the failure counter s of the level
    // table: start - 0.01 s (not below 0), top - 0.05 s (not below 1.5), step - 0.005 s (not below
    // 0.02). _reset puts the rig back to its start pose (a new set-up); false keeps it where it
    // stopped (a continue).
    void Init(float _speedStart, float _speedMax, float _speedStep, bool _reset);
    void StartMove();
    void StopMove(float duration);
    void Damage(bool recover);
    void Fail();
    void Finish();
    // Wears `_goSkin` (a fresh copy of a skin template) in place of the present skin object.
    void ReSkin(eng::GameObject& _goSkin, std::shared_ptr<eng::Texture> t_normal, std::shared_ptr<eng::Texture> t_mad);
};

}  // namespace game
