// Screenshots of the screens over the game's scene, drawn by the GL renderer offscreen (SDL's
// offscreen driver, or a real display such as Xvfb when SDL_VIDEODRIVER says so): the menu, the run,
// the finish screen, the second-chance offer, the fail screen and the quest-reward pop-up. The pictures are written to
// $PLINKORA_SHOTS_DIR (default: screens-shots in the build folder) for a person to look at; the
// test checks that each button is drawn in its colour where the button lookup says it is, and that
// the result cards are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/GameUiBuilder.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "game/progression/QuestManager.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/track/Stand.h"
#include "game/ui/UI_Controller.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/ShotsDir.h"

namespace {

constexpr int kW = 540, kH = 960;

struct Pixel {
    int r, g, b;
};

class ScreensShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { window.Open(kW, kH); }
    static void TearDownTestSuite() { window.Close(); }

    void SetUp() override {
        if (!window) {
            if (std::getenv("PLINKORA_REQUIRE_DISPLAY")) FAIL() << "no GL window: " << window.error();
            GTEST_SKIP() << "no GL window: " << window.error();
        }
        eng::Input::Reset();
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
        game = content::BuildGameScene(*scene);
        ui = game::UI_Controller::instance;
        ASSERT_NE(ui, nullptr);
        if (!ui->canvasMain) {
            // A scene built without its screens: the controller is made again with them, before the
            // first frame.
            scene->DestroyImmediate(ui->gameObject());
            eng::GameObject& go = scene->CreateObject("UI_Controller");
            go.SetActive(false);
            ui = &go.AddComponent<game::UI_Controller>();
            content::BuildGameUi(*scene, *ui);
            go.SetActive(true);
        }
        gm = game::GameManager::instance;
        outDir = testsupport::ShotsDir("screens-shots");
    }

    void TearDown() override {
        scene.reset();
        game.reset();
        game::SavedState::Bind(nullptr);
        eng::Input::Reset();
    }

    // A camera in the aisle before the first stand, looking along the shelves, for a scene whose
    // own camera is not drawing.
    void AddShopCamera() {
        ASSERT_FALSE(gm->standList.empty());
        const eng::Vec3 at = gm->standList.front()->transform().position();
        eng::GameObject& go = scene->CreateObject("ShotCamera");
        go.transform().SetPosition(at + eng::Vec3(-1.15f, 1.3f, -3.4f));
        go.transform().LookAt(at + eng::Vec3(0.1f, 0.7f, 1.5f));
        auto& cam = go.AddComponent<eng::Camera>();
        cam.SetFieldOfView(55.0f);
        cam.SetClipPlanes(0.05f, 60.0f);
        cam.SetBackgroundColor(eng::Rgba::Hex(0xbfe6ff));
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            eng::Input::BeginFrame();
            scene->Frame();
        }
    }
    void Shot(const std::string& name) {
        pixels = backend->ReadPixels(kW, kH);
        std::string error;
        EXPECT_TRUE(eng::WritePng(outDir + "/" + name + ".png", kW, kH, pixels, &error)) << error;
        std::printf("screens screenshot: %s/%s.png\n", outDir.c_str(), name.c_str());
    }
    Pixel At(eng::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static bool Near(Pixel p, eng::Rgba c, int tolerance = 12) {
        const auto d = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255.0f + 0.5f)); };
        return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
    }
    // The face of a command button, left of its caption, in the button's colour.
    void ExpectButtonFace(const char* command, eng::Rgba colour, float halfWidthPx) {
        const auto at = ui->CommandButtonScreenPosition(command);
        ASSERT_TRUE(at) << command;
        const Pixel p = At(*at - eng::Vec2(halfWidthPx * 0.78f, 0.0f));
        EXPECT_TRUE(Near(p, colour)) << command << ": " << p.r << "," << p.g << "," << p.b;
    }

    static inline testsupport::GlTestWindow window;
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    std::unique_ptr<content::GameScene> game;
    eng::GlBackend* backend = nullptr;
    game::UI_Controller* ui = nullptr;
    game::GameManager* gm = nullptr;
    std::string outDir;
    std::vector<std::uint8_t> pixels;
};

TEST_F(ScreensShot, MenuRunFinishOfferAndFail) {
    const eng::Rgba orange = eng::Rgba::Hex(0xff8a00), green = eng::Rgba::Hex(0x2eb872);
    Run(0.5f);
    if (scene->System<eng::RenderSystem>().cameras().empty()) AddShopCamera();
    Run(0.1f);
    Shot("menu");
    ExpectButtonFace("start", orange, 170.0f);  // 680 units wide, half size on a 540x960 screen

    ui->BtnClick("start");
    Run(0.7f);
    gm->SpentMoney(gm->moneyMax / 3);
    gm->HitCallback(gm->startPos);  // the lives pop-up, its first life about to fly off
    Run(0.3f);
    Shot("run");
    EXPECT_TRUE(Near(At(ui->imgLivesArray[1]->GetComponent<eng::RectTransform>()->ScreenBounds().center()),
                     eng::Rgba::Hex(0xe5484d), 16));
    // The main canvas is hidden: where START was, the shop shows through.
    EXPECT_FALSE(Near(At({270.0f - 132.0f, 280.0f}), orange));

    gm->SpentMoney(gm->moneyMax + 120);
    gm->FinishGame();
    Run(3.6f);
    ASSERT_EQ(ui->screen, game::UI_Controller::Screen::Finish);
    Shot("finish");
    ExpectButtonFace("next", green, 170.0f);
    // The card is drawn in the upper half (its left edge, beside the caption).
    EXPECT_TRUE(Near(At({62.0f, 610.0f}), eng::Rgba::Hex(0xfbfaf7), 16));

    ui->BtnClick("next");
    Run(1.0f);
    gm->SpentMoney(gm->moneyMax * 3 / 4);
    gm->FailGame();
    Run(4.5f);  // 1.5 s into the offer's 4 s
    ASSERT_EQ(ui->screen, game::UI_Controller::Screen::SecondChance);
    Shot("second_chance");
    ExpectButtonFace("secondChance", green, 155.0f);

    ui->BtnClick("skip");
    Run(0.6f);
    Shot("fail");
    ExpectButtonFace("replay", orange, 170.0f);

    // A run that fulfils the active quest (a quest found fulfilled at a set-up is completed there,
    // so its items are counted after the set-up): its reward pop-up, the close button grown in.
    ui->BtnClick("replay");
    Run(0.4f);
    ui->BtnClick("start");
    Run(0.5f);
    const auto quest = game::QuestManager::instance->questActive;
    ASSERT_TRUE(quest);
    for (const game::CollectItem& need : quest->collectItems)
        store.SetInt(game::SavedState::QuestProgressKey(quest->ID, need.ID), need.Count);
    gm->FinishGame();
    Run(3.0f + 5.6f);
    ASSERT_EQ(ui->screen, game::UI_Controller::Screen::QuestReward);
    Shot("quest_reward");
    ExpectButtonFace("closeReward", green, 140.0f);
    // The reward is drawn over the dimmed pop-up in its own light: at the middle of the stage the
    // item is bright, where the backdrop leaves the shop beside it dark.
    const Pixel item = At({270.0f, 470.0f});
    EXPECT_GT(item.r + item.g + item.b, 3 * 150) << item.r << "," << item.g << "," << item.b;
    const Pixel beside = At({40.0f, 470.0f});
    EXPECT_LT(beside.r + beside.g + beside.b, 3 * 120) << beside.r << "," << beside.g << "," << beside.b;
}

}  // namespace
