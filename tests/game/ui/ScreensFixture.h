#pragma once
// The real track and progression content and every controller of the game with its screens in a
// headless scene, without the hand rig (tests/support/TestGame.h), on a 540x960 screen. The first
// frame has run: level 1 is set up under the menu. Input goes through the pointer and keys the
// interface reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "tests/support/TestGame.h"

namespace uitest {

class ScreensFixture : public ::testing::Test, protected testsupport::TestGame {
protected:
    std::vector<std::string> screens;  // OnScreenChange, in order

    ScreensFixture() : TestGame(2024) {
        eng::Input::Reset();
        eng::Screen::SetSize(540, 960);
    }
    ~ScreensFixture() override { eng::Input::Reset(); }
    // The scene goes first: the screen-change listener writes into this fixture.
    void TearDown() override { scene.reset(); }

    // Called before the first frame; a test may set saved state up here.
    virtual void BeforeLaunch() {}

    void SetUp() override {
        Launch();
        BeforeLaunch();
        Frame();  // the first frame: level 1 set up under the menu
    }

    // Builds the scene on the fixture's store (again, for a restart of the game), first frame not run.
    void Launch() {
        content::GameSceneOptions options;
        options.hand = false;
        Build(options);
        // The event lives inside the controller, which goes with the scene before this fixture.
        ui->OnScreenChange.Subscribe([this](const std::string& s) { screens.push_back(s); });
    }

    // Quits and starts the game again on the same saved state, up to its first frame.
    void Restart() {
        scene.reset();
        game.reset();
        screens.clear();
        scene = std::make_unique<eng::Scene>();
        Launch();
        Frame();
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
