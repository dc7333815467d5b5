#pragma once
// The real track and progression content and every controller of the game in a headless scene (created in the
// start-up order, on a fresh memory store), with the game's screens built on the screen
// controller before it wakes, on a 540x960 screen. The first frame has run: level 1 is set up under
// the menu. Input goes through the pointer and keys the interface reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameUiBuilder.h"
#include "content/ProgressionContent.h"
#include "content/ProgressionSetup.h"
#include "content/TrackContent.h"
#include "content/TrackSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/run/SavedState.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/LevelManager.h"
#include "game/ui/UI_Controller.h"

namespace uitest {

class ScreensFixture : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    std::unique_ptr<eng::Scene> scene;
    content::TrackContent track;
    content::TrackAssets assets;
    content::ProgressionAssets progression;
    game::GameManager* gm = nullptr;
    game::QuestManager* qm = nullptr;
    eng::Transform* camera = nullptr;  // stands in for the main camera: the reward item shows before it
    game::Vibro_Controller* vibro = nullptr;
    game::Monetization_System* ms = nullptr;
    game::UI_Controller* ui = nullptr;
    eng::GameObject* container = nullptr;
    std::vector<std::string> screens;  // OnScreenChange, in order

    static const content::TrackContent& Content() {
        static const content::TrackContent c = content::LoadTrackContent();
        return c;
    }
    static const content::ProgressionContent& Progression() {
        static const content::ProgressionContent p = content::LoadProgressionContent(Content());
        return p;
    }

    // Called before the first frame; a test may set saved state up here.
    virtual void BeforeLaunch() {}

    void SetUp() override {
        eng::Input::Reset();
        eng::Screen::SetSize(540, 960);
        game::SavedState::Bind(&store);
        eng::Time::Reset();
        eng::Random::Global().Seed(2024);
        scene = std::make_unique<eng::Scene>();
        track = Content();
        assets = content::BuildTrackAssets(*scene, track);

        const auto asleep = [this](const char* name) -> eng::GameObject& {
            eng::GameObject& g = scene->CreateObject(name);
            g.SetActive(false);
            return g;
        };
        eng::GameObject& lmObj = asleep("LevelManager");
        content::AuthorLevelTable(lmObj.AddComponent<game::LevelManager>(), track, assets);
        lmObj.SetActive(true);
        container = &scene->CreateObject("Track");
        eng::GameObject& gmObj = asleep("GameManager");
        gm = &gmObj.AddComponent<game::GameManager>();
        content::AuthorRunController(*gm, track, assets, container->transform());
        gmObj.SetActive(true);
        progression = content::BuildProgressionAssets(*scene, Progression(), assets);
        eng::GameObject& qmObj = asleep("QuestManager");
        qm = &qmObj.AddComponent<game::QuestManager>();
        content::AuthorQuestManager(*qm, progression, assets);
        qmObj.SetActive(true);
        eng::GameObject& smObj = asleep("SkinManager");
        auto skin = std::make_shared<game::Skin>();
        skin->ID = "SkinClassic";
        skin->levelToUnlock = 1;
        skin->goPrefab = &scene->CreateTemplate("HandClassic");
        smObj.AddComponent<game::SkinManager>().skins = {skin};
        smObj.SetActive(true);
        eng::GameObject& ccObj = asleep("Color_Controller");
        content::AuthorColours(ccObj.AddComponent<game::Color_Controller>(), assets);
        ccObj.SetActive(true);
        scene->CreateObject("Player").AddComponent<game::Player>();
        eng::GameObject& fxObj = asleep("EffectManager");
        content::AuthorEffects(fxObj.AddComponent<game::EffectManager>(), assets);
        fxObj.SetActive(true);
        vibro = &scene->CreateObject("Vibro_Controller").AddComponent<game::Vibro_Controller>();
        ms = &scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        scene->CreateObject("Analytics").AddComponent<game::Analytics>();

        camera = &scene->CreateObject("MainCamera").transform();
        eng::GameObject& uiObj = asleep("UI_Controller");
        ui = &uiObj.AddComponent<game::UI_Controller>();
        content::GameUiOptions options;
        options.rewardPivotParent = camera;
        content::BuildGameUi(*scene, *ui, options);
        uiObj.SetActive(true);
        // The event lives inside the controller, which goes with the scene before this fixture.
        ui->OnScreenChange.Subscribe([this](const std::string& s) { screens.push_back(s); });

        BeforeLaunch();
        Frame();  // the first frame: level 1 set up under the menu
    }

    void TearDown() override {
        scene.reset();
        game::SavedState::Bind(nullptr);
        eng::Input::Reset();
    }

    void Frame() {
        eng::Input::BeginFrame();
        scene->Frame();
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // A finger down and up at a screen point (pixels, y up), one frame each.
    void Tap(eng::Vec2 at) {
        eng::Input::SetPointer(true, at);
        Frame();
        eng::Input::SetPointer(false, at);
        Frame();
    }
    void PressKey(eng::Key k) {
        eng::Input::SetKey(k, true);
        Frame();
        eng::Input::SetKey(k, false);
        Frame();
    }
    // Taps the command button where a player would find it; false when it cannot be reached now.
    bool Press(const std::string& command) {
        const auto at = ui->CommandButtonScreenPosition(command);
        if (!at) return false;
        Tap(*at);
        return true;
    }
    bool Reachable(const std::string& command) const { return ui->CommandButtonScreenPosition(command).has_value(); }

    // Ends the run as a fail with `spent` money spent, and waits for the result screen.
    void FailAfterSpending(int spent) {
        gm->SpentMoney(spent - gm->Get_MoneySpent());
        gm->FailGame();
        Run(3.0f);
    }

    std::vector<eng::Handle<eng::GameObject>> TrackObjects() const {
        std::vector<eng::Handle<eng::GameObject>> out;
        for (std::size_t i = 0; i < container->childCount(); ++i)
            if (!container->child(i).destroyPending()) out.emplace_back(&container->child(i));
        return out;
    }
};

}  // namespace uitest
