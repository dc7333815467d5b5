// A second tap on START or NEXT while the main buttons fade out: the button still takes the press,
// but the run it started goes on untouched: one start, one report, one counted session, the same
// track, the same screens.
#include <algorithm>

#include "game/services/Analytics.h"
#include "tests/game/ui/ScreensFixture.h"

namespace uitest {
namespace {

using Screen = game::UI_Controller::Screen;

class DoubleTapTest : public ScreensFixture {
protected:
    int Starts() const {
        const auto& sent = game::Analytics::instance->sent;
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const game::Analytics::Progression& p) {
            return p.status == game::Analytics::Status::Start;
        }));
    }
    // Plays the running level to its finish screen, with NEXT pressable.
    void ToFinishScreen() {
        ASSERT_TRUE(gm->IsReady());
        Run(1.0f);
        gm->SpentMoney(gm->moneyMax + 10);
        gm->FinishGame();
        Run(3.4f);
        ASSERT_EQ(ui->screen, Screen::Finish);
        ASSERT_TRUE(Reachable("next"));
    }
};

TEST_F(DoubleTapTest, SecondPressDuringTheFadeOutStartsNothingMore) {
    for (const char* command : {"start", "next"}) {
        SCOPED_TRACE(command);
        const bool next = std::string(command) == "next";
        if (next) ToFinishScreen();
        eng::Button& button = next ? *ui->btnNext : *ui->btnStart;
        int presses = 0;
        button.OnPress.Subscribe([&presses] { ++presses; });
        const eng::Vec2 at = *ui->CommandButtonScreenPosition(command);
        const int starts = Starts();
        const int sessions = gm->GetSessionCount();
        const std::size_t screensBefore = screens.size();

        Tap(at);
        ASSERT_TRUE(gm->IsReady());
        const auto track = TrackObjects();
        const int level = gm->level;
        Run(0.1f);
        const float z = player->transform().position().z;
        Tap(at);  // the buttons are still fading out

        EXPECT_EQ(presses, 2) << "the fading button takes the press";
        EXPECT_EQ(Starts(), starts + 1) << "one Start report";
        EXPECT_EQ(gm->GetSessionCount(), sessions + 1) << "one counted session";
        // One change of screen (and on level 1 the tutorial over it).
        const std::vector<std::string> after(screens.begin() + static_cast<std::ptrdiff_t>(screensBefore), screens.end());
        EXPECT_EQ(after, (next ? std::vector<std::string>{"game"} : std::vector<std::string>{"game", "tutorial"}));
        EXPECT_EQ(gm->level, level);
        for (const auto& h : track) EXPECT_TRUE(h) << "the track built by the first press stays";
        EXPECT_EQ(TrackObjects().size(), track.size());
        EXPECT_GE(player->transform().position().z, z) << "the hand travels on, not set back";
        Run(0.5f);
        EXPECT_FALSE(ui->canvasMain->isActiveAndEnabled()) << "the run's screen as after one press";
        EXPECT_EQ(ui->screen, Screen::Game);
    }
}

}  // namespace
}  // namespace uitest
