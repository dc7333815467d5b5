// Screenshots of one stretch of the real track through the game's own camera: the same level set up
// the same way (same seed), the hand started and left to travel for a moment, in three colour themes
// and wearing three skins. Drawn by the GL renderer offscreen (SDL's offscreen driver, or a display
// such as Xvfb when SDL_VIDEODRIVER says so). The pictures go to $PLINKORA_SHOTS_DIR (default
// "progression-shots" in the build folder) for a person to look at; the test checks that every
// theme and every skin changes the picture clearly. Without a GL window it is skipped (a failure
// when PLINKORA_REQUIRE_DISPLAY is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/GameScene.h"
#include "content/HandRigBuilder.h"
#include "content/HazardBuilders.h"
#include "content/ProgressionSetup.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"
#include "game/run/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"
#include "tests/support/GlTestWindow.h"

namespace {

using content::LoadedTrackContent;
using content::LoadedProgressionContent;

class ProgressionShots : public ::testing::Test {
protected:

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
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        scene = std::make_unique<eng::Scene>();
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(w, h));
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        scene->System<eng::RenderSystem>().SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});
        eng::GameObject& light = scene->CreateObject("Light");
        light.transform().LookAt(eng::Vec3(1.0f, -0.9f, 0.45f));
        light.AddComponent<eng::Light>();

        track = content::BuildTrackAssets(*scene, LoadedTrackContent());
        content::AddTrackHazards(*scene, track);
        prog = content::BuildProgressionAssets(*scene, LoadedProgressionContent(), track);
        eng::GameObject& rig = content::BuildHandRig(*scene);

        const auto asleep = [this](const char* name) -> eng::GameObject& {
            eng::GameObject& g = scene->CreateObject(name);
            g.SetActive(false);
            return g;
        };
        eng::GameObject& lmObj = asleep("LevelManager");
        content::AuthorLevelTable(lmObj.AddComponent<game::LevelManager>(), LoadedTrackContent(), track);
        container = &scene->CreateObject("Track");
        eng::GameObject& gmObj = asleep("GameManager");
        gm = &gmObj.AddComponent<game::GameManager>();
        content::AuthorRunController(*gm, LoadedTrackContent(), track, container->transform());
        eng::GameObject& qmObj = asleep("QuestManager");
        content::AuthorQuestManager(qmObj.AddComponent<game::QuestManager>(), prog, track);
        eng::GameObject& smObj = asleep("SkinManager");
        sm = &smObj.AddComponent<game::SkinManager>();
        content::AuthorSkinManager(*sm, prog);
        eng::GameObject& ccObj = asleep("Color_Controller");
        cc = &ccObj.AddComponent<game::Color_Controller>();
        content::AuthorColorController(*cc, prog, track.materials);
        for (eng::GameObject* g : {&lmObj, &gmObj, &qmObj, &smObj, &ccObj}) g->SetActive(true);
        scene->Instantiate(rig);
        eng::GameObject& fxObj = asleep("EffectManager");
        content::AuthorEffects(fxObj.AddComponent<game::EffectManager>(), track);
        fxObj.SetActive(true);
        scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();
        scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>();

        // A level with mixed stands; the launch's own set-up on the first frame.
        store.SetInt("gameplay.level", 6);
        eng::Random::Global().Seed(7);
        scene->Frame();

        const char* dir = std::getenv("PLINKORA_SHOTS_DIR");
        outDir = dir ? dir : std::string(PLINKORA_BINARY_DIR) + "/progression-shots";
        std::filesystem::create_directories(outDir);
    }

    void TearDown() override {
        scene.reset();
        window.Close();
        eng::Input::Reset();
        game::SavedState::Bind(nullptr);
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
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    eng::GlBackend* backend = nullptr;
    content::TrackAssets track;
    content::ProgressionAssets prog;
    game::GameManager* gm = nullptr;
    game::SkinManager* sm = nullptr;
    game::Color_Controller* cc = nullptr;
    eng::GameObject* container = nullptr;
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
        shots.push_back(Shot("skin" + std::to_string(skin) + "_" + prog.skins[static_cast<std::size_t>(skin)]->ID));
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
