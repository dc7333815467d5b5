#pragma once
// The booted game of GameFixture with a working hand rig in place of its bare one: the hand target
// with its trigger sphere and relay, the camera rig with both cameras and the camera's trigger, a
// small skin (animation controller with the hand's states, arm IK, one skin renderer) and three
// straight shelf profiles. Plus builders for the things the hand meets: items, obstacles, stand
// zones and markers, each a real trigger volume stepped by the physics world.
#include <memory>
#include <string>

#include "../GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmIK.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "game/hand/Collider_Assistant.h"

namespace gametest {

// Shelf profile of the fixture: the hand's x grows linearly with its height, from 1.0 at height
// 0.27 to 1.3 at 1.27 (a straight path, so fraction and height match exactly).
inline float ProfileX(float y) { return 1.0f + 0.3f * (y - 0.27f); }

class HandFixture : public GameFixture {
protected:
    GameObject* rig = nullptr;
    eng::Transform* hand = nullptr;  // the hand target
    eng::Transform* camRig = nullptr;
    game::Collider_Assistant* handRelay = nullptr;
    eng::Animator* anim = nullptr;
    eng::ArmIK* ik = nullptr;
    eng::MaterialPtr skinMaterial;
    GameObject* skinTemplate = nullptr;
    std::shared_ptr<eng::Texture> normal = eng::Texture::Solid(eng::Rgba::White());
    std::shared_ptr<eng::Texture> mad = eng::Texture::Solid(eng::Rgba::Red());

    // Boots the game (level 1 of a small table) with the working rig as the player. Nothing is set
    // up yet.
    void BootWithRig() {
        content::GameSceneOptions options = SmallWorld();
        options.player = [this](eng::Scene&) -> game::Player& { return BuildRig(); };
        Boot(
            [&] {
                db->itemsNormal = {&MakeItem("Jar", 30)};
                lm->levels.push_back(MakeLevel(1, 1000, true, true));
                StraightStands();
                // The stored skin is a working one: the set-up dresses the hand in a copy of it.
                skinTemplate = &MakeSkinTemplate();
                sm->skins.front()->goPrefab = skinTemplate;
                sm->skins.front()->t_Normal = normal;
                sm->skins.front()->t_Mad = mad;
            },
            options);
        ReSkinWithFixtureSkin();
    }

    game::Player& BuildRig() {
        GameObject& root = scene->CreateObject("HandRig");
        root.SetActive(false);
        auto& p = root.AddComponent<game::Player>();
        GameObject& target = root.CreateChild(names::rig::kHandTarget);
        target.SetTag(names::tag::kPlayer);
        target.transform().SetLocalPosition({ProfileX(0.84f), 0.84f, 0.0f});
        target.AddComponent<eng::RigidBody>().SetKinematic(true);
        target.AddComponent<eng::SphereCollider>(0.1f).SetTrigger(true);
        handRelay = &target.AddComponent<game::Collider_Assistant>();
        p.targetHand = &target.transform();
        p.collAssistHand = handRelay;
        GameObject& cr = root.CreateChild("CameraRig");
        p.camRig = &cr.transform();
        for (const char* n : {names::rig::kMainCamera, names::rig::kPostCamera}) {
            GameObject& c = cr.CreateChild(n);
            c.transform().SetLocalPosition({0.3f, 1.6f, -3.4f});
            c.AddComponent<eng::Camera>();
        }
        GameObject& ct = cr.CreateChild("CameraTrigger");
        ct.transform().SetLocalPosition({0.6f, 1.0f, 0.4f});
        ct.AddComponent<eng::RigidBody>().SetKinematic(true);
        ct.AddComponent<eng::BoxCollider>(Vec3(0.4f)).SetTrigger(true);
        p.collAssistCamera = &ct.AddComponent<game::Collider_Assistant>();
        GameObject& curves = root.CreateChild("Curves");
        for (int i = 0; i < 3; ++i) {
            eng::BezierCurve path({eng::BezierAnchor({ProfileX(1.27f), 1.27f, 0.0f}),
                                   eng::BezierAnchor({ProfileX(0.27f), 0.27f, 0.0f})});
            p.bCurves.push_back(&curves.CreateChild("curve").AddComponent<eng::BezierPath>(path));
        }
        GameObject& skin = root.CreateChild(names::rig::kSkin);
        skin.AddComponent<eng::ArmIK>();
        rig = &root;
        hand = &target.transform();
        camRig = &cr.transform();
        root.SetActive(true);
        return p;
    }

    // The hand's animation controller in small: its states, triggers and "Blend".
    static std::shared_ptr<const eng::AnimatorController> Controller() {
        auto c = std::make_shared<eng::AnimatorController>();
        c->AddFloat(names::anim::kBlend);
        for (const char* t : {"walk", "fail", "finish"}) c->AddTrigger(t);
        for (const char* s : {"Idle", "Walk", "Fail", "Finish"})
            c->AddState(s, eng::ClipBuilder(s, 1.0f, true).Rotate("Arm", 0.0f, {0, 0, 0}).Build());
        c->AddAnyStateTransition("Walk").OnTrigger("walk").Duration(0.0f);
        c->AddAnyStateTransition("Fail").OnTrigger("fail").Duration(0.0f);
        c->AddAnyStateTransition("Finish").OnTrigger("finish").Duration(0.0f);
        return c;
    }

    // A skin template: animator, arm IK with a three-bone arm, and two renderers sharing the skin
    // material.
    GameObject& MakeSkinTemplate() {
        GameObject& skin = scene->CreateTemplate("HandSkin");
        GameObject& arm = skin.CreateChild("Arm");
        arm.transform().SetLocalPosition({0.4f, 1.1f, -0.8f});
        GameObject& fore = arm.CreateChild("Fore");
        fore.transform().SetLocalPosition({0.0f, 0.0f, 0.7f});
        GameObject& wrist = fore.CreateChild("Hand");
        wrist.transform().SetLocalPosition({0.0f, 0.0f, 0.7f});
        auto shared = eng::Material::Toon(eng::Rgba::White(), "skinShared");
        auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box(Vec3(0.1f)));
        arm.AddComponent<eng::MeshRenderer>(mesh, shared);
        wrist.AddComponent<eng::MeshRenderer>(mesh, shared);
        skin.AddComponent<eng::Animator>(Controller());
        auto& solver = skin.AddComponent<eng::ArmIK>();
        solver.rightArm.upperArm = &arm.transform();
        solver.rightArm.forearm = &fore.transform();
        solver.rightArm.hand = &wrist.transform();
        return skin;
    }

    // Dresses the hand as the skin event does (the set-up does it again with the stored skin).
    void ReSkinWithFixtureSkin() {
        player->ReSkin(scene->Instantiate(*skinTemplate), normal, mad);
        TakeSkin();
    }
    void TakeSkin() {
        anim = player->animator.get();
        ik = player->IKBody.get();
        skinMaterial = player->matSkin;
    }

    // A trigger volume tagged `tag` at a world position (static: no body).
    GameObject& Volume(const std::string& name, const std::string& tag, const Vec3& at, const Vec3& size,
                       GameObject* parent = nullptr) {
        GameObject& g = scene->CreateObject(name, parent);
        g.SetTag(tag);
        g.transform().SetPosition(at);
        g.AddComponent<eng::BoxCollider>(size).SetTrigger(true);
        return g;
    }

    // A live shop item on the hand's path: a DropItem with a kinematic body and its trigger tagged
    // "Item" on a child.
    game::DropItem& LiveItem(const Vec3& at, int price = 40) {
        GameObject& item = scene->CreateObject("Jar(Clone)");
        item.SetActive(false);
        item.transform().SetPosition(at);
        auto& d = item.AddComponent<game::DropItem>();
        d.price = price;
        item.AddComponent<eng::RigidBody>().SetKinematic(true);
        GameObject& touch = item.CreateChild("touch");
        touch.SetTag("Item");
        touch.AddComponent<eng::BoxCollider>(Vec3(0.15f)).SetTrigger(true);
        item.SetActive(true);
        return d;
    }

    // Puts the hand target at a world position (the rig root follows on z).
    void PlaceHand(const Vec3& world) { hand->SetPosition(world); }

    // Sets up level 1 and starts it (the screen controller's first frame calls InitGame).
    void SetUpAndStart() {
        AddScreens();
        scene->Frame();
        TakeSkin();
        gm->StartGame();
    }
};

}  // namespace gametest
