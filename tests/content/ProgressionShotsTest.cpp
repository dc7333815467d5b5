// Screenshots of one stretch of the real track through the game's own camera: the same level set up
// the same way (same seed), the hand started and left to travel for a moment, in three colour themes
// and wearing three skins. Drawn by the GL renderer offscreen (SDL's offscreen driver, or a display
// such as Xvfb when SDL_VIDEODRIVER says so). The pictures go to $PLINKORA_SHOTS_DIR (default
// "progression-shots" in the build folder) for a person to look at; the test checks that every
// theme and every skin changes the picture clearly. Without a GL window it is skipped (a failure
// when PLINKORA_REQUIRE_DISPLAY is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/TestGame.h"
#include "tests/support/ShotsDir.h"

namespace {

using content::LoadedProgressionContent;

class ProgressionShots : public ::testing::Test, protected testsupport::TestGame {
protected:
    ProgressionShots() : TestGame(7) {}

    void SetUp() override {
        // The window pauses leak checks while it lives; the progression assets are leak-checked
        // headless by the other content tests.
        if (!window.Open(540, 960, testsupport::GlTestWindow::Driver::system)) {
            if (std::getenv("PLINKORA_REQUIRE_DISPLAY")) FAIL() << "no GL window: " << window.error();
            GTEST_SKIP() << "no GL window: " << window.error();
        }
        w = window->drawableWidth();
        h = window->drawableHeight();
        eng::Screen::SetSize(w, h);
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(w, h));
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        scene->System<eng::InputSystem>();
        content::GameSceneOptions options;
        options.screens = false;
        Build(options);

        // A level with mixed stands; the launch's own set-up on the first frame.
        store.SetInt("gameplay.level", 6);
        eng::Random::Global().Seed(7);
        scene->Frame();

        outDir = testsupport::ShotsDir("progression-shots");
    }

    void TearDown() override {
        scene.reset();
        window.Close();
        eng::Input::Reset();
        eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }

    // Sets the level up again exactly as before (same seed), starts it, lets the hand travel for
    // 1.5 s and saves what the game's camera sees.
    std::vector<std::uint8_t> Shot(const std::string& name) {
        gm->CleanUP();
        scene->Frame();
        eng::Random::Global().Seed(7);
        gm->InitGame();
        gm->StartGame();
        for (int i = 0; i < 150; ++i) scene->Frame();
        std::vector<std::uint8_t> px = backend->ReadPixels(w, h);
        std::string error;
        EXPECT_TRUE(eng::WritePng(outDir + "/" + name + ".png", w, h, px, &error)) << error;
        return px;
    }
    static double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (i % 4 != 3) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        return sum / static_cast<double>(a.size() / 4 * 3);
    }

    testsupport::GlTestWindow window;
    int w = 0, h = 0;
    eng::GlBackend* backend = nullptr;
    std::string outDir;
};

TEST_F(ProgressionShots, ThreeThemesOnTheSameStretchOfTrack) {
    std::vector<std::vector<std::uint8_t>> shots;
    for (const int theme : {0, 2, 3}) {
        cc->Set_ActiveData(theme);
        const std::string& name = LoadedProgressionContent().themes[static_cast<std::size_t>(theme)].name;
        shots.push_back(Shot("theme" + std::to_string(theme) + "_" + name));
    }
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(MeanDifference(shots[a], shots[b]), 25.0) << "themes " << a << " and " << b << " look alike";
}

TEST_F(ProgressionShots, ThreeSkinsOnTheSameStretchOfTrack) {
    std::vector<std::vector<std::uint8_t>> shots, plain;
    const std::vector<int> skins{0, 4, 8};
    for (const int skin : skins) {
        sm->Set_currentSkin(skin, false);
        shots.push_back(Shot("skin" + std::to_string(skin) + "_" + game->progressionAssets.skins[static_cast<std::size_t>(skin)]->ID));
    }
    // The hand fills only part of the view: compare the pictures where they differ at all.
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            int changed = 0;
            for (std::size_t i = 0; i + 3 < shots[a].size(); i += 4)
                changed += std::abs(shots[a][i] - shots[b][i]) + std::abs(shots[a][i + 1] - shots[b][i + 1]) +
                               std::abs(shots[a][i + 2] - shots[b][i + 2]) >
                           60;
            EXPECT_GT(changed, w * h / 50) << "skins " << skins[a] << " and " << skins[b] << " look alike";
        }
}

}  // namespace
