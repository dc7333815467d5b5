// The effects controller's floating prices and bursts, the aspect table of the camera's field of
// view and the flicker of a tired sign, in small scenes driven frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FovByAspect.h"
#include "game/feedback/TextureGlitch.h"

namespace {

// Calls the effects in a real scene, runs frames and reads back what would be seen: text, colour,
// position, field of view and texture. SetUp puts an EffectManager with a pool of two texts beside
// a camera; the tests reach them through fx and camera, which point into scene and are valid only
// while it lives. Time moves on only when a frame is run, so delays are written as frame counts at
// 60 a second, 18 for 0.3 s. The screen size is shared beyond the scene, so TearDown puts the
// default back for later tests.
class EffectsTest : public ::testing::Test {
protected:
    std::unique_ptr<eng::Scene> scene;
    game::EffectManager* fx = nullptr;
    eng::Camera* camera = nullptr;

    void SetUp() override {
        eng::Time::Reset();
        eng::Screen::SetSize(540, 960);
        scene = std::make_unique<eng::Scene>();
        eng::GameObject& cam = scene->CreateObject("MainCamera");
        cam.transform().SetPosition({0.0f, 1.5f, 40.0f});  // far down the track
        camera = &cam.AddComponent<eng::Camera>();
        eng::GameObject& go = scene->CreateObject("EffectManager");
        // The object sleeps until its camera, pool and burst template are set, so the component
        // does not wake with empty fields.
        go.SetActive(false);
        fx = &go.AddComponent<game::EffectManager>();
        fx->cameraMain = camera;
        // Two texts let a test fill the pool with two calls and see what a third one does.
        for (int i = 0; i < 2; ++i) {
            eng::GameObject& t = go.CreateChild("DropText");
            t.AddComponent<eng::TextMesh>();
            t.SetActive(false);
            fx->dropTextArray.emplace_back(&t);
        }
        fx->goFxBoom = &scene->CreateTemplate("FxBoom");
        go.SetActive(true);
    }
    void TearDown() override {
        scene.reset();
        eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame();
    }
    eng::GameObject& Text(int i) { return *fx->dropTextArray[static_cast<std::size_t>(i)].get(); }
    eng::Rgba Colour(int i) { return Text(i).GetComponent<eng::TextMesh>()->material()->GetColor("_Color"); }
};

TEST_F(EffectsTest, PriceFloatsUpFacingTheCameraFadesAndReturnsToThePool) {
    const eng::Rgba red{1.0f, 0.2f, 0.2f, 1.0f};
    fx->DoDropMoney("150$", {1.0f, 0.05f, 44.0f}, red);
    eng::GameObject& t = Text(0);
    ASSERT_TRUE(t.activeSelf());
    EXPECT_EQ(t.GetComponent<eng::TextMesh>()->text(), "150$");
    // Asked for at x 1.0, the price is expected at x 0.5: it does not simply appear at the point
    // given.
    EXPECT_NEAR(t.transform().position().x, 0.5f, 1e-5f);
    // Read head-on: the text's +z points away from the camera.
    const eng::Vec3 away = glm::normalize(t.transform().position() - camera->transform().position());
    // A dot product above 0.999 allows the text to be turned by at most about 2.5 degrees.
    EXPECT_GT(glm::dot(t.transform().forward(), away), 0.999f);

    Frames(18);  // 0.3 s: risen to its height, fully opaque
    const float y = t.transform().position().y;
    EXPECT_GE(y, 0.5f - 1e-4f);
    EXPECT_LE(y, 1.5f + 1e-4f);
    EXPECT_NEAR(Colour(0).a, 1.0f, 1e-4f);
    EXPECT_NEAR(Colour(0).r, 1.0f, 1e-4f);
    // 27 frames in all, 0.45 s: nearly transparent but still in use. The ten after them make 37,
    // about 0.62 s, just past the life of 0.6 s.
    Frames(9);
    EXPECT_LT(Colour(0).a, 0.3f) << "fading out";
    Frames(10);
    EXPECT_FALSE(t.activeSelf()) << "back in the pool after 0.6 s";
}

TEST_F(EffectsTest, FullPoolShowsNothingAndAReusedTextStartsOpaque) {
    fx->DoDropMoney("1$", {0, 0, 40}, eng::Rgba::White());
    fx->DoDropMoney("2$", {0, 0, 40}, eng::Rgba::White());
    fx->DoDropMoney("3$", {0, 0, 40}, eng::Rgba::White());  // both busy: not shown, no error
    EXPECT_EQ(Text(0).GetComponent<eng::TextMesh>()->text(), "1$");
    EXPECT_EQ(Text(1).GetComponent<eng::TextMesh>()->text(), "2$");
    // 40 frames are 0.67 s, so both texts are free again. The first keeps its faded alpha while it
    // rests, and the next use must overwrite it or "4$" would be shown invisible.
    Frames(40);
    EXPECT_FALSE(Text(0).activeSelf());
    EXPECT_LT(Colour(0).a, 0.05f);
    fx->DoDropMoney("4$", {0, 0, 40}, eng::Rgba{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Text(0).GetComponent<eng::TextMesh>()->text(), "4$");
    Frames(1);
    EXPECT_NEAR(Colour(0).a, 1.0f, 1e-4f);
    EXPECT_NEAR(Colour(0).g, 1.0f, 1e-4f);
}

TEST_F(EffectsTest, BurstIsACopyOfItsTemplateWhereTheHandWasHit) {
    fx->DoBoom({1.0f, 2.0f, 3.0f});
    // A copy carries its template's name with "(Clone)" added, so this finds the burst and not the
    // template.
    eng::GameObject* boom = scene->Find("FxBoom(Clone)");
    ASSERT_NE(boom, nullptr);
    EXPECT_FLOAT_EQ(boom->transform().position().y, 2.0f);
}

struct FovCase {
    int width, height;
    float expected;
};

TEST_F(EffectsTest, FieldOfViewFollowsTheFirstMatchingAspectAndAMissLeavesIt) {
    auto& fov = camera->gameObject().AddComponent<game::FovByAspect>();
    fov.data = {{"phone", 1.77f, 25.0f}, {"phone again", 1.8f, 40.0f}, {"tall", 2.16f, 29.0f}, {"wide", 0.56f, 20.0f}};
    // The aspect is height over width cut to two decimals, so 1950 / 1080 = 1.805 counts as 1.80.
    // Keep the order of the rows: the last expects the 20 degrees left by the one before it.
    const FovCase cases[] = {
        {1080, 1920, 25.0f},  // 1.77: the first of two entries in reach
        {1080, 1950, 25.0f},  // 1.80: both in reach, the earlier wins
        {1080, 2340, 29.0f},
        {1920, 1080, 20.0f},
        {1000, 1000, 20.0f},  // no entry near 1.0: unchanged since the last match
    };
    for (const FovCase& c : cases) {
        eng::Screen::SetSize(c.width, c.height);
        Frames(1);  // a new screen size is seen by the next frame
        EXPECT_FLOAT_EQ(camera->fieldOfView(), c.expected) << c.width << "x" << c.height;
    }
    EXPECT_FLOAT_EQ(game::FovByAspect::ScreenAspect(1080, 1920), 1.77f);
    // The screen is still 1000x1000 from the last case, which no entry fits, so the 33 passed in
    // comes back.
    EXPECT_FLOAT_EQ(game::FovByAspect::FovFor(*camera, 33.0f), 33.0f) << "a miss keeps the caller's value";

    camera->SetFieldOfView(60.0f);
    fov.data.clear();
    fov.SetEnabled(false);
    fov.SetEnabled(true);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f) << "an empty table changes nothing";

    camera->SetOrthographic(true);
    // This entry fits the 1000x1000 screen exactly, so a field of view still at 60 is due to the
    // orthographic camera and not to a missed entry.
    fov.data = {{"square", 1.0f, 10.0f}};
    fov.SetEnabled(false);
    fov.SetEnabled(true);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60.0f) << "orthographic: left alone";
}

TEST_F(EffectsTest, GlitchShowsItsSecondTextureMostlyAndFlickersThreeTimes) {
    eng::GameObject& sign = scene->CreateObject("Sign");
    auto& rend = sign.AddComponent<eng::MeshRenderer>();
    rend.SetSharedMaterial(eng::Material::Toon(eng::Rgba::White(), "Sign"));
    auto& glitch = sign.AddComponent<game::TextureGlitch>();
    const eng::TexturePtr off = eng::Texture::Solid(eng::Rgba::Black());
    const eng::TexturePtr on = eng::Texture::White();
    glitch.rend = &rend;
    glitch.textures = {off, on};
    int framesOff = 0, switchesToOff = 0;
    bool wasOff = false;
    const int frames = 60 * 30;
    for (int i = 0; i < frames; ++i) {
        scene->Frame();
        const bool isOff = rend.material()->GetTexture("_MainTex") == off;
        framesOff += isOff;
        // Counts only the change from lit to dark: the frames on, off, off, on, off add 3 to
        // framesOff but 2 here.
        switchesToOff += isOff && !wasOff;
        wasOff = isOff;
    }
    // Every cycle: three flickers of 0.2-0.6 s in all, then 1-3 s lit: 7 to 21 cycles in 30 s.
    EXPECT_GE(switchesToOff, 3 * 7);
    EXPECT_LE(switchesToOff, 3 * 22);
    EXPECT_LT(framesOff, frames / 2) << "lit most of the time";
}

}  // namespace
