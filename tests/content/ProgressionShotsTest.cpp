// Screenshots of one stretch of the real track (the first stands and the room of a level) in three
// colour themes, drawn by the GL renderer offscreen (SDL's offscreen driver, or a real display such
// as Xvfb when SDL_VIDEODRIVER says so). The pictures are written to $PLINKORA_SHOTS_DIR (default
// "progression-shots" in the working folder) for a person to look at; the test checks that the
// themes change the picture a lot. Without any GL window it is skipped (it fails instead when
// PLINKORA_REQUIRE_DISPLAY is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/ProgressionSetup.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"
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

namespace {

constexpr int kW = 540, kH = 960;

class ProgressionShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.allowOffscreen = true;
        o.vsync = false;
        o.highDpi = false;
        auto made = eng::Window::Create(o);
        window = made.window.release();
        if (!window) skipReason = new std::string(made.error);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    static const content::TrackContent& Track() {
        static const content::TrackContent t = content::LoadTrackContent();
        return t;
    }
    static const content::ProgressionContent& Progression() {
        static const content::ProgressionContent p = content::LoadProgressionContent(Track());
        return p;
    }

    void SetUp() override {
        if (!window) {
            if (std::getenv("PLINKORA_REQUIRE_DISPLAY")) FAIL() << "no GL window: " << *skipReason;
            GTEST_SKIP() << "no GL window: " << *skipReason;
        }
        eng::Screen::SetSize(kW, kH);
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(7);
        scene = std::make_unique<eng::Scene>();
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(kW, kH));
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));

        const content::TrackContent& track = Track();
        assets = content::BuildTrackAssets(*scene, track);
        prog = content::BuildProgressionAssets(*scene, Progression(), assets);

        const auto asleep = [this](const char* name) -> eng::GameObject& {
            eng::GameObject& g = scene->CreateObject(name);
            g.SetActive(false);
            return g;
        };
        eng::GameObject& lmObj = asleep("LevelManager");
        content::AuthorLevelTable(lmObj.AddComponent<game::LevelManager>(), track, assets);
        container = &scene->CreateObject("Track");
        eng::GameObject& gmObj = asleep("GameManager");
        gm = &gmObj.AddComponent<game::GameManager>();
        content::AuthorRunController(*gm, track, assets, container->transform());
        eng::GameObject& qmObj = asleep("QuestManager");
        content::AuthorQuestManager(qmObj.AddComponent<game::QuestManager>(), prog, assets);
        eng::GameObject& smObj = asleep("SkinManager");
        auto hand = std::make_shared<game::Skin>();
        hand->ID = "SkinClassic";
        hand->levelToUnlock = 1;
        hand->goPrefab = &scene->CreateTemplate("NoHand");
        smObj.AddComponent<game::SkinManager>().skins = {hand};
        eng::GameObject& ccObj = asleep("Color_Controller");
        cc = &ccObj.AddComponent<game::Color_Controller>();
        content::AuthorColorController(*cc, prog, assets.materials);
        for (eng::GameObject* g : {&lmObj, &gmObj, &qmObj, &smObj, &ccObj}) g->SetActive(true);
        scene->CreateObject("Player").AddComponent<game::Player>();
        eng::GameObject& fxObj = asleep("EffectManager");
        content::AuthorEffects(fxObj.AddComponent<game::EffectManager>(), assets);
        fxObj.SetActive(true);
        scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();
        scene->CreateObject("UI_Controller").AddComponent<game::UI_Controller>();

        auto& rs = scene->System<eng::RenderSystem>();
        rs.SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});
        eng::GameObject& lightGo = scene->CreateObject("Light");
        lightGo.transform().LookAt(eng::Vec3(-0.35f, -0.8f, 0.5f));
        lightGo.AddComponent<eng::Light>();

        // Level 6 set up as at launch, with two more sections of track and the rooms ahead; the camera
        // stands in the aisle over the first stand, looking along the shelves.
        store.SetInt("gameplay.level", 6);
        scene->Frame();
        for (int i = 0; i < 2; ++i) gm->GenerationCheck();
        for (int i = 0; i < 4; ++i) gm->GenerateRoom();
        eng::GameObject& camGo = scene->CreateObject("ShotCamera");
        camGo.transform().SetPosition({-0.3f, 1.55f, 1.0f});
        camGo.transform().LookAt({1.25f, 0.7f, 7.5f});
        auto& cam = camGo.AddComponent<eng::Camera>();
        cam.SetFieldOfView(55.0f);
        cam.SetClipPlanes(0.05f, 60.0f);
        cam.SetBackgroundColor(eng::Rgba::Hex(0x202020));

        const char* dir = std::getenv("PLINKORA_SHOTS_DIR");
        outDir = dir ? dir : "progression-shots";
        std::filesystem::create_directories(outDir);
    }

    void TearDown() override {
        scene.reset();
        game::SavedState::Bind(nullptr);
        eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }

    std::vector<std::uint8_t> Shot(const std::string& name) {
        scene->Frame();
        std::vector<std::uint8_t> px = backend->ReadPixels(kW, kH);
        std::string error;
        EXPECT_TRUE(eng::WritePng(outDir + "/" + name + ".png", kW, kH, px, &error)) << error;
        return px;
    }
    static double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (i % 4 != 3) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        return sum / static_cast<double>(a.size() / 4 * 3);
    }

    static inline eng::Window* window = nullptr;
    static inline std::string* skipReason = nullptr;
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    eng::GlBackend* backend = nullptr;
    content::TrackAssets assets;
    content::ProgressionAssets prog;
    game::GameManager* gm = nullptr;
    game::Color_Controller* cc = nullptr;
    eng::GameObject* container = nullptr;
    std::string outDir;
};

TEST_F(ProgressionShots, ThreeThemesOnTheSameStretchOfTrack) {
    std::vector<std::vector<std::uint8_t>> shots;
    for (const int theme : {0, 2, 3}) {
        cc->Set_ActiveData(theme);
        cc->Update_Colors();
        shots.push_back(Shot("theme" + std::to_string(theme) + "_" + Progression().themes[static_cast<std::size_t>(theme)].name));
    }
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(MeanDifference(shots[a], shots[b]), 25.0) << "themes " << a << " and " << b << " look alike";
}

}  // namespace
