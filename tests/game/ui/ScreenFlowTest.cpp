// The road of a level through the screens, played with the real buttons: the menu, start, the
// finish and next, the fail and replay, the second-chance offer with its timer, skip and continue,
// the command dispatcher, the keyboard, and when the main buttons can be pressed.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/contract/SceneNames.h"
#include "tests/game/ui/ScreensFixture.h"

namespace uitest {
namespace {

using Screen = game::UI_Controller::Screen;

// Each test drives the built screens through the fixture and then compares three things: the
// controller's current screen, the recorded list of screen changes, and what can really be
// pressed. Times given to Run add up within a test, so inserting or lengthening a step shifts
// every later timing check in it.
class ScreenFlowTest : public ScreensFixture {
protected:
    // The canvas stays active while its buttons fade, so this can be true when nothing on it is
    // visible: 0.3 s after start the group's alpha is 0 and this still holds, and only by 0.5 s
    // does it turn false.
    bool MainShown() const { return ui->canvasMain->isActiveAndEnabled(); }
    // Counts every recorded change with exactly this name, so a screen shown twice gives 2. That
    // tells a repeated showing from one that merely lasts.
    int Count(const std::string& name) const { return static_cast<int>(std::count(screens.begin(), screens.end(), name)); }
    // A run started with the active quest's items all collected, won at once: the reward shows 3 s on.
    void WinWithTheQuestFulfilled() {
    // The fatal assertions here return from this helper only, not from the test that calls it.
    // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a run
    // that never started.
    const std::shared_ptr<game::Quest> quest = qm->questActive;
    ASSERT_TRUE(quest);
    // Progress is written under a key made of the quest and item IDs, and set to just the needed
    // count: an item wanted 3 times gets 3. This has to come before start, so that the run begins
    // with the quest already fulfilled.
    for (const game::CollectItem& need : quest->collectItems)
        store.SetInt(game::SavedState::QuestProgressKey(quest->ID, need.ID), need.Count);
    ASSERT_TRUE(Press("start"));
    gm->SpentMoney(gm->moneyMax);
    gm->FinishGame();
    }
};

TEST_F(ScreenFlowTest, LaunchShowsTheMenuWithOnlyStartToPress) {
    EXPECT_EQ(ui->screen, Screen::Menu);
    EXPECT_TRUE(screens.empty()) << "the launch menu is no change";
    EXPECT_FALSE(gm->IsReady());
    EXPECT_TRUE(MainShown());
    EXPECT_EQ(ui->txtLevel->text(), "LEVEL 1");
    EXPECT_EQ(ui->txtMoneyCurrent->text(), "0");
    EXPECT_EQ(ui->txtMoneyMax->text(), "/" + std::to_string(gm->moneyMax));

    // START is where its rectangle is on screen; nothing else can be pressed.
    const auto start = ui->CommandButtonScreenPosition("start");
    // The position is optional and is dereferenced below, so the test must stop here if there is
    // none.
    ASSERT_TRUE(start);
    const eng::Rect bounds = ui->btnStart->GetComponent<eng::RectTransform>()->ScreenBounds();
    EXPECT_NEAR(start->x, bounds.center().x, 0.5f);
    EXPECT_NEAR(start->y, bounds.center().y, 0.5f);
    EXPECT_GT(start->x, 0.0f);
    // The window is 540 x 960 and y grows upwards, so x must lie within 0 to 540, and y below 480
    // means the lower half.
    EXPECT_LT(start->x, 540.0f);
    EXPECT_LT(start->y, 480.0f) << "in the lower half, under the thumb";
    // Besides buttons that belong to other screens, the list holds "Start" and the empty string,
    // which name no command: the lookup must not ignore case or fall back to some default button.
    for (const char* other : {"next", "replay", "secondChance", "skip", "closeZonePP", "closeReward", "vibro", "up", "Start", ""})
        EXPECT_FALSE(Reachable(other)) << other;

    // Covered by a touch target on a canvas above, START is out of reach though pressable.
    eng::GameObject& cover = scene->CreateObject("cover");
    // A higher sort order puts this canvas in front of the menu, so a touch meets it first.
    cover.AddComponent<eng::Canvas>().SetSortOrder(10);
    eng::GameObject& glass = cover.CreateChild("glass");
    glass.AddComponent<eng::RectTransform>().Stretch();
    // Fully transparent on purpose: what blocks the touch is the image being a target, not its
    // being visible. IsPressable looks at the button alone and stays true, while Reachable also
    // takes into account what lies over it.
    glass.AddComponent<eng::Image>().SetColor(eng::Rgba::Clear());
    EXPECT_TRUE(ui->btnStart->IsPressable());
    EXPECT_FALSE(Reachable("start"));
    EXPECT_FALSE(Press("start"));
    // Destroyed at once, not at the end of a frame, because the next line checks START again
    // without running one.
    scene->DestroyImmediate(cover);
    EXPECT_TRUE(Reachable("start"));
}

TEST_F(ScreenFlowTest, BtnClickRunsOnlyItsExactCommands) {
    const int sessions = gm->GetSessionCount();
    // Near misses of real commands: wrong case, a space before or after, the empty string and
    // unknown words. A match that trimmed, ignored case or compared prefixes would fail on one of
    // them.
    for (const char* text : {"Start", "START", " start", "start ", "", "play", "Skins", "collect ", "SETTINGS"}) {
        ui->BtnClick(text);
        // Longer than the 0.3 s in which the buttons fade out, so a wrongly accepted "start" would
        // show in the alpha below and not only in the screen.
        Run(0.4f);
        EXPECT_EQ(ui->screen, Screen::Menu) << text;
        EXPECT_FALSE(gm->IsReady()) << text;
        EXPECT_FLOAT_EQ(ui->cgButtons->alpha(), 1.0f) << text << ": the menu keeps its buttons";
        EXPECT_TRUE(Reachable("start")) << text;
    }
    EXPECT_EQ(gm->GetSessionCount(), sessions);
    EXPECT_TRUE(screens.empty());

    // "vibro" switches the vibration and stores it; one vibration as it comes on, none as it goes off.
    ASSERT_FALSE(vibro->Is_Muted());
    // Drops requests logged earlier, so that the counts below belong to the two clicks alone.
    vibration.Clear();
    ui->BtnClick("vibro");
    EXPECT_TRUE(vibro->Is_Muted());
    EXPECT_TRUE(vibration.requests().empty());
    EXPECT_EQ(store.GetInt(game::SavedState::kSettingsVibro), 0);
    ui->BtnClick("vibro");
    EXPECT_FALSE(vibro->Is_Muted());
    EXPECT_EQ(vibration.requests().size(), 1u);

    // "closeReward" hands over to what the reward was shown before; "secondChance" asks the ad
    // service for its video and nothing else.
    int rewardDone = 0;
    // Replaces the stored callback with a counter, so closing the reward here leads to no other
    // screen and the checks after it still find the menu.
    ui->RewardComplete = [&rewardDone] { ++rewardDone; };
    ui->BtnClick("closeReward");
    EXPECT_EQ(rewardDone, 1);
    ui->BtnClick("secondChance");
    EXPECT_EQ(ads.service->shownAd(), nullptr) << "no video is ready: nothing shows";
    EXPECT_EQ(ui->screen, Screen::Menu);

    // The exact word works, which shows that the refusals above came from the texts and not from a
    // controller that takes no commands.
    ui->BtnClick("start");
    EXPECT_EQ(ui->screen, Screen::Game);
    EXPECT_TRUE(gm->IsReady());
}

TEST_F(ScreenFlowTest, StartStartsTheRunAndHidesTheMenuHalfASecondLater) {
    const int sessions = gm->GetSessionCount();
    ASSERT_TRUE(Press("start"));
    EXPECT_TRUE(gm->IsReady());
    EXPECT_EQ(gm->GetSessionCount(), sessions + 1);
    // One press records two changes, the run and then the swipe tutorial. The tutorial comes too
    // because this is the first run, on level 1.
    EXPECT_EQ(screens, (std::vector<std::string>{"game", "tutorial"}));
    // Hiding goes in two steps: by 0.3 s the group has faded and takes no presses, yet its canvas
    // is still active; the further 0.2 s bring it to 0.5 s, when the canvas is switched off.
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgButtons->alpha(), 0.0f);
    EXPECT_FALSE(ui->cgButtons->interactable());
    EXPECT_FALSE(Reachable("start"));
    EXPECT_TRUE(MainShown());
    Run(0.2f);
    EXPECT_FALSE(MainShown());
    // The in-run display stays.
    EXPECT_TRUE(ui->canvasInGame->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(ui->cgProgress->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->cgMoney->alpha(), 1.0f);
}

TEST_F(ScreenFlowTest, MainButtonsTakePressesWhileFadingOutAndOnlyOnceFadedIn) {
    int presses = 0;
    // Counts presses at the button itself, since the screen can't tell a second press from the
    // first: both leave it on the game.
    ui->btnStart->OnPress.Subscribe([&presses] { ++presses; });
    // Read once while START can be reached and reused for every later tap, also for those made
    // when the button is faded and can't be pressed.
    const eng::Vec2 at = *ui->CommandButtonScreenPosition("start");
    Tap(at);
    Run(0.1f);
    Tap(at);  // still fading out
    EXPECT_EQ(presses, 2);
    Run(0.3f);
    Tap(at);
    EXPECT_EQ(presses, 2) << "faded out: no longer interactable";

    // The fail screen fades the group in with REPLAY: no press until the fade has completed.
    FailAfterSpending(100);
    ASSERT_EQ(ui->screen, Screen::Fail);
    // Taken from the rectangle, so that the tap can be aimed at REPLAY while it is not yet
    // reachable.
    const eng::Vec2 replay = ui->btnReplay->GetComponent<eng::RectTransform>()->ScreenBounds().center();
    Run(0.2f);
    // Being well visible is not enough: the group is already more than half opaque here and still
    // refuses the tap. When fading out it is the other way round, with presses taken until the
    // fade ends.
    EXPECT_GT(ui->cgButtons->alpha(), 0.5f);
    EXPECT_FALSE(Reachable("replay"));
    Tap(replay);
    EXPECT_EQ(ui->screen, Screen::Fail);
    Run(0.1f);
    EXPECT_TRUE(Reachable("replay"));
    Tap(replay);
    EXPECT_EQ(ui->screen, Screen::Menu);
    // Back on the menu the group is already in, START at once.
    EXPECT_TRUE(Reachable("start"));
    Tap(at);
    EXPECT_EQ(presses, 3);
}

TEST_F(ScreenFlowTest, FinishThenNextGoesStraightIntoTheNextLevel) {
    ASSERT_TRUE(Press("start"));
    // Goes 150 over the budget to show that neither the win nor the caption caps the sum: with a
    // budget of 1000 the finish screen reads "1150/1000".
    gm->SpentMoney(gm->moneyMax + 150);
    gm->FinishGame();
    EXPECT_EQ(ui->txtLevel->text(), "LEVEL 2") << "the caption shows the next level at once";
    // The finish screen comes 3 s after the win. Checking at 2.9 s and again at 3.0 s pins the
    // delay from both sides.
    Run(2.9f);
    EXPECT_EQ(ui->screen, Screen::Game);
    EXPECT_FALSE(MainShown());
    Run(0.1f);
    EXPECT_EQ(ui->screen, Screen::Finish);
    EXPECT_EQ(screens.back(), "finish");
    EXPECT_TRUE(MainShown());
    EXPECT_FALSE(Reachable("next")) << "pressable once the buttons have faded in";
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgFinish->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->cgProgress->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ui->cgMoney->alpha(), 0.0f);
    EXPECT_TRUE(Reachable("next"));
    EXPECT_FALSE(Reachable("start"));
    EXPECT_FALSE(Reachable("replay"));
    // The word of praise can differ from run to run, so any of the three is accepted.
    const std::string word = ui->txtFinishWord->text();
    EXPECT_TRUE(word == "FANTASTIC" || word == "GOOD" || word == "NICE") << word;
    const std::string spent = std::to_string(gm->moneyMax + 150);
    EXPECT_EQ(ui->txtMoneyFinish->text(), spent + "/" + std::to_string(gm->moneyMax));

    // These handles turn false once their objects are destroyed, which is how the old track is
    // seen to be gone. The list must not be empty, or the loop over it would pass without checking
    // anything.
    const auto before = TrackObjects();
    ASSERT_FALSE(before.empty());
    const int sessions = gm->GetSessionCount();
    ASSERT_TRUE(Press("next"));
    EXPECT_EQ(ui->screen, Screen::Game);
    EXPECT_EQ(screens.back(), "game");
    for (const auto& h : before) EXPECT_FALSE(h) << "the old track is gone";
    EXPECT_FALSE(TrackObjects().empty()) << "the next level is built";
    EXPECT_EQ(gm->level, 2);
    EXPECT_TRUE(gm->IsReady());
    // "next" starts the run by itself, so the session count rises here. After "replay" it stays
    // the same until start is pressed.
    EXPECT_EQ(gm->GetSessionCount(), sessions + 1);
    EXPECT_EQ(gm->Get_MoneySpent(), 0);
    EXPECT_EQ(ui->txtMoneyCurrent->text(), "0");
    EXPECT_EQ(ads.service->shownAd(), nullptr) << "the pacing check found no interstitial";
    EXPECT_TRUE(ui->imgFadeScreen->enabled()) << "the flash covers the change";
    Run(0.5f);
    EXPECT_FALSE(MainShown());
    EXPECT_FALSE(ui->imgFadeScreen->enabled());
    EXPECT_FLOAT_EQ(ui->cgFinish->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ui->cgProgress->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->cgMoney->alpha(), 1.0f);
}

TEST_F(ScreenFlowTest, FailThenReplayBuildsTheLevelAgainUnderTheMenu) {
    ASSERT_TRUE(Press("start"));
    // A quarter of the budget lies below the half from which a second chance is offered, so the
    // failure leads straight to the fail screen.
    const int spent = gm->moneyMax / 4;
    FailAfterSpending(spent);
    EXPECT_EQ(ui->screen, Screen::Fail);
    EXPECT_TRUE(MainShown());
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgFail->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->cgMoney->alpha(), 0.0f);
    EXPECT_EQ(ui->txtMoneyCurrent_Fail->text(), std::to_string(spent));
    EXPECT_EQ(ui->txtMoneyMax_Fail->text(), "/" + std::to_string(gm->moneyMax));
    EXPECT_EQ(ui->txtMoneyCurrent_Fail->color(), ui->colorMoneyLess_Fail);
    EXPECT_TRUE(Reachable("replay"));
    EXPECT_FALSE(Reachable("start"));
    EXPECT_FALSE(Reachable("next"));

    const auto before = TrackObjects();
    const int sessions = gm->GetSessionCount();
    ASSERT_TRUE(Press("replay"));
    EXPECT_EQ(ui->screen, Screen::Menu);
    // Compares the whole history, so an extra change, such as the menu being recorded twice, would
    // fail as well as a missing one.
    EXPECT_EQ(screens, (std::vector<std::string>{"game", "tutorial", "fail", "menu"}));
    for (const auto& h : before) EXPECT_FALSE(h);
    EXPECT_FALSE(TrackObjects().empty());
    EXPECT_FALSE(gm->IsReady()) << "the run starts only with start";
    EXPECT_EQ(gm->level, 1);
    EXPECT_EQ(gm->GetSessionCount(), sessions);
    EXPECT_TRUE(MainShown());
    // The three main buttons share one group, and the active flags decide which of them it shows.
    // Alpha alone could not tell START from REPLAY.
    EXPECT_TRUE(ui->btnStart->gameObject().activeSelf());
    EXPECT_FALSE(ui->btnReplay->gameObject().activeSelf());
    EXPECT_FALSE(ui->btnNext->gameObject().activeSelf());
    Run(0.3f);
    EXPECT_TRUE(Reachable("start"));
    EXPECT_FLOAT_EQ(ui->cgFail->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ui->cgMoney->alpha(), 1.0f);
    EXPECT_EQ(ui->txtMoneyCurrent->text(), "0");
    ASSERT_TRUE(Press("start"));
    EXPECT_TRUE(gm->IsReady());
}

// Checks the threshold at both sides of one half, and that the offer is used up by a continue: the
// third case is far enough at 0.8, but its second failure goes to the fail screen. Setting the
// level up again makes the offer available for the next case.
TEST_F(ScreenFlowTest, SecondChanceFromHalfWayOncePerSetUp) {
    struct Case {
        float progress;
        bool continued;
        Screen want;
    };
    for (const Case& c : {Case{0.49f, false, Screen::Fail}, Case{0.5f, false, Screen::SecondChance},
                          Case{0.8f, true, Screen::Fail}}) {
        // Each case begins with a fresh level and the menu, whatever screen the case before it
        // ended on; 0.4 s lets the fades finish before start is pressed.
        ui->BtnClick("replay");
        Run(0.4f);
        ASSERT_TRUE(Press("start"));
        // Adding 0.5 before the cast rounds to the nearest whole sum: with a budget of 200, 0.49
        // gives 98.5, cut to 98, and 0.5 gives 100. At an odd budget of 101 the half becomes 51
        // and not 50, which would miss the threshold. A budget above 50 keeps the 0.49 case under
        // one half.
        const int spent = static_cast<int>(c.progress * static_cast<float>(gm->moneyMax) + 0.5f);
        if (c.continued) {
            FailAfterSpending(spent);
            ASSERT_EQ(ui->screen, Screen::SecondChance);
            // Calls the ad callback directly, so no video has to be loaded or played to reach the
            // continue.
            ms->OnRewardedVideoReceivedReward(ms->RewardedAdUnit, "continue", 1.0f);  // the video granted its reward
            EXPECT_EQ(ui->screen, Screen::Game);
            EXPECT_TRUE(gm->IsReady());
            EXPECT_FALSE(ui->cgSecondChance->gameObject().activeSelf());
            // Outlasts the offer's 4 s, so a timer left running would have brought up the fail
            // screen by now.
            Run(4.5f);
            EXPECT_EQ(ui->screen, Screen::Game) << "a continue stops the offer's timer";
        }
        FailAfterSpending(spent);
        // In the continued case this is the second failure in one run, and the progress must still
        // be the same share of the budget, not twice as much.
        EXPECT_FLOAT_EQ(gm->Get_LevelProgress(), static_cast<float>(spent) / static_cast<float>(gm->moneyMax));
        EXPECT_EQ(ui->screen, c.want) << c.progress;
        // Leaves the offer and stops its timer before the next case, which would otherwise begin
        // with a countdown still running.
        if (ui->screen == Screen::SecondChance) ui->BtnClick("skip");
    }
}

TEST_F(ScreenFlowTest, SecondChanceTimerRunsOutIntoTheFailScreen) {
    ASSERT_TRUE(Press("start"));
    // Multiplying first matters in whole numbers: 1000 * 3 / 4 is 750, while 3 / 4 on its own
    // would be 0 and no offer would come.
    FailAfterSpending(gm->moneyMax * 3 / 4);
    ASSERT_EQ(ui->screen, Screen::SecondChance);
    EXPECT_TRUE(ui->cgSecondChance->gameObject().activeSelf());
    EXPECT_FALSE(MainShown()) << "the offer stands over the stopped run";
    Run(0.2f);
    EXPECT_FLOAT_EQ(ui->cgSecondChance->alpha(), 1.0f);
    EXPECT_TRUE(Reachable("skip"));
    ASSERT_TRUE(Press("secondChance"));  // no video is ready: nothing happens, the timer runs on
    EXPECT_EQ(ads.service->shownAd(), nullptr);
    EXPECT_EQ(ui->screen, Screen::SecondChance);
    // The two frames of 1/60 s taken off make up for those spent on the press, so 0.2 s and 1.8 s
    // add up to 2 s. A fill of one half at that point means the whole offer lasts 4 s.
    Run(1.8f - 2.0f / 60.0f);  // 2 s after the offer showed
    EXPECT_NEAR(ui->imgTimer->fillAmount(), 0.5f, 0.01f);
    // Brings the time to 3.95 s, just short of the end; the next 0.1 s crosses 4 s and the fail
    // screen must follow.
    Run(1.95f);
    EXPECT_EQ(ui->screen, Screen::SecondChance);
    Run(0.1f);
    EXPECT_EQ(ui->screen, Screen::Fail);
    EXPECT_FALSE(ui->cgSecondChance->gameObject().activeSelf());
    EXPECT_TRUE(MainShown());
    Run(0.3f);
    EXPECT_TRUE(Reachable("replay"));
    EXPECT_EQ(screens, (std::vector<std::string>{"game", "tutorial", "secondChance", "fail"}));
}

TEST_F(ScreenFlowTest, SkipShowsTheFailScreenOnceAndAClosedVideoShowsTheOfferAgain) {
    ASSERT_TRUE(Press("start"));
    FailAfterSpending(gm->moneyMax * 3 / 4);
    // Lets the timer run to about a quarter, so the zero fill checked below can only come from a
    // restart.
    Run(1.0f);
    // Closed without the reward: the offer again, its timer from the start.
    ms->OnRewardedVideoClosedEvent(ms->RewardedAdUnit);
    EXPECT_EQ(ui->screen, Screen::SecondChance);
    EXPECT_EQ(Count("secondChance"), 2);
    EXPECT_FLOAT_EQ(ui->imgTimer->fillAmount(), 0.0f);
    Run(0.2f);
    ASSERT_TRUE(Press("skip"));
    EXPECT_EQ(ui->screen, Screen::Fail);
    EXPECT_FALSE(ui->cgSecondChance->gameObject().activeSelf());
    // More than a full 4 s offer. Both the first timer and the one restarted by the closed video
    // would have fired by now if skip had left either running.
    Run(5.0f);
    EXPECT_EQ(Count("fail"), 1) << "no timer is left to show the fail screen again";
    EXPECT_EQ(ui->screen, Screen::Fail);
}

TEST_F(ScreenFlowTest, KeyboardPressesTheButtonInFront) {
    Run(0.1f);
    // Three different keys are used on three screens: Enter presses START, Escape presses skip and
    // Space presses REPLAY.
    PressKey(eng::Key::Enter);
    EXPECT_EQ(ui->screen, Screen::Game);
    FailAfterSpending(gm->moneyMax * 3 / 4);
    Run(0.2f);
    ASSERT_EQ(ui->screen, Screen::SecondChance);
    PressKey(eng::Key::Escape);
    EXPECT_EQ(ui->screen, Screen::Fail);
    // The keyboard step waits out the same fade as a tap does, because REPLAY takes presses only
    // once the buttons are fully in.
    Run(0.3f);
    PressKey(eng::Key::Space);
    EXPECT_EQ(ui->screen, Screen::Menu);
}

TEST_F(ScreenFlowTest, HudFollowsMoneyProgressLevelAndLives) {
    ASSERT_TRUE(Press("start"));
    const int budget = gm->moneyMax;
    // Reads the bar's size afresh at each call. Its width is 2600 times the share of the budget
    // spent, so one half gives 1300; the height stays at 60.
    const auto width = [this] { return ui->rectProgress->sizeDelta(); };
    gm->SpentMoney(budget / 2);
    EXPECT_EQ(ui->txtMoneyCurrent->text(), std::to_string(budget / 2));
    EXPECT_EQ(ui->txtMoneyMax->text(), "/" + std::to_string(budget));
    EXPECT_NEAR(width().x, 1300.0f, 0.5f);
    EXPECT_FLOAT_EQ(width().y, 60.0f);
    // SpentMoney adds to the total, so what is already spent is taken off: with a budget of 1000
    // and 500 spent, this adds 499 and leaves 999. One more unit then shows that the colour
    // changes exactly on reaching the budget.
    gm->SpentMoney(budget - 1 - gm->Get_MoneySpent());
    EXPECT_EQ(ui->txtMoneyCurrent->color(), ui->colorMoneyCurrent);
    gm->SpentMoney(1);
    EXPECT_EQ(ui->txtMoneyCurrent->color(), ui->colorMoneyMax);
    EXPECT_NEAR(width().x, 2600.0f, 0.5f);

    // Lives: the pop-up shows the lives held before each loss and sends the one lost up and away.
    ASSERT_EQ(gm->lifeMax, 3);
    // Gives the enabled flags in array order, the order in which the lives are lost: index 0 goes
    // first.
    const auto shown = [this] {
        std::vector<bool> out;
        for (const auto& img : ui->imgLivesArray) out.push_back(img->enabled());
        return out;
    };
    // The first loss shows all three images although two lives remain, because the pop-up starts
    // from the lives held before it. After 0.6 s the first image has risen by 130 and faded, while
    // its neighbour is unchanged.
    gm->HitCallback({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    Run(0.6f);
    EXPECT_FLOAT_EQ(ui->cgLife->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->imgLivesArray[0]->GetComponent<eng::RectTransform>()->anchoredPosition().y, 130.0f);
    EXPECT_FLOAT_EQ(ui->imgLivesArray[0]->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ui->imgLivesArray[1]->alpha(), 1.0f);
    // Brings the time to 1.75 s after the loss, past the fade that begins at 1.5 s, so the second
    // loss opens the pop-up anew.
    Run(1.15f);
    EXPECT_FLOAT_EQ(ui->cgLife->alpha(), 0.0f) << "faded out from 1.5 s after the loss";
    gm->HitCallback({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
    // The image moved by the first loss is back at its starting height, though it is now disabled.
    // Without this reset the positions would drift from one showing to the next.
    EXPECT_FLOAT_EQ(ui->imgLivesArray[0]->GetComponent<eng::RectTransform>()->anchoredPosition().y, 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(ui->imgLivesArray[1]->alpha(), 0.0f);

    gm->FinishGame();
    EXPECT_FLOAT_EQ(width().x, 2800.0f) << "the finished bar is drawn wider than a full one";
    EXPECT_EQ(ui->txtLevel->text(), "LEVEL 2");
}

TEST_F(ScreenFlowTest, FulfilledQuestShowsItsRewardThenTheFinishScreen) {
    // Taken before the win and held by a shared pointer, so the reward's name can still be
    // compared later, whatever questActive points to by then.
    const std::shared_ptr<game::Quest> quest = qm->questActive;
    ASSERT_NO_FATAL_FAILURE(WinWithTheQuestFulfilled());
    Run(3.0f);
    ASSERT_EQ(ui->screen, Screen::QuestReward);
    EXPECT_EQ(screens.back(), "questReward");
    EXPECT_TRUE(ui->canvasPopUps->isActiveAndEnabled());
    EXPECT_FALSE(MainShown());
    ASSERT_EQ(ui->pivot3D->childCount(), 1u);
    // The reference is good only until the pop-up has closed, when the copy under the pivot is
    // destroyed; it is not used after that.
    eng::Transform& item = ui->pivot3D->GetChild(0);
    EXPECT_EQ(item.gameObject().name(), quest->rewardItemID + "(Clone)");
    EXPECT_FLOAT_EQ(item.localScale().x, 0.0f);
    EXPECT_FALSE(Reachable("closeReward")) << "the close button grows in only after 5 s";
    // The entrance clip and the aura from the start, then the idle clip and the sparkle from 2.167 s.
    ASSERT_TRUE(ui->animReward && ui->psAura && ui->psIdle);
    // From here the times add up from the moment the pop-up showed: 0.05, 2.1, 2.2, 2.45, 4.95 and
    // 5.45 s. The steps at 2.1 and 2.2 lie on either side of the change at 2.167 s, the last two
    // on either side of the close button's arrival.
    Run(0.05f);
    EXPECT_TRUE(ui->animReward->IsPlaying(game::names::ui::kQuestRewardClip));
    EXPECT_TRUE(ui->psAura->isEmitting());
    EXPECT_FALSE(ui->psIdle->isEmitting());
    Run(2.05f);
    EXPECT_TRUE(ui->animReward->IsPlaying(game::names::ui::kQuestRewardClip)) << "2.1 s in";
    EXPECT_TRUE(ui->psAura->isEmitting());
    Run(0.1f);
    EXPECT_TRUE(ui->animReward->IsPlaying(game::names::ui::kQuestRewardIdleClip)) << "2.2 s in";
    EXPECT_FALSE(ui->psAura->isEmitting());
    EXPECT_TRUE(ui->psIdle->isEmitting());
    Run(0.25f);
    EXPECT_NEAR(item.localScale().x, 1.0f, 1e-4f) << "popped up from 1.8 s";
    Run(2.5f);
    EXPECT_FALSE(Reachable("closeReward"));
    // The finish screen waits behind the reward, so its button must not be pressable early.
    EXPECT_FALSE(Press("next"));
    Run(0.5f);
    ASSERT_TRUE(Reachable("closeReward"));
    PressKey(eng::Key::Escape);
    EXPECT_EQ(ui->screen, Screen::Finish) << "closing hands over to the finish screen at once";
    EXPECT_FALSE(ui->psAura->isEmitting());
    EXPECT_FALSE(ui->psIdle->isEmitting());
    Run(0.35f);
    EXPECT_FALSE(ui->animReward->IsPlaying()) << "stopped once the pop-up has faded";
    EXPECT_FALSE(ui->canvasPopUps->isActiveAndEnabled());
    EXPECT_EQ(ui->pivot3D->childCount(), 0u) << "the item copy is gone";
    EXPECT_TRUE(Reachable("next"));
    EXPECT_EQ(screens, (std::vector<std::string>{"game", "tutorial", "questReward", "finish"}));
}

// The reward item is drawn by its own camera over the whole pop-up (the dimmed backdrop and the
// card under it), into the stage between the card and the close button: on a phone held either way
// and on a desktop window, every corner of the item is on screen, below the card and above the button.
TEST_F(ScreenFlowTest, QuestRewardItemStandsInFullViewBetweenCardAndCloseButton) {
    ASSERT_NO_FATAL_FAILURE(WinWithTheQuestFulfilled());
    Run(3.0f + 5.5f);  // the item popped up, the close button grown in
    ASSERT_EQ(ui->screen, Screen::QuestReward);
    ASSERT_EQ(ui->pivot3D->childCount(), 1u);
    eng::GameObject& item = ui->pivot3D->GetChild(0).gameObject();
    // The item's camera sits on the parent of the pivot, apart from the main camera.
    auto* camera = ui->pivot3D->parent()->gameObject().GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->drawsOverInterface());
    EXPECT_EQ(item.layer(), ui->pivot3D->gameObject().layer());
    EXPECT_TRUE(camera->SeesLayer(item.layer()));
    // The mask must be exactly one bit: layer 5, for instance, gives 1 << 5 = 32. One more bit
    // would draw other objects over the pop-up too.
    EXPECT_EQ(camera->cullingMask(), 1u << item.layer()) << "the reward camera draws nothing of the shop";
    EXPECT_NE(eng::Camera::main(), camera);

    eng::GameObject* card = nullptr;
    eng::GameObject* backdrop = nullptr;
    // Searches the direct children by name. The pointers stay null when a name is missing, and the
    // assertion after the loop stops the test before they are used.
    for (std::size_t i = 0; i < ui->cgQuestReward->transform().childCount(); ++i) {
        eng::GameObject& child = ui->cgQuestReward->transform().GetChild(i).gameObject();
        if (child.name() == "card") card = &child;
        if (child.name() == "backdrop") backdrop = &child;
    }
    ASSERT_TRUE(card && backdrop);
    ASSERT_NE(backdrop->GetComponent<eng::Image>(), nullptr);
    EXPECT_GT(backdrop->GetComponent<eng::Image>()->color().a, 0.5f) << "the screen behind is dimmed";

    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 2340}, Size{1280, 720}, Size{1920, 1080}, Size{960, 960}}) {
        eng::Screen::SetSize(size.w, size.h);
        // A frame has to pass after the size changes, so that layout and cameras follow it before
        // any rectangle is read.
        Frame();
        const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
        const eng::Rect screen{{0.0f, 0.0f}, {w, h}};
        const eng::Rect backdropRect = backdrop->GetComponent<eng::RectTransform>()->ScreenBounds();
        EXPECT_EQ(backdropRect, screen) << size.w << "x" << size.h;
        const eng::Rect cardRect = card->GetComponent<eng::RectTransform>()->ScreenBounds();
        const eng::Rect closeRect = ui->btnCloseReward->GetComponent<eng::RectTransform>()->ScreenBounds();
        EXPECT_GT(closeRect.min.y, 0.0f) << size.w << "x" << size.h;
        EXPECT_LT(cardRect.max.y, h) << size.w << "x" << size.h;

        // Joins the world boxes of all the item's renderers. The box encloses the whole item, so
        // if its corners fit on the stage, the item does too. An empty box would have no corners
        // worth projecting.
        eng::Bounds bounds;
        for (const eng::Renderer* r : item.GetComponentsInChildren<eng::Renderer>()) bounds.Encapsulate(r->worldBounds());
        ASSERT_FALSE(bounds.empty());
        // Starts inside out, with the minimum far above the maximum, so the first projected corner
        // sets both ends.
        eng::Rect drawn{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        // Each bit of the index picks the far or near side on one axis. Corner 5 is binary 101:
        // max x, min y, max z. From 0 to 7 this visits all eight corners once.
        for (int corner = 0; corner < 8; ++corner) {
            const eng::Vec3 p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                              corner & 4 ? bounds.max.z : bounds.min.z};
            const eng::Vec3 at = camera->WorldToScreenPoint(p);
            // A point nearer than the near plane, or behind the camera, has no meaningful place on
            // screen, so the depth is checked along with x and y.
            EXPECT_GT(at.z, camera->nearClipPlane());
            drawn.min = glm::min(drawn.min, eng::Vec2(at));
            drawn.max = glm::max(drawn.max, eng::Vec2(at));
        }
        const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
        EXPECT_GT(drawn.min.x, 0.0f) << where;
        EXPECT_LT(drawn.max.x, w) << where;
        EXPECT_GT(drawn.min.y, closeRect.max.y) << where << ": above the close button";
        EXPECT_LT(drawn.max.y, cardRect.min.y) << where << ": below the card";
        // Guards against passing by shrinking the item: in a window 960 high it must be more than
        // 144 pixels tall.
        EXPECT_GT(drawn.height(), h * 0.15f) << where << ": large enough to be the picture of the pop-up";
    }
}

// No element of a screen lies on another in any window: a portrait phone, a tall one, landscape
// phones and desktops, a square window. The menu's HUD, start button, side buttons with their
// captions, quest card and debug level field; in a run, the HUD, the quest bar's slots, the lives,
// the tutorial's caption and the arrows.
TEST_F(ScreenFlowTest, NoElementOfAScreenLiesOnAnotherInAnyWindow) {
    struct Part {
        std::string name;
        eng::Handle<eng::RectTransform> rect;
    };
    // Returns null when the child is missing; the assertions over each list catch that by name
    // before check reads any rectangle.
    const auto child = [](eng::Component& c, const char* name) -> eng::RectTransform* {
        eng::GameObject* go = c.gameObject().FindChild(name);
        return go ? go->GetComponent<eng::RectTransform>() : nullptr;
    };
    const auto rectOf = [](eng::Component& c) { return c.gameObject().GetComponent<eng::RectTransform>(); };
    std::vector<Part> hud{{"level", ui->txtLevel->gameObject().parent()->GetComponent<eng::RectTransform>()},
                          {"money", rectOf(*ui->cgMoney)}};
    // The menu and the run both start from copies of the HUD, since it is on screen in both.
    std::vector<Part> menu = hud;
    menu.push_back({"start", rectOf(*ui->btnStart)});
    menu.push_back({"start hint", child(*ui->btnStart, "hint")});
    for (eng::Button* b : {ui->btnSettings.get(), ui->btnSocials.get(), ui->btnSkins.get(), ui->btnCollections.get()}) {
        menu.push_back({b->gameObject().name(), rectOf(*b)});
        menu.push_back({b->gameObject().name() + " caption", child(*b, "caption")});
    }
    menu.push_back({"quest card", child(*ui->rectQuestPopup, "card")});
    menu.push_back({"level field", child(*ui->canvasMain, "levelField")});
    for (const Part& p : menu) ASSERT_TRUE(p.rect) << p.name;

    // Every part inside the window and off every other, in each window.
    const auto check = [this](const std::vector<Part>& parts, const char* screenName) {
        // The comparisons are strict, so parts that only touch don't count as overlapping: spans 0
        // to 100 and 100 to 200 fail at 100 < 100.
        const auto overlap = [](const eng::Rect& a, const eng::Rect& b) {
            return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        };
        struct Size {
            int w, h;
        };
        for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1080, 2340}, Size{844, 390}, Size{1280, 720},
                                Size{1920, 1080}, Size{900, 900}}) {
            eng::Screen::SetSize(size.w, size.h);
            Frame();
            const std::string where = std::string(screenName) + " " + std::to_string(size.w) + "x" + std::to_string(size.h);
            const eng::Rect screen{{0.0f, 0.0f}, {static_cast<float>(size.w), static_cast<float>(size.h)}};
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const eng::Rect a = parts[i].rect->ScreenBounds();
                EXPECT_TRUE(screen.Contains(a.min) && screen.Contains(a.max)) << where << ": " << parts[i].name;
                // Starting at i + 1 compares each pair once and never a part with itself: three
                // parts give 0-1, 0-2 and 1-2.
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(overlap(a, parts[j].rect->ScreenBounds()))
                        << where << ": " << parts[i].name << " on " << parts[j].name;
            }
        }
        // Goes back to the usual window, so the start press between the two checks is made in the
        // same layout as in the other tests.
        eng::Screen::SetSize(540, 960);
        Frame();
    };
    check(menu, "menu");

    ASSERT_TRUE(Press("start"));
    Run(0.5f);
    std::vector<Part> run = hud;
    // Only slots in use are added. An inactive slot is not drawn, so its rectangle must not count
    // as lying on something.
    for (const auto& slot : ui->rectQuestBarItems)
        if (slot->gameObject().activeSelf()) run.push_back({"quest slot", slot});
    ASSERT_GT(run.size(), hud.size()) << "level 1's quest wants an item";
    run.push_back({"lives", rectOf(*ui->cgLife)});
    run.push_back({"tutorial caption", child(*ui->cgTutor, "caption")});
    run.push_back({"arrow up", child(*ui->cgArrows, "btnUp")});
    run.push_back({"arrow down", child(*ui->cgArrows, "btnDown")});
    for (const Part& p : run) ASSERT_TRUE(p.rect) << p.name;
    check(run, "run");
}

// The swipe tutorial plays when one of the first three runs ever started is started with start on
// level 1. The built screens have no tutorial overlay, so the test gives the controller one.
TEST_F(ScreenFlowTest, TutorialOnlyInTheFirstThreeRunsOfLevelOne) {
    eng::GameObject& overlay = ui->canvasInGame->gameObject().CreateChild("tutor");
    overlay.AddComponent<eng::RectTransform>().Stretch();
    // Must be set before the first start, since the controller works on the overlay it finds in
    // this field.
    ui->cgTutor = &overlay.AddComponent<eng::PanelGroup>();
    eng::GameObject& hand = overlay.CreateChild("hand");
    hand.AddComponent<eng::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {40.0f, 0.0f}, {100.0f, 100.0f});
    hand.AddComponent<eng::PanelGroup>().SetAlpha(0.0f);
    struct Case {
        int sessionsBefore;
        int level;
        bool plays;
    };
    // The limits from both sides: with 2 earlier sessions the run is the third and plays, with 3
    // it is the fourth and doesn't. The last case has no earlier sessions but is on level 2, so
    // the level alone rules it out.
    for (const Case& c : {Case{0, 1, true}, Case{2, 1, true}, Case{3, 1, false}, Case{0, 2, false}}) {
        // Both values are stored before "replay" sets the level up, so that the set-up and the
        // start after it work from this case's numbers.
        store.SetInt(game::SavedState::kSession, c.sessionsBefore);
        store.SetInt(game::SavedState::kLevel, c.level);
        // Clears what an earlier case may have left, so a visible overlay below can only come from
        // this start.
        ui->cgTutor->SetAlpha(0.0f);
        ui->BtnClick("replay");
        Run(0.4f);
        ASSERT_TRUE(Press("start"));
        Run(0.5f);
        // Compares two truth values, so the cases that must not play are checked as strictly as
        // those that must.
        EXPECT_EQ(ui->cgTutor->alpha() > 0.99f, c.plays) << c.sessionsBefore << " level " << c.level;
        if (c.plays) {
            // The hand strokes from -550 up to 0 in 0.35 s, fading in and out on the way.
            const auto* r = hand.GetComponent<eng::RectTransform>();
            EXPECT_FLOAT_EQ(r->anchoredPosition().x, 40.0f);
            EXPECT_FLOAT_EQ(r->anchoredPosition().y, 0.0f);
            // Together with the 0.5 s above this makes 5.7 s, just past the end of the tutorial.
            Run(5.2f);
            EXPECT_FLOAT_EQ(ui->cgTutor->alpha(), 0.0f) << "gone 5.5 s after the start";
        }
        // Nothing was spent, so the progress is 0 and no second chance is offered. The 3 s after
        // it let the failure play out before the next case presses replay.
        gm->FailGame();
        Run(3.0f);
    }
}

}  // namespace
}  // namespace uitest
