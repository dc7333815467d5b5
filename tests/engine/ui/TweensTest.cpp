// Interface values driven by tweens over frames.
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using TweensTest = UiFixture;


// Four tweens of different lengths run at once on one object, each changing only its own value;
// the checks after 9 and 18 frames rely on a frame step of 1/60 s.
TEST_F(TweensTest, FadesFillsAndSlidesReachTheirTargetsInTime) {
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& popup = Box(canvas, "popup", {270, 480}, {200, 200});
    auto& group = popup.AddComponent<PanelGroup>();
    group.SetAlpha(0.0f);
    Image& timer = popup.AddComponent<Image>();
    timer.SetFilled(FillMethod::Radial360, FillOrigin::Top, 0.0f);
    timer.SetColor(Rgba(1, 0, 0, 1));
    auto& rect = *popup.GetComponent<RectTransform>();

    bool faded = false;
    tween::Fade(group, 1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([&] { faded = true; });
    const Tween fill = tween::FillAmount(timer, 1.0f, 4.0f).SetEase(Ease::Linear);
    tween::AnchorPosX(rect, 600.0f, 0.3f).SetEase(Ease::OutCubic);
    // The cast selects the fade for a Graphic, which moves the alpha of the image's colour and
    // leaves the group's alpha to the first fade.
    tween::Fade(static_cast<Graphic&>(timer), 0.5f, 0.3f).SetEase(Ease::Linear);
    rect.SetAnchoredPosition({270, 123});  // y is not the slide's business

    // 9 frames are 0.15 s, half of the 0.3 s fade, so linear easing gives 0.5.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    EXPECT_FALSE(faded);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 600.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 123.0f);
    EXPECT_EQ(timer.color(), Rgba(1, 0, 0, 0.5f));
    // Only 0.3 s of the 4 s fill has passed (0.075), so this tween is still running when its image
    // is destroyed.
    EXPECT_NEAR(timer.fillAmount(), 0.3f / 4.0f, 1e-4f);

    // Destroying the image ends its fill tween quietly.
    scene.DestroyImmediate(timer);
    Frame();
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(TweensTest, SizeAndColourTweensAndKillingAGroupsFade) {
    GameObject& canvas = MakeCanvas("canvas");
    GameObject& bar = Box(canvas, "bar", {100, 100}, {0, 60});
    auto& rect = *bar.GetComponent<RectTransform>();
    Image& back = bar.AddComponent<Image>();
    auto& group = bar.AddComponent<PanelGroup>();
    tween::SizeDelta(rect, {2600, 60}, 0.5f);
    tween::Color(back, Rgba(0, 1, 0, 1), 0.1f);
    tween::Fade(group, 0.0f, 1.0f);
    // 30 frames are 0.5 s: the size and colour tweens have ended, while the 1 s fade is still
    // under way and can be killed.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(rect.sizeDelta(), Vec2(2600, 60));
    EXPECT_EQ(back.color(), Rgba(0, 1, 0, 1));
    const float alpha = group.alpha();
    EXPECT_EQ(tween::KillTweensOf(group), 1);
    Frame();
    // Killing keeps the value reached, with no jump to the target 0 or back to the start.
    EXPECT_EQ(group.alpha(), alpha);
}

}  // namespace
}  // namespace uitest
