// World poses of deep trees that change many times a frame (the hand rig's bones), and what the
// systems that follow objects learn of them: a marking walk that stops at subtrees already marked
// must never leave a stale world pose, a version that does not move, or a watched transform unlisted.
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace {

using eng::GameObject;
using eng::Mat4;
using eng::Quat;
using eng::Scene;
using eng::Transform;
using eng::Vec3;

// The world matrix as the product of every local translate * rotate * scale from the root down.
Mat4 Composed(const Transform& t) {
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? Composed(*t.parent()) * local : local;
}

class TransformTest : public ::testing::Test {
protected:
    // An arm: shoulder > elbow > wrist > two fingers of two joints each.
    void SetUp() override {
        GameObject* g = &scene.CreateObject("shoulder");
        chain.push_back(&g->transform());
        for (const char* name : {"elbow", "wrist"}) {
            g = &g->CreateChild(name);
            chain.push_back(&g->transform());
        }
        for (const char* name : {"index", "thumb"}) {
            GameObject& first = g->CreateChild(name);
            fingers.push_back(&first.transform());
            fingers.push_back(&first.CreateChild("tip").transform());
        }
    }
    std::vector<Transform*> All() const {
        std::vector<Transform*> all = chain;
        all.insert(all.end(), fingers.begin(), fingers.end());
        return all;
    }
    Scene scene;
    std::vector<Transform*> chain;
    std::vector<Transform*> fingers;
};

// Any order of sets and reads, at any depth: every world pose read equals the product of the
// locals, to the last bit (the cached matrix is built without the products, with the same values).
TEST_F(TransformTest, WorldPosesStayExactUnderRandomSetsAndReads) {
    eng::Random rnd(7);
    const std::vector<Transform*> all = All();
    for (int step = 0; step < 2000; ++step) {
        Transform& t = *all[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(all.size())))];
        switch (rnd.Range(0, 5)) {
            case 0: t.SetLocalPosition({rnd.Range(-2.0f, 2.0f), rnd.Range(-2.0f, 2.0f), rnd.Range(-2.0f, 2.0f)}); break;
            case 1: t.SetLocalEulerAngles({rnd.Range(-180.0f, 180.0f), rnd.Range(-180.0f, 180.0f), 0.0f}); break;
            case 2: t.SetLocalScale({rnd.Range(0.5f, 2.0f), 1.0f, rnd.Range(0.5f, 2.0f)}); break;
            case 3: t.SetRotation(eng::EulerDegrees({0.0f, rnd.Range(-90.0f, 90.0f), 0.0f})); break;
            default: {
                const Mat4 expected = Composed(t);
                ASSERT_EQ(t.localToWorldMatrix(), expected) << "step " << step;
                break;
            }
        }
    }
    for (const Transform* t : all) EXPECT_EQ(t->localToWorldMatrix(), Composed(*t));
}

// A version read while the pose was stale still moves when an ancestor moves again before anyone
// reads the pose; and one read of a clean pose moves at the next change above it.
TEST_F(TransformTest, VersionsMoveWheneverTheWorldPoseMayHaveChangedSinceTheyWereRead) {
    Transform& tip = *fingers[1];
    Transform& shoulder = *chain[0];
    (void)tip.position();
    shoulder.SetLocalPosition({1, 0, 0});
    chain[1]->SetLocalEulerAngles({0, 30, 0});  // the subtree below is marked already
    const unsigned long long stale = tip.version();
    shoulder.SetLocalPosition({2, 0, 0});
    chain[1]->SetLocalEulerAngles({0, 40, 0});
    EXPECT_NE(tip.version(), stale) << "read while stale, then an ancestor moved";
    const unsigned long long read = tip.version();
    EXPECT_EQ(tip.version(), read) << "nothing moved since";
    (void)tip.position();
    chain[2]->SetLocalPosition({0, 0, 1});
    EXPECT_NE(tip.version(), read);
    EXPECT_EQ(tip.localToWorldMatrix(), Composed(tip));
}

// A watched transform deep in a stale subtree is listed again at every move above it after the
// list was taken, also after its subtree was moved under another parent.
TEST_F(TransformTest, WatchedTransformsBelowStaleSubtreesAreListedAtEveryMove) {
    std::vector<Transform*> changed;
    Transform& tip = *fingers[3];
    tip.Watch();
    for (int i = 0; i < 3; ++i) {
        chain[0]->SetLocalPosition({static_cast<float>(i), 0, 0});
        chain[1]->SetLocalEulerAngles({0, 10.0f * static_cast<float>(i), 0});
        scene.TakeChangedTransforms(changed);
        EXPECT_EQ(changed, std::vector<Transform*>{&tip}) << "move " << i;
    }
    GameObject& other = scene.CreateObject("other");
    other.transform().SetLocalPosition({5, 0, 0});
    fingers[2]->SetParent(&other.transform());  // the thumb and its watched tip
    scene.TakeChangedTransforms(changed);
    for (int i = 0; i < 2; ++i) {
        other.transform().SetLocalPosition({6.0f + static_cast<float>(i), 0, 0});
        scene.TakeChangedTransforms(changed);
        EXPECT_EQ(changed, std::vector<Transform*>{&tip}) << "under its new parent, move " << i;
    }
    chain[0]->SetLocalPosition({9, 0, 0});
    scene.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty()) << "its old arm no longer carries it";
    tip.Unwatch();
    other.transform().SetLocalPosition({8, 0, 0});
    scene.TakeChangedTransforms(changed);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(tip.localToWorldMatrix(), Composed(tip));
}

// World-space sets under parents that alternate and move between the sets (physics writing back
// items under different shelves): every local pose is the one the parent's inverse gives now.
TEST_F(TransformTest, WorldSetsFollowTheParentAsItIsNow) {
    GameObject& other = scene.CreateObject("other");
    other.transform().SetLocalEulerAngles({0, 45, 0});
    Transform& a = chain[1]->gameObject().CreateChild("a").transform();
    Transform& b = other.CreateChild("b").transform();
    eng::Random rnd(3);
    for (int step = 0; step < 200; ++step) {
        if (step % 7 == 3) chain[0]->SetLocalPosition({rnd.Range(-1.0f, 1.0f), 0, 0});
        Transform& t = step % 2 ? a : b;
        const Vec3 world(rnd.Range(-3.0f, 3.0f), rnd.Range(0.0f, 2.0f), rnd.Range(0.0f, 9.0f));
        t.SetPositionAndRotation(world, Quat(1, 0, 0, 0));
        ASSERT_EQ(t.localPosition(), Vec3(glm::inverse(t.parent()->localToWorldMatrix()) * eng::Vec4(world, 1.0f)))
            << "step " << step;
        t.SetPosition(world + Vec3(0, 1, 0));
        ASSERT_EQ(t.localPosition(),
                  Vec3(glm::inverse(t.parent()->localToWorldMatrix()) * eng::Vec4(world + Vec3(0, 1, 0), 1.0f)));
    }
}

}  // namespace
