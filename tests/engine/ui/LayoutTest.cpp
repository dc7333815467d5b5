// Where elements land on screen: anchors, pivot, position, size, scale, rotation, canvas scaling.
#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using LayoutTest = UiFixture;

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 min, max;  // expected on the 540x960 screen
    };
    const Case cases[] = {
        {"centred on a point of the corner", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 40}, {75, 180}, {125, 220}},
        {"hung from the top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {430, 900}, {530, 950}},
        {"centre of the screen, pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {20, 10}, {270, 480}, {290, 490}},
        {"stretched across, fixed height", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 100}, {20, 430}, {520, 530}},
        {"stretched both ways with a pivot off centre", {0, 0}, {1, 1}, {0, 1}, {10, -20}, {-20, -40}, {10, 20}, {530, 940}},
    };
    GameObject& canvas = MakeCanvas("canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& go = canvas.CreateChild(c.what);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.ScreenBounds(), c.min, c.max);
        EXPECT_NEAR(rt.rect().width(), c.max.x - c.min.x, 1e-3f);
        const Vec2 pivotAt = c.min + (c.max - c.min) * c.pivot;
        EXPECT_NEAR(rt.ScreenPosition().x, pivotAt.x, 1e-3f);
        EXPECT_NEAR(rt.ScreenPosition().y, pivotAt.y, 1e-3f);
    }
}

TEST_F(LayoutTest, StretchInsetsAndNestedElementsFollowTheirParent) {
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& panel = canvas.CreateChild("panel");
    auto& prt = panel.AddComponent<RectTransform>();
    prt.SetPivot({0.2f, 0.7f});  // the insets hold whatever the pivot
    prt.Stretch({10, 20}, {30, 40});
    ExpectRect(prt.ScreenBounds(), {10, 20}, {510, 920});

    // A child at the parent's bottom-right corner, and a plain object (no RectTransform) that fills
    // its parent.
    GameObject& corner = Box(panel, "corner", {0, 0}, {10, 10});
    auto& crt = *corner.GetComponent<RectTransform>();
    crt.SetAnchors({1, 0}, {1, 0});
    crt.SetPivot({0, 0});
    ExpectRect(crt.ScreenBounds(), {510, 20}, {520, 30});
    GameObject& plain = panel.CreateChild("plain");
    ExpectRect(Box(plain, "inner", {0, 0}, {2, 2}).GetComponent<RectTransform>()->ScreenBounds(), {9, 19}, {11, 21});

    // Moving the parent moves the children; the Transform's own position plays no part.
    prt.Stretch({0, 0}, {40, 60});
    corner.transform().SetLocalPosition({1000, 1000, 0});
    ExpectRect(crt.ScreenBounds(), {500, 0}, {510, 10});
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivot) {
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& parent = Box(canvas, "parent", {270, 480}, {100, 50});
    auto& rt = *parent.GetComponent<RectTransform>();

    parent.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(rt.ScreenBounds(), {245, 430}, {295, 530});
    parent.transform().SetLocalEulerAngles({0, 0, 0});
    parent.transform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(rt.ScreenBounds(), {170, 467.5f}, {370, 492.5f});
    EXPECT_NEAR(rt.ScreenPosition().x, 270.0f, 1e-3f);

    // A child 10 units right of the parent's pivot is 20 pixels right on screen.
    GameObject& child = Box(parent, "child", {0, 0}, {4, 4});
    auto& crt = *child.GetComponent<RectTransform>();
    crt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    crt.SetAnchoredPosition({10, 0});
    EXPECT_NEAR(crt.ScreenPosition().x, 290.0f, 1e-3f);
    EXPECT_TRUE(crt.ContainsScreenPoint({290.0f, 480.0f}));

    parent.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(crt.ContainsScreenPoint({270.0f, 480.0f}));
    EXPECT_FALSE(ui::FrameOf(child)->Visible());
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match;
        bool expand;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0.5f, false, 0.5f},     // same shape: every match agrees
        {1080, 1080, 0.0f, false, 1.0f},   // match width: the canvas is 1080 wide
        {1080, 1080, 1.0f, false, 0.5625f},
        {1080, 1080, 0.5f, false, 0.75f},  // geometric mean
        // Expanding: the whole 1080x1920 reference stays on screen, the canvas grows along the
        // longer side (a landscape window: 3413 units wide; a tall phone: 2340 units high).
        {540, 960, 0.5f, true, 0.5f},
        {1280, 720, 0.5f, true, 0.375f},
        {1080, 2340, 0.5f, true, 1.0f},
        {390, 844, 0.5f, true, 390.0f / 1080.0f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        GameObject& go = scene.CreateObject("canvas");
        auto& canvas = go.AddComponent<Canvas>();
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetExpands(c.expand);
        if (c.expand) {
            EXPECT_GE(canvas.size().x, 1080.0f - 1e-2f) << c.w << "x" << c.h;
            EXPECT_GE(canvas.size().y, 1920.0f - 1e-2f) << c.w << "x" << c.h;
        }
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas.size().x * c.scale, static_cast<float>(c.w), 1e-2f);
        // An element hung from the top-right corner stays in the corner whatever the screen.
        GameObject& corner = go.CreateChild("corner");
        corner.AddComponent<RectTransform>().Place({1, 1}, {1, 1}, {0, 0}, {100, 100});
        const Rect r = corner.GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_NEAR(r.max.x, static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(r.max.y, static_cast<float>(c.h), 1e-2f);
        EXPECT_NEAR(r.width(), 100.0f * c.scale, 1e-2f);
        scene.DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace uitest
