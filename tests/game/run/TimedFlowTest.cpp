// What the run controller does later: steering 1 s after the start, the result screens 3 s after a
// fail or a finish (the second-chance rule, the quest reward first), quest items flying to the quest
// bar, the finish tape and the skin figure of the finish section.
#include "RunFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextMesh.h"

namespace gametest {
namespace {

using Screen = game::UI_Controller::Screen;

// Fixture for the delayed steps of a run. Tests prepare the quest and the store first, run one
// frame, and only then start the game. Delays are checked from both sides, just before and just at
// the moment they end.
class TimedFlowTest : public RunFixture {
protected:
    std::shared_ptr<game::Quest> quest;
    std::vector<game::CollectItem> counted;  // the quest's updates, as its quest bar receives them

    // Builds a quest that asks for `count` Ducks and makes it both the sole entry of the quest
    // list and the active quest. The handler captures the fixture, so `counted` fills in the order
    // the updates are raised.
    void WantDucks(int count) {
        quest = std::make_shared<game::Quest>();
        quest->ID = "Q1";
        quest->rewardItemID = "Crown";
        quest->collectItems = {{"Duck", count, nullptr}};
        qm->quests = {quest};
        qm->questActive = quest;
        quest->OnUpdate.Subscribe([this](const game::CollectItem& item, bool) { counted.push_back(item); });
    }
    // Returns the DropItem of an instantiated copy, not of the template, so the object carries the
    // "(Clone)" mark that quest counting has to remove.
    game::DropItem& Duck() {
        GameObject& t = MakeItem("Duck", 70, 0.5f, true, 2);
        return *scene->Instantiate(t).GetComponent<game::DropItem>();
    }
};

TEST_F(TimedFlowTest, SteeringStartsOneSecondAfterTheStart) {
    scene->Frame();
    gm->StartGame();
    // Stops one sixtieth of a second short of the delay, so that the next step alone crosses it.
    Run(59.0f / 60.0f);
    EXPECT_FALSE(gm->inControl);
    Run(1.0f / 60.0f);
    EXPECT_TRUE(gm->inControl);
}

TEST_F(TimedFlowTest, FailShowsTheSecondChanceFromHalfWayOnceAndTheFailScreenOtherwise) {
    scene->Frame();
    struct Case {
        int spent;
        bool continued;
        Screen want;
    };
    // 490 lies just below the half-way mark and 500 exactly on it, so the bound is inclusive. 900
    // is well past it, but a run that was already continued gets no second offer.
    for (const Case& c : {Case{490, false, Screen::Fail}, Case{500, false, Screen::SecondChance},
                          Case{900, true, Screen::Fail}}) {
        gm->CleanUP();
        gm->InitGame();
        // The previous case left the interface on its result screen, and the check at 2.9 s needs
        // to start from Game.
        ui->screen = Screen::Game;
        gm->StartGame();
        gm->SpentMoney(c.spent);
        // Uses up the one continue before the fail that is measured. No time passes between the
        // two fails.
        if (c.continued) {
            gm->FailGame();
            gm->ContinueGame();
        }
        gm->FailGame();
        Run(2.9f);
        EXPECT_EQ(ui->screen, Screen::Game) << c.spent;
        Run(0.1f);
        EXPECT_EQ(ui->screen, c.want) << c.spent;
    }
}

TEST_F(TimedFlowTest, FulfilledQuestShowsItsRewardBeforeTheResult) {
    WantDucks(1);
    scene->Frame();
    // Stored progress of 1 meets the wanted count of 1, so the quest is fulfilled without touching
    // an item.
    store.SetInt("gameplay.quest.Q1.progress.Duck", 1);
    gm->StartGame();
    gm->FinishGame();
    Run(3.0f);
    EXPECT_EQ(ui->screen, Screen::QuestReward);
    // Closing the reward leads straight to the postponed result screen, with no further frame
    // needed.
    ui->HideQuestReward();
    EXPECT_EQ(ui->screen, Screen::Finish);

    gm->CleanUP();
    gm->InitGame();  // the fulfilled quest is completed at the next set-up
    EXPECT_EQ(store.GetInt("gameplay.quest.Q1.state"), 1);
    EXPECT_EQ(store.GetInt("Notify.collect"), 1);
    gm->StartGame();
    gm->FailGame();
    Run(3.0f);
    EXPECT_EQ(ui->screen, Screen::Fail) << "no quest is locked any more: no reward";
}

TEST_F(TimedFlowTest, WantedItemFliesToTheQuestBarAndCountsUnderItsTemplateName) {
    // Two are wanted, so the single duck below leaves the quest unfulfilled.
    WantDucks(2);
    scene->Frame();
    GameObject& bar = scene->CreateObject("questBar");
    // The height of 5 is what the duck's final position is compared with.
    bar.transform().SetPosition({0.0f, 5.0f, 3.0f});
    ui->trQuestBar = &bar.transform();
    gm->StartGame();
    game::DropItem& duck = Duck();
    ASSERT_EQ(duck.gameObject().name(), "Duck(Clone)");
    gm->DropCallback(&duck);
    EXPECT_TRUE(duck.dropped);
    Run(0.2f);
    // The run ends between the touch and the 0.3 s mark at which the price is spent; the price and
    // the quest count must still arrive.
    gm->FailGame();  // 0.2 s after the touch
    Run(0.1f);
    EXPECT_EQ(gm->Get_MoneySpent(), 70) << "spent 0.3 s after the touch, without the ready test";
    EXPECT_TRUE(duck.GetComponent<eng::RigidBody>()->isKinematic()) << "frozen for its flight";
    Run(0.5f);
    EXPECT_EQ(store.GetInt("gameplay.quest.Q1.progress.Duck"), 1) << "counted 0.8 s after the touch";
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].ID, "Duck");
    EXPECT_EQ(counted[0].Count, 1);
    EXPECT_NEAR(duck.transform().position().y, 5.0f, 1e-4f);
    EXPECT_FALSE(duck.gameObject().activeSelf()) << "hidden at the end of its flight";
    // A contact after the flight must not spend the price again: the total stays 70, not 140.
    duck.OnContactBegin("Finish");
    EXPECT_EQ(gm->Get_MoneySpent(), 70);
}

TEST_F(TimedFlowTest, FinishTapeAndTheNextSkinFigure) {
    store.SetInt("gameplay.level", 2);  // finishing level 2 unlocks Skin3
    scene->Frame();
    gm->GenerateFinish({1.0f, 0.0f, 20.0f});
    eng::Transform& finish = *gm->transFinish;
    EXPECT_FALSE(finish.Find("lenta")->gameObject().activeSelf());
    Run(0.5f);
    EXPECT_TRUE(finish.Find("lenta")->gameObject().activeSelf());
    eng::Transform* figure = finish.Find("NewSkin");
    ASSERT_NE(figure, nullptr);
    // A skin unlocked by this very finish stands at skinPos2 without a banner; one that is still
    // further away stands at skinPos with the banner naming its level.
    EXPECT_EQ(figure->position(), finish.Find("skinPos2")->position());
    EXPECT_FALSE(finish.Find("banner2")->gameObject().activeSelf());

    gm->CleanUP();
    store.SetInt("gameplay.level", 1);  // the next skin (Skin3) is two levels away
    gm->InitGame();
    gm->GenerateFinish({1.0f, 0.0f, 20.0f});
    // Fetched again because the second GenerateFinish sets a new finish; the earlier reference
    // belongs to the run that was cleaned up.
    eng::Transform& f2 = *gm->transFinish;
    EXPECT_EQ(f2.Find("NewSkin")->position(), f2.Find("skinPos")->position());
    EXPECT_TRUE(f2.Find("banner2")->gameObject().activeSelf());
    auto* text = f2.Find("banner2")->Find("txtLevel")->gameObject().GetComponent<eng::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "LEVEL\n2") << "the level whose finish unlocks it";
}

}  // namespace
}  // namespace gametest
