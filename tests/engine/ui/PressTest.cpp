// Which button a press reaches: overlaps, canvases, panel group flags, scale 0, tap rules, keys.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using PressTest = UiFixture;

TEST_F(PressTest, TheTopmostTouchTargetTakesThePress) {
    GameObject& back = MakeCanvas("back", 0);
    GameObject& front = MakeCanvas("front", 5);
    // The higher sort order is on top; a canvas made later with a lower order stays below.
    GameObject& lowLate = MakeCanvas("lowLate", -1);
    auto& under = MakeButton(back, "under", {270, 480}, {200, 200});
    auto& over = MakeButton(back, "over", {300, 480}, {200, 200});  // later sibling: on top
    auto& frontBtn = MakeButton(front, "front", {100, 100}, {100, 100});
    auto& behind = MakeButton(back, "behind", {100, 100}, {100, 100});
    auto& hidden = MakeButton(lowLate, "hidden", {500, 900}, {100, 100});
    auto& visibleLow = MakeButton(lowLate, "visibleLow", {30, 900}, {40, 40});

    Tap({180, 480});  // only "under" is there
    Tap({300, 480});  // both: the later sibling
    Tap({100, 100});  // the front canvas wins over a later sibling on the back one
    EXPECT_EQ(under.presses, 1);
    EXPECT_EQ(over.presses, 1);
    EXPECT_EQ(frontBtn.presses, 1);
    EXPECT_EQ(behind.presses, 0);

    // A child is above its parent; a press on the child's image goes to the child button.
    auto& child = MakeButton(*over.object, "child", {100, 100}, {20, 20});
    Tap(child.object->GetComponent<RectTransform>()->ScreenPosition());
    EXPECT_EQ(child.presses, 1);
    EXPECT_EQ(over.presses, 1);

    // Canvas order: the back canvas covers the lower one; a shown lower canvas still works where
    // nothing covers it. A hidden canvas takes nothing.
    MakeButton(back, "cover", {500, 900}, {100, 100});
    Tap({500, 900});
    EXPECT_EQ(hidden.presses, 0);
    Tap({30, 900});
    EXPECT_EQ(visibleLow.presses, 1);
    lowLate.GetComponent<Canvas>()->SetEnabled(false);
    Tap({30, 900});
    EXPECT_EQ(visibleLow.presses, 1);
}

TEST_F(PressTest, WhatCoversAButtonDecidesWhetherItIsReached) {
    GameObject& canvas = MakeCanvas("canvas");
    auto& button = MakeButton(canvas, "button", {270, 480}, {200, 100});
    const Vec2 at{270, 480};

    // A caption over the button takes no touches by default.
    Box(canvas, "caption", at, {300, 300}).AddComponent<Text>().SetText("PLAY");
    Tap(at);
    EXPECT_EQ(button.presses, 1);

    // A fully transparent image still takes touches, and stops the press; disabled, it does not.
    Image& glass = ImageBox(canvas, "glass", at, {50, 50});
    glass.SetColor(Rgba::Clear());
    Tap(at);
    EXPECT_EQ(button.presses, 1);
    glass.SetEnabled(false);
    Tap(at);
    EXPECT_EQ(button.presses, 2);

    // An invisible touch area draws nothing and stops the press the same way; switched off as a
    // target, the press reaches the button again.
    auto& zone = Box(canvas, "zone", at, {50, 50}).AddComponent<HitZone>();
    Tap(at);
    EXPECT_EQ(button.presses, 2);
    EXPECT_EQ(ui().Raycast(at), &zone);
    zone.SetRaycastTarget(false);
    Tap(at);
    EXPECT_EQ(button.presses, 3);
    UiMesh drawn;
    zone.BuildMesh({{0, 0}, {50, 50}}, drawn);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(PressTest, PanelGroupFlagsHoldThroughNestedGroups) {
    GameObject& canvas = MakeCanvas("canvas");
    auto& below = MakeButton(canvas, "below", {270, 480}, {300, 300});
    GameObject& outer = Box(canvas, "outer", {270, 480}, {400, 400});
    auto& outerGroup = outer.AddComponent<PanelGroup>();
    GameObject& inner = Box(outer, "inner", {200, 200}, {400, 400});
    auto& innerGroup = inner.AddComponent<PanelGroup>();
    auto& button = MakeButton(inner, "button", {200, 200}, {100, 100});
    const Vec2 at{270, 480};

    Tap(at);
    EXPECT_EQ(button.presses, 1);

    // Not interactable, at either level: the press is taken and does nothing (below gets nothing).
    outerGroup.SetInteractable(false);
    Tap(at);
    EXPECT_FALSE(button.button->IsPressable());
    outerGroup.SetInteractable(true);
    innerGroup.SetInteractable(false);
    Tap(at);
    EXPECT_EQ(button.presses, 1);
    EXPECT_EQ(below.presses, 0);

    // Not blocking input: the press passes through to what is below.
    innerGroup.SetInteractable(true);
    outerGroup.SetBlocksInput(false);
    Tap(at);
    EXPECT_EQ(button.presses, 1);
    EXPECT_EQ(below.presses, 1);

    // Opacity has nothing to do with presses: faded to nothing, the button still takes them.
    outerGroup.SetBlocksInput(true);
    outerGroup.SetAlpha(0.0f);
    innerGroup.SetAlpha(0.3f);
    Tap(at);
    EXPECT_EQ(button.presses, 2);

    // A disabled group component has no effect at all.
    outerGroup.SetInteractable(false);
    outerGroup.SetEnabled(false);
    Tap(at);
    EXPECT_EQ(button.presses, 3);

    // Opacities multiply down the tree (0.5 x 0.3 x the image's own 0.5).
    outerGroup.SetEnabled(true);
    outerGroup.SetAlpha(0.5f);
    button.object->GetComponent<Image>()->SetAlpha(0.5f);
    EXPECT_NEAR(ui::GroupStateOf(*button.object).alpha, 0.15f, 1e-6f);
    below.object->SetActive(false);
    UiDrawList list;
    ui().BuildDrawList(list);
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].color.a, 19);  // 255 x 0.075, rounded
}

TEST_F(PressTest, AButtonScaledToNothingTakesNoPress) {
    GameObject& canvas = MakeCanvas("canvas");
    auto& below = MakeButton(canvas, "below", {270, 480}, {300, 300});
    auto& close = MakeButton(canvas, "close", {270, 480}, {100, 100});
    close.button->SetShortcut(ButtonShortcut::Cancel);
    const Vec2 at{270, 480};

    close.object->transform().SetLocalScale({0, 0, 0});
    Tap(at);
    PressKey(Key::Escape);
    EXPECT_EQ(close.presses, 0);
    EXPECT_FALSE(close.button->Press());
    EXPECT_EQ(below.presses, 1);  // the shrunken button is not in the way

    // Only one axis at 0 is enough; a parent at 0 takes its children with it.
    close.object->transform().SetLocalScale({1, 0, 1});
    Tap(at);
    EXPECT_EQ(close.presses, 0);
    close.object->transform().SetLocalScale({1, 1, 1});
    auto& nested = MakeButton(*close.object, "nested", {10, 10}, {20, 20});
    close.object->transform().SetLocalScale({0, 0, 0});
    EXPECT_FALSE(nested.button->IsPressable());

    // Grown in, it takes presses, from the pointer and from the key.
    close.object->transform().SetLocalScale({0.05f, 0.05f, 1});
    Tap(at);
    PressKey(Key::Escape);
    EXPECT_EQ(close.presses, 2);
    EXPECT_EQ(below.presses, 2);  // the 5-pixel button under the finger took the tap
}

TEST_F(PressTest, ATapMustBeginAndEndOnTheSameButton) {
    GameObject& canvas = MakeCanvas("canvas");
    auto& a = MakeButton(canvas, "a", {100, 100}, {100, 100});
    auto& b = MakeButton(canvas, "b", {400, 100}, {100, 100});

    // Down on a, up on b: nothing. Down on a, drag over b and back, up on a: a.
    Input::SetPointer(true, {100, 100});
    Frame();
    Input::SetPointer(true, {400, 100});
    Frame();
    Input::SetPointer(false, {400, 100});
    Frame();
    EXPECT_EQ(a.presses + b.presses, 0);
    Input::SetPointer(true, {100, 100});
    Frame();
    Input::SetPointer(true, {400, 100});
    Frame();
    Input::SetPointer(true, {110, 90});
    Frame();
    Input::SetPointer(false, {110, 90});
    Frame();
    EXPECT_EQ(a.presses, 1);

    // Down and up between two frames still counts as a tap.
    Input::SetPointer(true, {400, 100});
    Input::SetPointer(false, {400, 100});
    Frame();
    EXPECT_EQ(b.presses, 1);

    // Held, the button's image is tinted; released, the tint goes.
    Input::SetPointer(true, {400, 100});
    Frame();
    EXPECT_NE(b.object->GetComponent<Image>()->stateTint(), Rgba::White());
    Input::SetPointer(false, {0, 0});
    Frame();
    EXPECT_EQ(b.object->GetComponent<Image>()->stateTint(), Rgba::White());
    EXPECT_EQ(b.presses, 1);

    // Deactivated between down and up: no press.
    Input::SetPointer(true, {400, 100});
    Frame();
    b.object->SetActive(false);
    Input::SetPointer(false, {400, 100});
    Frame();
    EXPECT_EQ(b.presses, 1);
}

TEST_F(PressTest, AListenerMayDestroyTheInterfaceItWasPressedIn) {
    GameObject& canvas = MakeCanvas("canvas");
    auto& button = MakeButton(canvas, "button", {270, 480}, {100, 100});
    button.button->OnPress.Subscribe(*button.button, [&] { scene.DestroyImmediate(canvas); });
    Tap({270, 480});
    EXPECT_EQ(button.presses, 1);
    Tap({270, 480});
    EXPECT_EQ(ui().ShownCanvases().size(), 0u);
}

TEST_F(PressTest, KeyboardShortcutsPressTheTopmostVisibleButtonOfTheirRole) {
    GameObject& menu = MakeCanvas("menu", 0);
    GameObject& popups = MakeCanvas("popups", 10);
    auto& start = MakeButton(menu, "start", {270, 200}, {200, 100});
    start.button->SetShortcut(ButtonShortcut::Submit);
    GameObject& popup = Box(popups, "popup", {270, 480}, {400, 400});
    auto& popupGroup = popup.AddComponent<PanelGroup>();
    auto& close = MakeButton(popup, "close", {350, 350}, {50, 50});
    close.button->SetShortcut(ButtonShortcut::Cancel);
    auto& ok = MakeButton(popup, "ok", {200, 50}, {100, 50});
    ok.button->SetShortcut(ButtonShortcut::Submit);

    // The pop-up is open: Enter presses its button (topmost), Escape its close button.
    PressKey(Key::Enter);
    PressKey(Key::Escape);
    EXPECT_EQ(ok.presses, 1);
    EXPECT_EQ(close.presses, 1);
    EXPECT_EQ(start.presses, 0);

    // Faded out, not interactable, or not blocking input: the pop-up's buttons are out of reach
    // and Enter (or Space) goes to the menu's button; Escape finds nothing and is left unused.
    struct Closed {
        const char* what;
        float alpha;
        bool interactable, blocks;
    };
    for (const Closed& c : {Closed{"faded", 0.0f, true, true}, Closed{"not interactable", 1.0f, false, true},
                            Closed{"not blocking", 1.0f, true, false}}) {
        SCOPED_TRACE(c.what);
        popupGroup.SetAlpha(c.alpha);
        popupGroup.SetInteractable(c.interactable);
        popupGroup.SetBlocksInput(c.blocks);
        const int before = start.presses;
        PressKey(Key::Space);
        Input::SetKey(Key::Escape, true);
        Frame();
        EXPECT_FALSE(ui().escapeUsedThisFrame());
        Input::SetKey(Key::Escape, false);
        Frame();
        EXPECT_EQ(start.presses, before + 1);
        EXPECT_EQ(close.presses, 1);
    }
    // Holding Enter presses once, not every frame.
    popupGroup.SetAlpha(1.0f);
    popupGroup.SetInteractable(true);
    popupGroup.SetBlocksInput(true);
    Input::SetKey(Key::Enter, true);
    for (int i = 0; i < 5; ++i) Frame();
    Input::SetKey(Key::Enter, false);
    Frame();
    EXPECT_EQ(ok.presses, 2);
}

}  // namespace
}  // namespace uitest
