/*
 * Checks the camera's conversions between pixels, world points and rays, its frustum test and the
 * choice of main camera, mostly against values worked out from plain trigonometry. The screen size
 * is static state that the camera reads, so the fixture sets 540 by 960 before a test and puts the
 * defaults back afterwards. Each test gets a fresh scene, which its cameras are created in. Screen
 * points carry pixels in x and y, counted from the bottom left, and the distance along the view
 * axis in z.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Camera;
using eng::Screen;
using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    Camera& MakeCamera(const Vec3& pos, const Vec3& euler) {
        eng::GameObject& go = scene.CreateObject("cam");
        go.transform().SetPosition(pos);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
    eng::Scene scene;
};

TEST_F(CameraTest, ScreenCentreAndCornersAtADepth) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.SetFieldOfView(60.0f);
    const float d = 8.0f;
    ExpectNear(cam.ScreenToWorldPoint({270, 480, d}), {0, 0, d});
    // Top-right pixel corner: +x is on the right, +y at the top (y counts up from the bottom edge).
    const float halfH = d * std::tan(30.0f * eng::kDeg2Rad);
    // 30 degrees is half the vertical field of view, and the width follows from the aspect: 8 *
    // tan(30°) is about 4.62 up, and 4.62 * 0.5625 about 2.60 across.
    const float halfW = halfH * 540.0f / 960.0f;
    ExpectNear(cam.ScreenToWorldPoint({540, 960, d}), {halfW, halfH, d});
    ExpectNear(cam.ScreenToWorldPoint({0, 0, d}), {-halfW, -halfH, d});
}

TEST_F(CameraTest, OrthographicScreenToWorldIgnoresDepthForTheExtent) {
    Camera& cam = MakeCamera({1, 2, 3}, {0, 0, 0});
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(4.0f);
    // The size is half the view's height, so the corner lies 4 up and 4 * 0.5625 = 2.25 right of
    // the camera at either depth. Only z changes: 3 + 10 = 13, then 3 + 2 = 5.
    ExpectNear(cam.ScreenToWorldPoint({540, 960, 10}), {1 + 4.0f * 540.0f / 960.0f, 2 + 4, 13});
    ExpectNear(cam.ScreenToWorldPoint({540, 960, 2}), {1 + 4.0f * 540.0f / 960.0f, 2 + 4, 5});
}

TEST_F(CameraTest, RoundTripsThroughScreenSpaceForTurnedCameras) {
    struct Case {
        Vec3 pos, euler;
        bool ortho;
    };
    const Case cases[] = {{{0, 1.3f, -4}, {10, 25, 0}, false},
                          {{5, -2, 7}, {-30, 200, 15}, false},
                          {{0, 0, 0}, {90, 0, 0}, true},
                          {{-3, 4, 1}, {0, -75, 40}, true}};
    for (const Case& c : cases) {
        Camera& cam = MakeCamera(c.pos, c.euler);
        cam.SetOrthographic(c.ortho);
        for (const Vec3 s : {Vec3(10, 20, 3), Vec3(270, 480, 8), Vec3(530, 900, 50), Vec3(100, 700, 0.5f)}) {
            const Vec3 w = cam.ScreenToWorldPoint(s);
            // The tolerance is in pixels here, coarser than the default because float error grows
            // when scaled up to hundreds of pixels.
            ExpectNear(cam.WorldToScreenPoint(w), s, 2e-2f);
            // The same point through the matrices the GPU gets.
            const eng::Vec4 clip = cam.viewProjectionMatrix() * eng::Vec4(w, 1.0f);
            // The divide gives the perspective cases their foreshortening; an orthographic
            // projection leaves w at 1.
            const eng::Vec3 ndc = Vec3(clip) / clip.w;
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 540.0f, s.x, 2e-2f);
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 960.0f, s.y, 2e-2f);
        }
    }
}

TEST_F(CameraTest, ViewportRectMapsPixelsOfItsPartOfTheScreen) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(cam.pixelRect(), (eng::PixelRect{270, 0, 270, 960}));
    EXPECT_FLOAT_EQ(cam.aspect(), 270.0f / 960.0f);
    // The right half starts at pixel 270 and is 270 wide, so its centre is 270 + 135 = 405.
    ExpectNear(cam.ScreenToWorldPoint({405, 480, 5}), {0, 0, 5});
}

TEST_F(CameraTest, ScreenSizeDrivesTheAspect) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Resized after the camera exists, so an aspect cached at creation would fail here.
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(cam.aspect(), 1280.0f / 720.0f);
    ExpectNear(cam.ScreenToWorldPoint({640, 360, 2}), {0, 0, 2});
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughItsWorldPoint) {
    Camera& cam = MakeCamera({2, 3, -5}, {15, -20, 0});
    const eng::Ray r = cam.ScreenPointToRay({100, 800});
    const Vec3 p = cam.ScreenToWorldPoint({100, 800, 6});
    // Depth 6 runs along the view axis, not along the slanted ray, so the distance comes from
    // projecting onto the direction. This needs a direction of unit length.
    const float t = glm::dot(p - r.origin, r.direction);
    ExpectNear(r.GetPoint(t), p);
}

TEST_F(CameraTest, ViewTestAgainstTheFrustum) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.SetClipPlanes(0.3f, 100.0f);
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    };
    // About 3.25 at depth 10, counting on a default field of view of 60 degrees. A centre 0.5
    // further out is some 0.48 from the slanted side plane: radius 0.2 misses it, radius 1 reaches
    // in.
    const float edgeX = 10.0f * std::tan(30.0f * eng::kDeg2Rad) * 540.0f / 960.0f;
    const Case cases[] = {
        {{0, 0, 10}, 0.1f, true},            // straight ahead
        {{0, 0, -10}, 1.0f, false},          // behind
        {{0, 0, 150}, 1.0f, false},          // beyond the far plane
        {{0, 0, 0.1f}, 0.1f, false},         // before the near plane
        {{edgeX + 0.5f, 0, 10}, 0.2f, false},  // just off the right edge
        {{edgeX + 0.5f, 0, 10}, 1.0f, true},   // overlapping the right edge
        {{0, 20, 10}, 1.0f, false},          // far above
    };
    for (const Case& c : cases) EXPECT_EQ(cam.IsVisible(c.centre, c.radius), c.visible) << c.centre.x << "," << c.centre.z;
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &a);
    Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The tag outranks creation order; disabling the tagged camera then hands the role back to the
    // untagged one.
    b.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &a);
}

}  // namespace
