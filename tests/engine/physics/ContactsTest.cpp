// Trigger and collision dispatch: who hears what, when, and what survives destruction.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

// Moves its object along +z at a fixed speed in Update, like the hand rig.
struct Mover : eng::Component {
    float speed = 3.0f;
    void Update() override {
        eng::Transform& t = transform();
        t.SetPosition(t.position() + Vec3(0, 0, speed * eng::Time::kFixedStep));
    }
};

class TriggerTest : public PhysicsTest {
protected:
    // Three static trigger volumes along the track, 0.5 deep, centred at z = 2, 4, 6.
    void Volumes() {
        for (int i = 0; i < 3; ++i) {
            GameObject& v = StaticBox("v" + std::to_string(i + 1), Vec3(0, 1, 2.0f + 2.0f * static_cast<float>(i)),
                                      Vec3(1, 1, 0.5f), true);
            volumes.push_back(&v.AddComponent<Recorder>());
        }
    }
    std::vector<Recorder*> volumes;
};

TEST_F(TriggerTest, MovingTriggerEntersEachVolumeOncePerEntryAndExitsWhenItLeaves) {
    Volumes();
    GameObject& hand = Hand(Vec3(0, 1, 0));
    auto& handLog = hand.AddComponent<Recorder>();
    auto& mover = hand.AddComponent<Mover>();

    Frames(150);  // 3 units per second for 2.5 s: z 0 -> 7.5
    EXPECT_EQ(handLog.Changes(), (Log{"trigger-enter v1", "trigger-exit v1", "trigger-enter v2", "trigger-exit v2",
                                      "trigger-enter v3", "trigger-exit v3"}));
    for (Recorder* v : volumes) {
        EXPECT_EQ(v->Changes(), (Log{"trigger-enter hand", "trigger-exit hand"}));
        // 0.5 + 0.2 units of overlap at 0.05 per step: about 14 steps inside, the first being the enter.
        EXPECT_GE(v->Count("trigger-stay hand"), 11);
        EXPECT_LE(v->Count("trigger-stay hand"), 14);
    }

    mover.speed = -3.0f;  // and back through all three
    Frames(150);
    for (Recorder* v : volumes) {
        EXPECT_EQ(v->Count("trigger-enter hand"), 2);
        EXPECT_EQ(v->Count("trigger-exit hand"), 2);
    }
}

TEST_F(TriggerTest, DisabledColliderMakesAndReportsNoContacts) {
    Volumes();
    GameObject& hand = Hand(Vec3(0, 1, 0));
    auto& handLog = hand.AddComponent<Recorder>();
    hand.AddComponent<Mover>();
    auto* handCollider = hand.GetComponent<SphereCollider>();

    handCollider->SetEnabled(false);
    Frames(50);  // through v1 (z 0 -> 2.5) with the collider off
    EXPECT_TRUE(handLog.log.empty());
    EXPECT_TRUE(volumes[0]->log.empty());

    Frames(30);  // z = 4.0: inside v2
    handCollider->SetEnabled(true);
    scene.Frame();
    EXPECT_EQ(volumes[1]->Changes(), (Log{"trigger-enter hand"}));

    // Switched off inside the volume: the contact ends without an exit on either side.
    handCollider->SetEnabled(false);
    Frames(60);
    EXPECT_EQ(volumes[1]->Changes(), (Log{"trigger-enter hand"}));
    EXPECT_TRUE(volumes[2]->log.empty());
    EXPECT_EQ(handLog.Changes(), (Log{"trigger-enter v2"}));
}

TEST_F(TriggerTest, ColliderDisabledFromACallbackHearsNothingMoreThatStep) {
    // Two volumes in one place: the first one's listener switches the hand off (as a hit does);
    // the second must then hear nothing about the hand, and the hand nothing about it.
    struct SwitchOff : eng::Component {
        void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
    };
    GameObject& a = StaticBox("a", Vec3(0, 1, 2), Vec3(1, 1, 1), true);
    a.AddComponent<SwitchOff>();
    GameObject& b = StaticBox("b", Vec3(0, 1, 2), Vec3(1, 1, 1), true);
    auto& bLog = b.AddComponent<Recorder>();
    GameObject& hand = Hand(Vec3(0, 1, 0));
    auto& handLog = hand.AddComponent<Recorder>();
    hand.AddComponent<Mover>();

    Frames(40);
    EXPECT_TRUE(bLog.log.empty());
    EXPECT_TRUE(handLog.log.empty()) << "the volume's side of the event came first and switched the hand off";
}

TEST_F(PhysicsTest, TriggersMeetOnlyWhenTheirShapesReallyOverlap) {
    // A static trigger volume at the origin and a kinematic shape placed near it; bounding boxes
    // overlap in every case, so only the exact shape test decides.
    enum Shape { Box, Sphere, Capsule };
    struct Case {
        const char* name;
        Shape volume;
        Shape other;
        Vec3 position;
        Vec3 euler;  // of the other shape
        bool meets;
    };
    // Volume shapes: box 1 x 1 x 1, sphere r 0.5, capsule r 0.25 h 1.5 along y. Other shapes:
    // box 0.4 x 0.4 x 0.4, sphere r 0.2, capsule r 0.1 h 0.6 along y.
    const Case cases[] = {
        {"box into box", Box, Box, Vec3(0.69f, 0, 0), Vec3(0), true},
        {"box on box", Box, Box, Vec3(0, 0.7f, 0), Vec3(0), false},
        {"box beside box", Box, Box, Vec3(0.701f, 0, 0), Vec3(0), false},
        {"turned box corner in", Box, Box, Vec3(0.75f, 0, 0), Vec3(0, 45, 0), true},
        {"turned box corner out", Box, Box, Vec3(0.66f, 0.66f, 0), Vec3(0, 0, 45), false},
        {"sphere into box face", Box, Sphere, Vec3(0, 0, 0.69f), Vec3(0), true},
        {"sphere off box corner", Box, Sphere, Vec3(0.65f, 0.65f, 0), Vec3(0), false},
        {"sphere into box corner", Box, Sphere, Vec3(0.6f, 0.6f, 0), Vec3(0), true},
        {"sphere into sphere", Sphere, Sphere, Vec3(0.4f, 0.4f, 0), Vec3(0), true},
        {"sphere by sphere", Sphere, Sphere, Vec3(0.5f, 0.5f, 0), Vec3(0), false},
        {"sphere by capsule side", Capsule, Sphere, Vec3(0.46f, 0.3f, 0), Vec3(0), false},
        {"sphere into capsule side", Capsule, Sphere, Vec3(0.44f, 0.3f, 0), Vec3(0), true},
        {"sphere over capsule cap", Capsule, Sphere, Vec3(0, 0.96f, 0), Vec3(0), false},
        {"sphere into capsule cap", Capsule, Sphere, Vec3(0, 0.94f, 0), Vec3(0), true},
        {"crossing capsules", Capsule, Capsule, Vec3(0, 0.2f, 0.3f), Vec3(90, 0, 0), true},
        {"parallel capsules apart", Capsule, Capsule, Vec3(0.36f, 0, 0), Vec3(0), false},
        {"capsule into box", Box, Capsule, Vec3(0.55f, 0, 0), Vec3(0, 0, 90), true},
        {"capsule off box edge", Box, Capsule, Vec3(0.6f, 0.6f, 0), Vec3(0, 0, 45), false},
    };
    auto addShape = [](GameObject& g, Shape shape, bool big) -> Collider& {
        switch (shape) {
            case Box: return g.AddComponent<BoxCollider>(Vec3(big ? 1.0f : 0.4f));
            case Sphere: return g.AddComponent<SphereCollider>(big ? 0.5f : 0.2f);
            default: return g.AddComponent<eng::CapsuleCollider>(big ? 0.25f : 0.1f, big ? 1.5f : 0.6f, 1);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& volume = scene.CreateObject("volume");
        addShape(volume, c.volume, true).SetTrigger(true);
        auto& log = volume.AddComponent<Recorder>();
        GameObject& other = scene.CreateObject("other");
        other.transform().SetPosition(c.position);
        other.transform().SetLocalEulerAngles(c.euler);
        addShape(other, c.other, false);
        other.AddComponent<RigidBody>().SetKinematic(true);
        scene.Frame();
        EXPECT_EQ(log.Count("trigger-enter other"), c.meets ? 1 : 0);
        scene.DestroyImmediate(volume);
        scene.DestroyImmediate(other);
    }
}

TEST_F(PhysicsTest, TriggerNeedsARigidBodyOnOneSide) {
    GameObject& volume = StaticBox("volume", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    auto& log = volume.AddComponent<Recorder>();
    GameObject& rock = StaticBox("rock", Vec3(0, 0, 0), Vec3(0.5f, 0.5f, 0.5f));
    Frames(3);
    EXPECT_TRUE(log.log.empty()) << "two static colliders never meet";

    rock.AddComponent<RigidBody>().SetKinematic(true);
    Frames(1);
    EXPECT_EQ(log.Changes(), (Log{"trigger-enter rock"}));
}

TEST_F(PhysicsTest, ContactsReachTheRigidBodysObjectToo) {
    // An item: the body on the root, the trigger collider on a child, the listener on the root.
    GameObject& item = scene.CreateObject("item");
    item.AddComponent<RigidBody>().SetKinematic(true);
    auto& rootLog = item.AddComponent<Recorder>();
    GameObject& shape = item.CreateChild("shape");
    shape.AddComponent<BoxCollider>(Vec3(0.3f)).SetTrigger(true);
    auto& childLog = shape.AddComponent<Recorder>();
    GameObject& zone = StaticBox("zone", Vec3(0), Vec3(1), true);
    Frames(2);
    EXPECT_EQ(rootLog.Changes(), (Log{"trigger-enter zone"}));
    EXPECT_EQ(childLog.Changes(), (Log{"trigger-enter zone"}));
    (void)zone;
}

// Stays go to the components that override a stay hook, wherever they sit on either side (here
// on the body's object above the collider, and on the static volume); enter and exit still reach
// every component.
TEST_F(PhysicsTest, StaysReachEveryStayListenerAndEnterAndExitReachEveryone) {
    struct Changes : eng::Component {
        Log log;
        void OnTriggerEnter(Collider& other) override { log.push_back("trigger-enter " + other.gameObject().name()); }
        void OnTriggerExit(Collider& other) override { log.push_back("trigger-exit " + other.gameObject().name()); }
    };
    GameObject& hand = scene.CreateObject("hand");
    hand.AddComponent<RigidBody>().SetKinematic(true);
    auto& handChanges = hand.AddComponent<Changes>();
    auto& handLog = hand.AddComponent<Recorder>();
    GameObject& tip = hand.CreateChild("tip");
    tip.AddComponent<SphereCollider>(0.2f).SetTrigger(true);
    auto& tipChanges = tip.AddComponent<Changes>();
    GameObject& zone = StaticBox("zone", Vec3(0), Vec3(1), true);
    auto& zoneChanges = zone.AddComponent<Changes>();
    auto& zoneLog = zone.AddComponent<Recorder>();

    for (int i = 0; i < 4; ++i) {  // the enter, then three stays: the hand moves a little inside
        hand.transform().SetPosition(Vec3(0.01f * static_cast<float>(i), 0, 0));
        scene.Frame();
    }
    hand.transform().SetPosition(Vec3(5, 0, 0));
    scene.Frame();
    const Log handSide{"trigger-enter zone", "trigger-stay zone", "trigger-stay zone", "trigger-stay zone",
                       "trigger-exit zone"};
    EXPECT_EQ(handLog.log, handSide);
    EXPECT_EQ(zoneLog.log, (Log{"trigger-enter tip", "trigger-stay tip", "trigger-stay tip", "trigger-stay tip",
                                "trigger-exit tip"}));
    EXPECT_EQ(handChanges.log, (Log{"trigger-enter zone", "trigger-exit zone"}));
    EXPECT_EQ(tipChanges.log, (Log{"trigger-enter zone", "trigger-exit zone"}));
    EXPECT_EQ(zoneChanges.log, (Log{"trigger-enter tip", "trigger-exit tip"}));
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoMeets) {
    const int a = 8, b = 9;
    world.layers().SetName(a, "Active");
    world.layers().SetName(b, "Props");
    world.layers().SetCollision("Active", "Props", false);

    GameObject& volume = StaticBox("volume", Vec3(0), Vec3(1), true);
    volume.SetLayer(b);
    auto& log = volume.AddComponent<Recorder>();
    GameObject& hand = Hand(Vec3(0));
    hand.SetLayer(a);
    Frames(3);
    EXPECT_TRUE(log.log.empty());

    world.layers().SetCollision(a, b, true);  // picked up at the next step
    Frames(1);
    EXPECT_EQ(log.Changes(), (Log{"trigger-enter hand"}));

    // Moving an object to a layer that does not meet the other ends the contact like leaving.
    world.layers().SetCollision(a, eng::Layers::kTransparentFX, false);
    volume.SetLayer(eng::Layers::kTransparentFX);
    Frames(2);
    EXPECT_EQ(log.Changes(), (Log{"trigger-enter hand", "trigger-exit hand"}));
}

// Items resting in a zone, as on a shelf: the contacts stand, without stays, for as long as both
// sides rest, and end as usual when either side moves away, moves inside or is destroyed, however
// long they stood.
TEST_F(PhysicsTest, RestingContactsStandUntilEitherSideMovesOrLeaves) {
    GameObject& zone = StaticBox("zone", Vec3(0, 1, 0), Vec3(4, 2, 4), true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto item = [&](const char* name, float x) -> Recorder& {
        GameObject& g = BodyBox(name, Vec3(x, 1, 0), Vec3(0.3f), true, true);
        return g.AddComponent<Recorder>();
    };
    Recorder& a = item("a", -1.0f);
    Recorder& b = item("b", 0.0f);
    Recorder& c = item("c", 1.0f);
    scene.Frame();
    Frames(200);  // long enough for everything to rest
    EXPECT_EQ(zoneLog.log, (Log{"trigger-enter a", "trigger-enter b", "trigger-enter c"})) << "no stays while all rest";
    for (Recorder* r : {&a, &b, &c}) EXPECT_EQ(r->log, (Log{"trigger-enter zone"}));
    EXPECT_EQ(world.contactPairCount(), 3u);
    EXPECT_EQ(world.awakeObjectCount(), 0u);

    zoneLog.log.clear();
    a.transform().SetPosition(Vec3(-10, 1, 0));  // out of the zone
    b.transform().SetPosition(Vec3(0.1f, 1, 0));  // within it
    scene.Frame();
    EXPECT_EQ(a.log, (Log{"trigger-enter zone", "trigger-exit zone"}));
    EXPECT_EQ(b.log, (Log{"trigger-enter zone", "trigger-stay zone"}));
    EXPECT_EQ(zoneLog.log, (Log{"trigger-exit a", "trigger-stay b"}));
    Frames(50);
    EXPECT_EQ(zoneLog.log, (Log{"trigger-exit a", "trigger-stay b"})) << "at rest again";

    scene.DestroyImmediate(c.gameObject());  // leaving the world ends its contact silently
    Frames(2);
    EXPECT_EQ(world.contactPairCount(), 1u);
    zone.transform().SetPosition(Vec3(0, 10, 0));  // the zone itself moves away from b
    scene.Frame();
    EXPECT_EQ(zoneLog.log, (Log{"trigger-exit a", "trigger-stay b", "trigger-exit b"}));
    EXPECT_EQ(b.log.back(), "trigger-exit zone");
    EXPECT_EQ(world.contactPairCount(), 0u);
}

TEST_F(PhysicsTest, KinematicItemRestsThenFallsAndLandsOnTheFinishFloorOnce) {
    GameObject& floor = StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    floor.SetTag("Finish");
    auto& floorLog = floor.AddComponent<Recorder>();
    StaticBox("shelf", Vec3(0, 1.0f, 0), Vec3(1, 0.2f, 4));  // top at y = 1.1

    GameObject& item = scene.CreateObject("item");
    item.transform().SetPosition(Vec3(0, 1.1f, 0));
    auto& body = item.AddComponent<RigidBody>();
    body.SetKinematic(true);
    auto& itemLog = item.AddComponent<Recorder>();
    GameObject& shape = item.CreateChild("shape");
    shape.SetTag("Item");
    auto& collider = shape.AddComponent<BoxCollider>(Vec3(0.2f, 0.3f, 0.2f));
    collider.SetCenter(Vec3(0, 0.15f, 0));  // the item's origin rests on the shelf surface
    collider.SetTrigger(true);

    Frames(120);
    EXPECT_EQ(item.transform().position(), Vec3(0, 1.1f, 0));
    EXPECT_TRUE(itemLog.log.empty());

    // Knocked off: solid, dynamic, pushed sideways and forwards for one step.
    collider.SetTrigger(false);
    body.SetKinematic(false);
    body.AddForce(Vec3(-150, 0, 0));
    body.AddForce(Vec3(0, 0, 30));
    Frames(240);

    const Vec3 p = item.transform().position();
    EXPECT_LT(p.x, -0.5f) << "pushed off towards -x";
    EXPECT_GT(p.z, 0.0f) << "and forwards";
    EXPECT_LT(p.y, 0.35f) << "lying on the floor";
    EXPECT_EQ(itemLog.Count("collision-enter floor"), 1);
    EXPECT_EQ(itemLog.Count("collision-exit floor"), 0);
    EXPECT_EQ(floorLog.Count("collision-enter shape"), 1);
    ASSERT_FALSE(itemLog.collisions.empty());
    const Collision& landing = itemLog.collisions.back();
    EXPECT_TRUE(landing.collider->CompareTag("Finish"));
    EXPECT_EQ(landing.thisCollider.get(), &collider);
    EXPECT_EQ(landing.rigidbody.get(), nullptr);
    ASSERT_FALSE(landing.contacts.empty());
    for (const eng::ContactPoint& cp : landing.contacts) {
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
        EXPECT_GT(cp.normal.y, 0.9f) << "from the floor towards the item";
    }
    EXPECT_TRUE(body.IsSleeping()) << "came to rest";
}

TEST_F(PhysicsTest, TriggerSwitchTurnsASolidContactIntoATriggerAtTheNextStep) {
    GameObject& plate = StaticBox("plate", Vec3(0, 0, 0), Vec3(4, 0.2f, 4));
    auto& plateLog = plate.AddComponent<Recorder>();
    StaticBox("floor", Vec3(0, -3, 0), Vec3(20, 1, 20));
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition(Vec3(0, 0.5f, 0));
    ball.AddComponent<SphereCollider>(0.25f);
    ball.AddComponent<RigidBody>();

    Frames(90);
    EXPECT_NEAR(ball.transform().position().y, 0.35f, 0.02f) << "resting on the plate";
    EXPECT_EQ(plateLog.Changes(), (Log{"collision-enter ball"}));

    plate.GetComponent<BoxCollider>()->SetTrigger(true);
    Frames(1);
    EXPECT_EQ(plateLog.Count("collision-exit ball"), 1) << "solid no more at the next step";
    Frames(1);  // resting on the plate, the ball only touched it; sinking in, it overlaps
    EXPECT_EQ(plateLog.Count("trigger-enter ball"), 1);
    Frames(90);
    EXPECT_LT(ball.transform().position().y, -2.0f) << "fell through the trigger";
}

// ---- destruction --------------------------------------------------------------------------------

struct Killer : eng::Component {
    bool immediate = true;
    bool self = false;
    void OnTriggerEnter(Collider& other) override {
        GameObject& victim = self ? gameObject() : other.gameObject();
        if (immediate)
            scene().DestroyImmediate(victim);
        else
            scene().Destroy(victim);
    }
};

struct DestroyCase {
    const char* name;
    bool immediate;
    bool self;
};

class DestroyInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallbackTest, NothingIsReportedToOrAboutTheDestroyedObject) {
    const DestroyCase& p = GetParam();
    // The killer's volume entered the world first, so its event goes out first.
    GameObject& killerVolume = StaticBox("killer", Vec3(0, 0, 1), Vec3(1), true);
    auto& killer = killerVolume.AddComponent<Killer>();
    killer.immediate = p.immediate;
    killer.self = p.self;
    GameObject& witness = StaticBox("witness", Vec3(0, 0, 1), Vec3(1), true);
    auto& witnessLog = witness.AddComponent<Recorder>();
    GameObject& hand = Hand(Vec3(0, 0, 0));
    auto& handLog = hand.AddComponent<Recorder>();
    hand.AddComponent<Mover>();
    eng::Handle<GameObject> handHandle(hand);
    eng::Handle<GameObject> killerHandle(killerVolume);

    Frames(60);
    if (p.self) {
        EXPECT_FALSE(killerHandle);
        EXPECT_EQ(witnessLog.Changes(), (Log{"trigger-enter hand", "trigger-exit hand"}));
        EXPECT_EQ(handLog.Changes(), (Log{"trigger-enter witness", "trigger-exit witness"}));
    } else {
        EXPECT_FALSE(handHandle);
        EXPECT_TRUE(witnessLog.log.empty());
    }
    EXPECT_EQ(world.colliderCount(), 2u);
}

// The first listener of an object acts on the listeners after it on the same object (or on its
// own collider): those hear only what is still theirs to hear.
TEST(DispatchTest, AListenerThatSwitchesOffItsNeighboursSilencesThemAtOnce) {  // a scene of its own per case
    enum class Act { DisableNext, DestroyNext, DestroyNextNow, DisableCollider };
    struct Actor : eng::Component {
        Act act = Act::DisableNext;
        Component* next = nullptr;
        void OnTriggerEnter(Collider&) override {
            switch (act) {
                case Act::DisableNext: next->SetEnabled(false); break;
                case Act::DestroyNext: scene().Destroy(*next); break;
                case Act::DestroyNextNow: scene().DestroyImmediate(*next); break;
                case Act::DisableCollider: GetComponent<Collider>()->SetEnabled(false); break;
            }
        }
    };
    struct Heard : eng::Component {
        Log* out = nullptr;
        void OnTriggerEnter(Collider& other) override { out->push_back("trigger-enter " + other.gameObject().name()); }
    };
    for (Act act : {Act::DisableNext, Act::DestroyNext, Act::DestroyNextNow, Act::DisableCollider}) {
        Scene s;
        GameObject& zone = s.CreateObject("zone");
        zone.AddComponent<BoxCollider>(Vec3(1)).SetTrigger(true);
        auto& actor = zone.AddComponent<Actor>();
        Log heard;
        auto& after = zone.AddComponent<Heard>();
        after.out = &heard;
        actor.act = act;
        actor.next = &after;
        GameObject& hand = s.CreateObject("hand");
        hand.AddComponent<SphereCollider>(0.2f).SetTrigger(true);
        hand.AddComponent<RigidBody>().SetKinematic(true);
        auto& handLog = hand.AddComponent<Recorder>();
        s.Frame();
        EXPECT_TRUE(heard.empty()) << static_cast<int>(act);
        // The zone's side goes first; a collider switched off takes the hand's side with it.
        EXPECT_EQ(handLog.log.empty(), act == Act::DisableCollider) << static_cast<int>(act);
    }
}

std::string CaseName(const ::testing::TestParamInfo<DestroyCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInCallbackTest,
                         ::testing::Values(DestroyCase{"OtherNow", true, false}, DestroyCase{"OtherDeferred", false, false},
                                           DestroyCase{"SelfNow", true, true}, DestroyCase{"SelfDeferred", false, true}),
                         CaseName);

TEST_F(PhysicsTest, DestroyingADynamicBodyMidFallLeavesNoContactBehind) {
    StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& g = scene.CreateObject("box" + std::to_string(i));
        g.transform().SetPosition(Vec3(0.3f * static_cast<float>(i), 0.5f + 0.6f * static_cast<float>(i), 0));
        g.AddComponent<RigidBody>();
        g.CreateChild("part").AddComponent<BoxCollider>(Vec3(0.5f));
        boxes.push_back(&g);
    }
    Frames(40);  // the pile is in contact
    scene.DestroyImmediate(*boxes[2]);
    boxes[4]->child(0).SetActive(false);  // a body losing its only collider
    Frames(60);
    scene.DestroyImmediate(*boxes[0]);
    Frames(10);
    EXPECT_EQ(world.dynamicBodyCount(), 4u);
    EXPECT_EQ(world.colliderCount(), 4u);  // floor + boxes 1, 3, 5
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    GameObject& parent = scene.CreateObject("stand");
    GameObject& shelf = parent.CreateChild("shelf");
    shelf.AddComponent<BoxCollider>(Vec3(1));
    auto& log = shelf.AddComponent<Recorder>();
    GameObject& hand = Hand(Vec3(0));
    Frames(1);
    EXPECT_EQ(log.Changes(), (Log{"trigger-enter hand"}));
    EXPECT_EQ(world.colliderCount(), 2u);

    parent.SetActive(false);
    EXPECT_EQ(world.colliderCount(), 1u);
    Frames(2);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(log.Changes(), (Log{"trigger-enter hand", "trigger-enter hand"}));
    (void)hand;
}

}  // namespace
}  // namespace physics_test
