#pragma once
// Small scene builders and a contact recorder shared by the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using eng::BoxCollider;
using eng::Collider;
using eng::Collision;
using eng::GameObject;
using eng::PhysicsWorld;
using eng::RigidBody;
using eng::Scene;
using eng::SphereCollider;
using eng::Vec3;

// Logs every contact callback its object receives as "<kind> <other object's name>".
struct Recorder : eng::Component {
    std::vector<std::string> log;
    std::vector<Collision> collisions;  // copies of the Enter records

    void OnTriggerEnter(Collider& other) override { log.push_back("trigger-enter " + other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override { log.push_back("trigger-stay " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("trigger-exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("collision-enter " + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { log.push_back("collision-stay " + c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { log.push_back("collision-exit " + c.gameObject->name()); }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& l : log) n += l == entry ? 1 : 0;
        return n;
    }
    // The log without the stay entries, which depend on how long a contact lasts.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.find("-stay ") == std::string::npos) out.push_back(l);
        return out;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Scene scene;
    PhysicsWorld& world = scene.System<PhysicsWorld>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }

    // A static box collider (no rigid body).
    GameObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
        GameObject& g = scene.CreateObject(name);
        g.transform().SetPosition(position);
        auto& c = g.AddComponent<BoxCollider>(size);
        c.SetTrigger(trigger);
        return g;
    }

    // A rigid body with one box collider on the same object.
    GameObject& BodyBox(const std::string& name, const Vec3& position, const Vec3& size, bool kinematic,
                        bool trigger = false) {
        GameObject& g = scene.CreateObject(name);
        g.transform().SetPosition(position);
        auto& c = g.AddComponent<BoxCollider>(size);
        c.SetTrigger(trigger);
        g.AddComponent<RigidBody>().SetKinematic(kinematic);
        return g;
    }

    // The moving hand: a kinematic body with a small trigger sphere.
    GameObject& Hand(const Vec3& position, float radius = 0.1f) {
        GameObject& g = scene.CreateObject("hand");
        g.transform().SetPosition(position);
        g.AddComponent<SphereCollider>(radius).SetTrigger(true);
        g.AddComponent<RigidBody>().SetKinematic(true);
        return g;
    }
};

}  // namespace physics_test
