/*
 * Checks that a Bezier path component turns its object-space curve into world-space points and
 * tangents. Each test builds its own scene, attaches a curve to an object and compares results
 * with hand-worked coordinates, covering parent transforms, non-uniform scale and template copies.
 */
#include "engine/path/BezierPath.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

using eng::BezierAnchor;
using eng::BezierCurve;
using eng::BezierPath;
using eng::GameObject;
using eng::Scene;
using eng::Vec3;

// The tolerance applies per component, and a failed one does not stop the other two or the calling
// test.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A shelf-like rise: 4 units along +z, climbing 1 unit, with a bend from the outgoing handle.
BezierCurve Rise() {
    return BezierCurve({BezierAnchor(Vec3(0, 0, 0), Vec3(0), Vec3(0, 0, 2)), BezierAnchor(Vec3(0, 1, 4))});
}

TEST(BezierPath, PointsFollowTheObjectsTransformAndItsParents) {
    Scene scene;
    GameObject& stand = scene.CreateObject("stand");
    stand.transform().SetLocalPosition(Vec3(0, 0, 10));
    GameObject& curveObject = stand.CreateChild("curve");
    curveObject.transform().SetLocalPosition(Vec3(1, 0.5f, 0));
    auto& path = curveObject.AddComponent<BezierPath>(Rise());

    ExpectNear(path.PointAt(0.0f), Vec3(1, 0.5f, 10));
    ExpectNear(path.PointAt(1.0f), Vec3(1, 1.5f, 14));
    // Adding the summed offsets is enough only while neither object is rotated or scaled.
    ExpectNear(path.PointAt(0.5f), path.LocalPointAt(0.5f) + Vec3(1, 0.5f, 10));
    ExpectNear(path.AnchorWorldPosition(1), Vec3(1, 1.5f, 14));

    // Turning the stand a quarter turn about y swings the path from +z onto +x; read at call time.
    stand.transform().SetLocalRotation(eng::EulerDegrees(Vec3(0, 90, 0)));
    // The end sits at (1, 1.5, 4) relative to the stand; the turn makes that (4, 1.5, -1), and the
    // stand's z of 10 gives (4, 1.5, 9).
    ExpectNear(path.PointAt(1.0f), Vec3(0, 1.5f, 9) + Vec3(4, 0, 0));
    ExpectNear(path.TangentAt(0.0f), Vec3(1, 0, 0));
}

TEST(BezierPath, TangentBendsWithANonUniformScale) {
    Scene scene;
    GameObject& go = scene.CreateObject("profile");
    go.transform().SetLocalScale(Vec3(1, 3, 1));
    auto& path = go.AddComponent<BezierPath>(
        BezierCurve({BezierAnchor(Vec3(0, 0, 0)), BezierAnchor(Vec3(0, 1, 1))}));
    ExpectNear(path.PointAt(1.0f), Vec3(0, 3, 1));
    // Scale tilts the direction (0, 1, 1) to (0, 3, 1); rotation alone would miss this. The result
    // must still have unit length.
    ExpectNear(path.TangentAt(0.5f), glm::normalize(Vec3(0, 3, 1)));
}

TEST(BezierPath, InstantiatedCopyCarriesItsOwnCurve) {
    Scene scene;
    GameObject& prefab = scene.CreateTemplate("stand");
    prefab.CreateChild("curve").AddComponent<BezierPath>(Rise());

    GameObject& copy = scene.Instantiate(prefab, Vec3(0, 0, 20), eng::Quat(1, 0, 0, 0));
    auto* path = copy.FindChild("curve")->GetComponent<BezierPath>();
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(path, nullptr);
    ExpectNear(path->PointAt(1.0f), Vec3(0, 1, 24));

    // Editing the copy's curve re-measures it and leaves the template's alone.
    path->curve().SetAnchor(1, BezierAnchor(Vec3(0, 0, 8)));
    ExpectNear(path->PointAt(1.0f), Vec3(0, 0, 28));
    const auto* original = prefab.FindChild("curve")->GetComponent<BezierPath>();
    // Read from the curve itself, so the expected point is in object space.
    ExpectNear(original->curve().PointAt(1.0f), Vec3(0, 1, 4));
}

}  // namespace
