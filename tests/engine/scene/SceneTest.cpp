/*
 * Drives a Scene through its public calls and checks what components, handles and transforms see
 * of it. Probe components write their hooks into one global log, which the tests compare with the
 * expected order after calls to Frame, SetActive, Destroy or Instantiate. Other tests follow
 * handles through copying and destruction, or read the list of changed transforms that a system
 * would take from the scene. Hooks such as Awake run inside the call that causes them, while
 * Start, Update and deferred destruction wait for Frame, so the place of each Frame call matters.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Component;
using eng::GameObject;
using eng::Handle;
using eng::Scene;

// Shared by all the tests in this file, so each test that reads it must start from an empty log.
std::vector<std::string> gLog;

struct Probe : Component {
    // Read when a hook runs, not when the component is added: a name given after AddComponent on
    // an active object comes too late for Awake and OnEnable, which are logged as "probe".
    std::string id = "probe";
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Overrides no hook, so it shows what the scene does with a component that has nothing to run.
struct Idle : Component {};

// Holds references to other objects, as a shop stand holds its slots.
struct Linker : Component {
    // Instantiate has to find handles to objects, to components and inside a vector; outside is
    // the one the test points beyond the copied subtree.
    Handle<GameObject> target;
    Handle<Probe> probe;
    std::vector<Handle<eng::Transform>> points;
    Handle<GameObject> outside;
};

class SceneTest : public ::testing::Test {
protected:
    // The scene member is destroyed after the test body, and its probes still log OnDestroy then,
    // so the log is cleared before a test instead of after it.
    void SetUp() override { gLog.clear(); }
    Scene scene;
};

TEST_F(SceneTest, LifecycleOrderAcrossFrames) {
    GameObject& go = scene.CreateObject("a");
    go.AddComponent<Probe>();
    EXPECT_EQ(gLog, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update",
                                              "probe.Update"}));
    gLog.clear();
    // The switch runs OnDisable within the call, and the frame that follows adds nothing.
    // Switching back on gives OnEnable and Update but no second Start.
    go.SetActive(false);
    scene.Frame();
    go.SetActive(true);
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"probe.OnDisable", "probe.OnEnable", "probe.Update"}));
}

// Paused, the world stands still: only the components that run while paused update, the Tweens and
// Physics stages are skipped, and the world's step count holds while the frame count goes on.
struct PausedProbe : Probe {
    bool RunsWhilePaused() const override { return true; }
};
// Placed in the Tweens stage, so steps tells how often that stage has run.
struct StageCounter : eng::SceneSystem {
    explicit StageCounter(Scene&) {}
    eng::FrameStage stage() const override { return eng::FrameStage::Tweens; }
    void Step() override { ++steps; }
    int steps = 0;
};

TEST_F(SceneTest, APausedSceneRunsOnlyWhatRunsWhilePausedAndHoldsTheWorldsClock) {
    scene.CreateObject("world").AddComponent<Probe>().id = "world";
    scene.CreateObject("overlay").AddComponent<PausedProbe>().id = "overlay";
    auto& tweens = scene.System<StageCounter>();
    scene.Frame();
    scene.SetPaused(true);
    // Drops the hooks of the first frame, Start among them, so that what follows comes from paused
    // frames alone.
    gLog.clear();
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"overlay.Update", "overlay.Update"}));
    // Three frames have run and the last two were paused: one Tweens step and one world step
    // against a frame count of 3.
    EXPECT_EQ(tweens.steps, 1);
    EXPECT_EQ(scene.frameCount(), 3);
    EXPECT_EQ(scene.worldStepCount(), 1);
    scene.SetPaused(false);
    gLog.clear();
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"world.Update", "overlay.Update"}));
    EXPECT_EQ(tweens.steps, 2);
    EXPECT_EQ(scene.worldStepCount(), 2);
}

// A component made during an Update first updates in the next frame, whether or not it has a Start;
// one with neither hook never waits for the start pass (nor keeps an anchor for it).
TEST_F(SceneTest, ComponentsMadeDuringAnUpdateFirstUpdateInTheNextFrame) {
    struct Ticker : Component {
        void Update() override { gLog.push_back("ticker.Update"); }
    };
    struct Spawner : Component {
        // Keeps the spawning to one frame; without it the second frame would add another Ticker
        // and log "spawned" again.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // The new component joins while the update pass is still running, and that same pass
            // must not reach it.
            gameObject().AddComponent<Ticker>();
            gLog.push_back("spawned");
        }
    };
    GameObject& go = scene.CreateObject("a");
    go.AddComponent<Spawner>();
    Idle& idle = go.AddComponent<Idle>();
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawned"}));
    scene.Frame();
    EXPECT_EQ(gLog, (std::vector<std::string>{"spawned", "ticker.Update"}));
    EXPECT_EQ(idle.existingAnchor(), nullptr);
}

// Names and tags are shared between the objects that bear them; renaming or retagging one leaves the
// others as they were.
TEST_F(SceneTest, SharedNamesAndTagsChangeOnlyForTheObjectChanged) {
    GameObject& a = scene.CreateObject("shelf");
    GameObject& b = scene.CreateObject("shelf");
    a.SetTag("Finish");
    b.SetTag("Finish");
    // Compares addresses, not text. As both objects refer to one string, SetName has to point a at
    // another one; writing into the shared string would rename b as well.
    EXPECT_EQ(&a.name(), &b.name()) << "one string for one name";
    a.SetName("board");
    a.SetTag("Item");
    EXPECT_EQ(a.name(), "board");
    EXPECT_EQ(b.name(), "shelf");
    EXPECT_TRUE(a.CompareTag("Item"));
    EXPECT_TRUE(b.CompareTag("Finish"));
    GameObject& copy = scene.Instantiate(b);
    EXPECT_EQ(copy.name(), "shelf(Clone)");
    EXPECT_EQ(copy.tag(), "Finish");
    // The last bearer goes here: a is now "board" and the copy is "shelf(Clone)". A lookup that
    // still led to the freed string would break the next line.
    scene.DestroyImmediate(b);
    EXPECT_EQ(scene.CreateObject("shelf").name(), "shelf") << "a name whose last bearer is gone is made anew";
    EXPECT_EQ(scene.CreateObject("").name(), "");
}

TEST_F(SceneTest, InactiveParentDelaysAwakeUntilActivation) {
    GameObject& parent = scene.CreateObject("p");
    // Must come before AddComponent, which would otherwise wake the probe at once.
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("c");
    child.AddComponent<Probe>();
    EXPECT_TRUE(gLog.empty());
    // The child was never switched off itself; an inactive ancestor is enough to make this false.
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(gLog, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
}

TEST_F(SceneTest, OnlyComponentsThatOverrideUpdateAreVisited) {
    GameObject& go = scene.CreateObject("a");
    // Five components without Update beside one that has it: the count must be 1, not 6.
    for (int i = 0; i < 5; ++i) go.AddComponent<Idle>();
    go.AddComponent<Probe>();
    EXPECT_EQ(scene.updatingComponentCount(), 1u);
}

TEST_F(SceneTest, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrame) {
    GameObject& go = scene.CreateObject("a");
    go.AddComponent<Probe>();
    Handle<GameObject> h(go);
    // Gets Start out of the way, so that after the clear the log holds only the object's last
    // frame.
    scene.Frame();
    gLog.clear();
    scene.Destroy(go);
    EXPECT_TRUE(h);  // still there until the frame's destruction step
    EXPECT_TRUE(go.destroyPending());
    scene.Frame();
    EXPECT_FALSE(h);
    // Updated in its last frame, then disabled and destroyed.
    EXPECT_EQ(gLog, (std::vector<std::string>{"probe.Update", "probe.OnDisable", "probe.OnDestroy"}));
}

TEST_F(SceneTest, ImmediateDestroyEmptiesEveryHandleOfTheSubtreeAtOnce) {
    GameObject& root = scene.CreateObject("root");
    GameObject& child = root.CreateChild("child");
    Probe& p = child.AddComponent<Probe>();
    Handle<GameObject> hRoot(root), hChild(child);
    Handle<Probe> hProbe(p);
    Handle<eng::Transform> hTransform(child.transform());
    // No Frame call follows: in contrast to Destroy, the handles must read empty as soon as this
    // returns.
    scene.DestroyImmediate(root);
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hProbe);
    EXPECT_FALSE(hTransform);
    EXPECT_EQ(scene.rootCount(), 0u);
    EXPECT_EQ(scene.liveObjectCount(), 0u);
}

// Objects get their anchor only when something refers to them; one first referred to from a destroy
// hook must still read empty once it is gone.
TEST_F(SceneTest, HandlesTakenWhileTheObjectIsBeingDestroyedReadEmpty) {
    struct Mourner : Component {
        // Points at handles owned by the test, which outlive the component; handles kept as
        // members would be gone before the test could look at them.
        Handle<GameObject>* self = nullptr;
        Handle<eng::Transform>* parent = nullptr;
        void OnDestroy() override {
            *self = &gameObject();
            *parent = &gameObject().parent()->transform();
        }
    };
    Handle<GameObject> self;
    Handle<eng::Transform> parent;
    GameObject& root = scene.CreateObject("root");
    Mourner& m = root.CreateChild("child").AddComponent<Mourner>();
    // Both pointers must be set before the destruction, as OnDestroy writes through them without a
    // check.
    m.self = &self;
    m.parent = &parent;
    EXPECT_EQ(root.existingAnchor(), nullptr);  // nothing refers to it yet
    // The hook of the child takes handles to itself and to its parent's transform while both are
    // on their way out, so these anchors are made after the destruction has begun.
    scene.DestroyImmediate(root);
    EXPECT_FALSE(self);
    EXPECT_FALSE(parent);
}

TEST_F(SceneTest, DestroyFromInsideUpdateIsSafe) {
    struct SelfDestruct : Component {
        Handle<GameObject> other;
        void Update() override {
            scene().Destroy(gameObject());
            // Destroy only marks the object, so the update pass can go on over a and b for the
            // rest of this frame. The handle is tested first because it may be empty.
            if (other) scene().Destroy(*other);
        }
    };
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    b.AddComponent<Probe>();
    a.AddComponent<SelfDestruct>().other = &b;
    scene.Frame();
    // Both objects were freed at the end of the first frame; this one shows that the scene no
    // longer visits their components.
    scene.Frame();
    EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(SceneTest, InstantiateNamesTheCopyAndRemapsReferencesInsideTheSubtree) {
    GameObject& outside = scene.CreateObject("outside");
    GameObject& tpl = scene.CreateTemplate("Stand");
    GameObject& slot = tpl.CreateChild("Slot");
    Probe& probe = slot.AddComponent<Probe>();
    // Set before the copy is made, so the log tells whether field values arrive before Awake:
    // "slotProbe.Awake" and not "probe.Awake".
    probe.id = "slotProbe";
    Linker& link = tpl.AddComponent<Linker>();
    link.target = &slot;
    link.probe = &probe;
    // Handles inside a vector, one of them to the template's own root, so remapping must cover
    // containers and the root as well as its children.
    link.points = {&slot.transform(), &tpl.transform()};
    link.outside = &outside;
    EXPECT_TRUE(gLog.empty());  // template components never wake

    GameObject& copy = scene.Instantiate(tpl);
    EXPECT_EQ(copy.name(), "Stand(Clone)");
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.child(0).name(), "Slot");
    auto* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->target.get(), &copy.child(0));
    EXPECT_EQ(copied->probe.get(), copy.child(0).GetComponent<Probe>());
    EXPECT_EQ(copied->points[0].get(), &copy.child(0).transform());
    EXPECT_EQ(copied->points[1].get(), &copy.transform());
    EXPECT_EQ(copied->outside.get(), &outside);  // outside the subtree: unchanged
    EXPECT_EQ(link.target.get(), &slot);           // the template keeps its own references
    EXPECT_EQ(gLog, (std::vector<std::string>{"slotProbe.Awake", "slotProbe.OnEnable"}));
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(tpl.activeInHierarchy());
}

TEST_F(SceneTest, InstantiatePlacesTheCopyBeforeItWakes) {
    struct PoseAtAwake : Component {
        eng::Vec3* seen = nullptr;
        void Awake() override { *seen = transform().position(); }
    };
    eng::Vec3 seen{};
    GameObject& tpl = scene.CreateTemplate("Item");
    // The pointer is copied along with the component, so the copy's Awake writes into this test's
    // variable. The template itself never wakes and leaves it alone.
    tpl.AddComponent<PoseAtAwake>().seen = &seen;
    GameObject& parent = scene.CreateObject("track");
    parent.transform().SetLocalPosition({0, 0, 10});
    // The position is in world space even with a parent: at world z 3 under a parent at z 10, the
    // local z is 3 - 10 = -7.
    GameObject& copy = scene.Instantiate(tpl, {1, 2, 3}, eng::Quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_NEAR(seen.z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().localPosition().z, -7.0f, 1e-5f);
}

TEST_F(SceneTest, LookupsByTypeNameAndAncestry) {
    GameObject& root = scene.CreateObject("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = a.CreateChild("b");
    b.SetTag("Item");
    Probe& p = b.AddComponent<Probe>();
    root.AddComponent<Idle>();
    EXPECT_EQ(root.FindChild("a"), &a);
    EXPECT_EQ(root.FindChild("b"), nullptr);  // direct children only
    EXPECT_EQ(root.FindDescendant("b"), &b);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), &p);
    // The Idle sits on root, two levels above b, so the search has to go past the direct parent.
    EXPECT_NE(b.GetComponentInParent<Idle>(), nullptr);
    EXPECT_EQ(scene.FindWithTag("Item"), &b);
    // Only a is switched off, yet the probe on b below it drops out of the plain search; passing
    // true brings inactive objects back in.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(true), &p);
}

TEST_F(SceneTest, WorldPoseFollowsParentsAndReparenting) {
    GameObject& parent = scene.CreateObject("p");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("c");
    child.transform().SetLocalPosition({0, 0, 1});
    const eng::Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, 12.0f, 1e-4f);  // +z turned 90 degrees about y points along +x, scaled by 2
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    // With true the world pose is kept, so the child's local values take over what the parent
    // gave: x 12 and scale 2. It also becomes a second root.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(child.transform().lossyScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(scene.rootCount(), 2u);
}

TEST_F(SceneTest, StartRunsOnceEvenAfterRepeatedToggling) {
    GameObject& go = scene.CreateObject("a");
    Probe& p = go.AddComponent<Probe>();
    // Toggles both the component and its object before the first frame; each enabling could queue
    // Start again, and only one may run.
    p.SetEnabled(false);
    p.SetEnabled(true);
    go.SetActive(false);
    go.SetActive(true);
    scene.Frame();
    // Counts one entry instead of comparing the whole log, which also holds an OnEnable and
    // OnDisable for the toggles.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "probe.Start"), 1);
}

// What a system that follows objects (physics) learns from the scene's list of changed transforms.
TEST_F(SceneTest, WatchedTransformsAreListedOnceWhenTheyOrAnAncestorChange) {
    using eng::Transform;
    std::vector<Transform*> changed;
    GameObject& root = scene.CreateObject("root");
    GameObject& a = root.CreateChild("a");
    GameObject& b = root.CreateChild("b");
    GameObject& unwatched = scene.CreateObject("unwatched");
    scene.TakeChangedTransforms(changed);  // creation itself is not watched
    EXPECT_TRUE(changed.empty());
    // From here on a and b can be listed. The root stays unwatched, so its own change below shows
    // up only through its children.
    a.transform().Watch();
    b.transform().Watch();

    unwatched.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({0, 1, 0});
    // The second of three changes to b, counting the root's scaling; b keeps the place of its
    // first one, ahead of a.
    b.transform().Rotate({0, 10, 0});
    root.transform().SetLocalScale({2, 2, 2});  // an ancestor: both children moved
    scene.TakeChangedTransforms(changed);
    EXPECT_EQ(changed, (std::vector<Transform*>{&b.transform(), &a.transform()}));  // first change first, once
    scene.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());  // taking starts the list anew

    a.SetLayer(a.layer());  // no change
    scene.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());
    // A new layer lists the transform although its position, rotation and scale stay as they were.
    a.SetLayer(7);
    b.transform().SetParent(nullptr);
    scene.TakeChangedTransforms(changed);
    EXPECT_EQ(changed, (std::vector<Transform*>{&a.transform(), &b.transform()}));

    // Watching is counted; an unwatched transform is not listed.
    a.transform().Watch();
    // The count for a goes 1, 2 with the second Watch, then 1 here, still watched, and 0 after the
    // next Unwatch.
    a.transform().Unwatch();
    EXPECT_TRUE(a.transform().watched());
    a.transform().Unwatch();
    EXPECT_FALSE(a.transform().watched());
    a.transform().SetLocalPosition({0, 0, 3});
    scene.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());
}

TEST_F(SceneTest, DestroyedTransformsLeaveTheListOfChangedTransforms) {
    using eng::Transform;
    std::vector<Transform*> changed;
    GameObject& kept = scene.CreateObject("kept");
    GameObject& doomed = scene.CreateObject("doomed");
    GameObject& doomedChild = doomed.CreateChild("child");
    for (GameObject* g : {&kept, &doomed, &doomedChild}) g->transform().Watch();
    // The list now starts with the two transforms about to be freed and ends with the kept one, so
    // their removal must leave later entries in place.
    doomed.transform().SetLocalPosition({1, 0, 0});  // lists doomed and its child
    kept.transform().SetLocalPosition({2, 0, 0});
    scene.Destroy(doomed);
    scene.Frame();  // freed at the end of the frame
    // The list hands out raw pointers, so an entry left behind by a freed object would dangle
    // here.
    scene.TakeChangedTransforms(changed);
    EXPECT_EQ(changed, (std::vector<Transform*>{&kept.transform()}));

    GameObject& again = scene.CreateObject("again");
    again.transform().Watch();
    again.transform().SetLocalPosition({3, 0, 0});
    kept.transform().SetLocalPosition({4, 0, 0});
    // Immediate destruction must clear the list too, without the end of a frame to do it; again
    // stands ahead of kept, as before.
    scene.DestroyImmediate(again);
    scene.TakeChangedTransforms(changed);
    EXPECT_EQ(changed, (std::vector<Transform*>{&kept.transform()}));
}

// A plain TEST with a scene of its own, because the fixture's scene would still be alive at the
// last checks. Without SetUp it has to clear the log itself.
TEST(SceneLifetime, DestroyingTheSceneDestroysEveryObject) {
    gLog.clear();
    // Declared outside the block so that it outlives the scene and can still be asked afterwards.
    Handle<GameObject> h;
    {
        Scene scene;
        GameObject& go = scene.CreateObject("a");
        go.AddComponent<Probe>();
        h = &go;
    }
    EXPECT_FALSE(h);
    EXPECT_EQ(gLog.back(), "probe.OnDestroy");
    EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace
