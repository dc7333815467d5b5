// The contact relay on real physics: events, switching the collider off and between trigger and
// solid, copies, and listeners that destroy things.
#include "game/hand/Collider_Assistant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::Collision;
using eng::GameObject;
using eng::Vec3;
using game::Collider_Assistant;
using Log = std::vector<std::string>;

// Subscribes to every event of a relay and logs what it hears.
struct Listener : eng::Component {
    Log log;
    void Watch(Collider_Assistant& a) {
        a.OnTrigEnter.Subscribe(this, &Listener::TrigEnter);
        a.OnTrigStay.Subscribe(this, &Listener::TrigStay);
        a.OnTrigExit.Subscribe(this, &Listener::TrigExit);
        a.OnCollEnter.Subscribe(this, &Listener::CollEnter);
        a.OnCollStay.Subscribe(this, &Listener::CollStay);
        a.OnCollExit.Subscribe(this, &Listener::CollExit);
    }
    void TrigEnter(Collider& c) { log.push_back("trig-enter " + c.gameObject().name()); }
    void TrigStay(Collider& c) { log.push_back("trig-stay " + c.gameObject().name()); }
    void TrigExit(Collider& c) { log.push_back("trig-exit " + c.gameObject().name()); }
    void CollEnter(const Collision& c) {
        log.push_back("coll-enter " + c.gameObject->name());
        contacts = c.contacts.size();
    }
    void CollStay(const Collision& c) { log.push_back("coll-stay " + c.gameObject->name()); }
    void CollExit(const Collision& c) { log.push_back("coll-exit " + c.gameObject->name()); }
    Log Changes() const {
        Log out;
        for (const auto& l : log)
            if (l.find("-stay ") == std::string::npos) out.push_back(l);
        return out;
    }
    int Stays() const { return static_cast<int>(log.size() - Changes().size()); }
    std::size_t contacts = 0;
};

// Moves its object along +z at the hand's top speed.
struct Mover : eng::Component {
    float speed = 3.0f;
    void Update() override {
        transform().SetPosition(transform().position() + Vec3(0, 0, speed * eng::Time::kFixedStep));
    }
};

class ColliderAssistantTest : public ::testing::Test {
protected:
    eng::Scene scene;
    GameObject* hand = nullptr;
    Collider_Assistant* relay = nullptr;
    Listener* listener = nullptr;

    void SetUp() override {
        // The hand: a kinematic body with a trigger, tagged and named "Player", carrying the relay.
        hand = &scene.CreateObject("Player");
        hand->SetTag("Player");
        hand->AddComponent<eng::SphereCollider>(0.1f).SetTrigger(true);
        hand->AddComponent<eng::RigidBody>().SetKinematic(true);
        relay = &hand->AddComponent<Collider_Assistant>();
        listener = &scene.CreateObject("listener").AddComponent<Listener>();
        listener->Watch(*relay);
    }
    GameObject& Volume(const std::string& name, float z, bool trigger = true) {
        GameObject& g = scene.CreateObject(name);
        g.transform().SetPosition(Vec3(0, 0, z));
        g.AddComponent<BoxCollider>(Vec3(1, 1, 0.5f)).SetTrigger(trigger);
        return g;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }
};

TEST_F(ColliderAssistantTest, TakesTheColliderOnItsObjectAndRelaysTriggerContacts) {
    EXPECT_EQ(relay->this_collider.get(), hand->GetComponent<Collider>());
    Volume("Item", 1.0f);
    Volume("Obstacle", 2.0f);
    hand->AddComponent<Mover>();
    Frames(60);  // z 0 -> 3
    EXPECT_EQ(listener->Changes(),
              (Log{"trig-enter Item", "trig-exit Item", "trig-enter Obstacle", "trig-exit Obstacle"}));
    EXPECT_GT(listener->Stays(), 20) << "a stay for every step inside";
}

TEST_F(ColliderAssistantTest, EnableColliderOffReportsNothingAndOnAgainReportsANewEntry) {
    Volume("Obstacle", 0.0f);
    scene.Frame();
    EXPECT_EQ(listener->Changes(), (Log{"trig-enter Obstacle"}));

    relay->Enable_Collider(false);  // the damaged hand touches nothing
    Frames(30);
    EXPECT_EQ(listener->Changes(), (Log{"trig-enter Obstacle"})) << "no exit, no stays";
    const int stays = listener->Stays();
    Frames(5);
    EXPECT_EQ(listener->Stays(), stays);

    relay->Enable_Collider(true);  // recovered while still inside: a new touch
    scene.Frame();
    EXPECT_EQ(listener->Changes(), (Log{"trig-enter Obstacle", "trig-enter Obstacle"}));
}

TEST_F(ColliderAssistantTest, ASubscriberSwitchingTheColliderOffStopsFurtherReports) {
    // Two obstacles met in the same step: the first hit disables the hand, the second is not reported.
    struct Damage : eng::Component {
        Collider_Assistant* relay = nullptr;
        int hits = 0;
        void Hit(Collider&) {
            ++hits;
            relay->Enable_Collider(false);
        }
    };
    auto& damage = scene.CreateObject("damage").AddComponent<Damage>();
    damage.relay = relay;
    relay->OnTrigEnter.Subscribe(&damage, &Damage::Hit);
    Volume("ObstacleA", 1.0f);
    Volume("ObstacleB", 1.0f);
    hand->AddComponent<Mover>();
    Frames(40);
    EXPECT_EQ(damage.hits, 1);
    EXPECT_EQ(listener->Changes(), (Log{"trig-enter ObstacleA"})) << "the same raise still reaches every subscriber";
}

TEST_F(ColliderAssistantTest, TriggerSwitchMakesTheColliderSolidFromTheNextStep) {
    // A crate falls on the relay's collider: solid, it lands; turned back into a trigger, it falls through.
    scene.DestroyImmediate(*hand);
    GameObject& plate = Volume("plate", 0.0f, true);
    plate.transform().SetLocalScale(Vec3(4, 0.2f, 8));
    auto& plateRelay = plate.AddComponent<Collider_Assistant>();
    listener->Watch(plateRelay);
    plateRelay.Trigger_Switch(false);
    GameObject& crate = scene.CreateObject("crate");
    crate.transform().SetPosition(Vec3(0, 1, 0));
    crate.AddComponent<BoxCollider>(Vec3(0.3f));
    crate.AddComponent<eng::RigidBody>();

    Frames(60);
    EXPECT_EQ(listener->Changes(), (Log{"coll-enter crate"}));
    EXPECT_GT(listener->contacts, 0u) << "the record carries the contact points";
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.01f) << "resting on the plate";

    plateRelay.Trigger_Switch(true);
    Frames(60);
    // The solid contact ends at once; the crate, which only rested on the surface, then sinks into
    // the trigger and falls out of it.
    EXPECT_EQ(listener->Changes(), (Log{"coll-enter crate", "coll-exit crate", "trig-enter crate", "trig-exit crate"}));
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST_F(ColliderAssistantTest, CopiesRelayTheirOwnColliderWithNoSubscribers) {
    GameObject& tpl = scene.CreateTemplate("Sight");
    tpl.AddComponent<BoxCollider>(Vec3(0.2f)).SetTrigger(true);
    auto& tplRelay = tpl.AddComponent<Collider_Assistant>();
    listener->Watch(tplRelay);

    GameObject& copy = scene.Instantiate(tpl, Vec3(0, 0, 0), eng::Quat(1, 0, 0, 0));
    auto* copyRelay = copy.GetComponent<Collider_Assistant>();
    EXPECT_EQ(copyRelay->this_collider.get(), copy.GetComponent<Collider>());
    EXPECT_TRUE(copyRelay->OnTrigEnter.Empty());
    Listener& own = scene.CreateObject("own").AddComponent<Listener>();
    own.Watch(*copyRelay);
    scene.Frame();
    EXPECT_EQ(own.Changes(), (Log{"trig-enter Player"}));
    EXPECT_EQ(listener->Changes(), (Log{"trig-enter Sight(Clone)"})) << "only the hand's relay, not the template's";
}

TEST_F(ColliderAssistantTest, AListenerMayDestroyTheObjectItTouched) {
    struct Collector : eng::Component {
        void Take(Collider& c) { scene().DestroyImmediate(c.gameObject()); }
    };
    auto& collector = scene.CreateObject("collector").AddComponent<Collector>();
    relay->OnTrigEnter.Subscribe(&collector, &Collector::Take);
    GameObject& item = Volume("Item", 0.0f);
    eng::Handle<GameObject> itemHandle(item);
    Frames(3);
    EXPECT_FALSE(itemHandle);
    // The raise in progress still reached every subscriber; after it the item was gone.
    EXPECT_EQ(listener->log, (Log{"trig-enter Item"}));
}

}  // namespace
