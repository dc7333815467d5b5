// Collection quests: the requirement queries, progress stored per item (and surviving a restart),
// the update event, completion at the next set-up after a won or lost level, the last quest staying
// active, counts passing the requirement, and the quest markers once every quest is fulfilled.
#include "QuestFixture.h"

namespace gametest {
namespace {

using game::CollectItem;

// Each test boots the three-quest game through BootGame, drives the quest manager directly, and
// then checks the store, the quest queries or the recorded updates. GoogleTest builds a new
// fixture object per test, so `updates` starts empty each time.
class QuestTest : public QuestFixture {};

TEST_F(QuestTest, FreshStoreActivatesTheFirstQuestAndFillsTheIconsFromTheCatalogue) {
    auto authored = eng::Sprite::Create(eng::Texture::White());
    auto first = eng::Sprite::Create(eng::Texture::White());
    auto last = eng::Sprite::Create(eng::Texture::White());
    BootGame([&] {
        // Authored inside the boot callback because the controllers wake right after it, and the
        // icons must be in the catalogue by then.
        duck->GetComponent<game::DropItem>()->icon = first;
        GameObject& again = MakeItem("Duck", 40);
        again.GetComponent<game::DropItem>()->icon = last;
        // Appended behind the original Duck, so list order decides which icon the quests get.
        db->items.push_back(&again);
        quests[2]->collectItems.push_back({"Ghost", 1, authored});
    });
    EXPECT_EQ(qm->GetActiveQuest(), quests[0]);
    // A quest counts as locked until it is closed, so a fresh store has three locked and none
    // unlocked.
    EXPECT_EQ(qm->GetLockedQuestCount(), 3);
    EXPECT_EQ(qm->GetUnlockedQuestCount(), 0);
    EXPECT_EQ(quests[0]->GetDataRequire("Duck").Icon, last) << "of two templates with the name, the last gives the icon";
    EXPECT_EQ(quests[2]->GetDataRequire("Duck").Icon, last) << "every quest is filled, not only the active one";
    EXPECT_EQ(quests[2]->GetDataRequire("Ghost").Icon, authored) << "no template: the authored icon stays";
    EXPECT_EQ(qm->GetQuest("Q2"), quests[1]);
    EXPECT_EQ(qm->GetQuest("q2"), nullptr);
    EXPECT_EQ(qm->GetAllQuests(), quests);
}

TEST_F(QuestTest, RequirementQueriesForItemsAskedAndNotAsked) {
    BootGame();
    game::Quest& q = *quests[0];
    // Written to the store after the boot, yet GetData below reads 1: progress comes from the
    // store.
    store.SetInt("gameplay.quest.Q1.progress.Duck", 1);
    struct Case {
        std::string id;
        int count;
        bool complete;
    };
    // The count passed in is judged, not the stored one: Duck is stored as 1, but asking with 2 is
    // complete. An item with no requirement is complete even at 0.
    for (const Case& c : std::vector<Case>{{"Duck", 1, false}, {"Duck", 2, true}, {"Duck", 5, true},
                                           {"Cup", 0, false}, {"Cup", 1, true}, {"Jar", 0, true}})
        EXPECT_EQ(q.IsItemComplete({c.id, c.count, nullptr}), c.complete) << c.id << " x" << c.count;
    EXPECT_EQ(q.GetDataRequire("Jar").ID, "Duck") << "an item not asked for gives the first requirement";
    EXPECT_EQ(q.GetDataRequire("Cup").Count, 1);
    const CollectItem duckNow = q.GetData("Duck");
    EXPECT_EQ(duckNow.ID, "Duck");
    EXPECT_EQ(duckNow.Count, 1);
    EXPECT_EQ(duckNow.Icon, nullptr) << "progress entries carry no picture";
    // Unlike GetDataRequire, which falls back to the first requirement, GetData returns an empty
    // entry for an item not asked for.
    const CollectItem none = q.GetData("Jar");
    EXPECT_TRUE(none.ID.empty());
    EXPECT_EQ(none.Count, 0);
    const auto all = q.GetDataAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].ID, "Duck");
    EXPECT_EQ(all[0].Count, 1);
    EXPECT_EQ(all[1].ID, "Cup");
    EXPECT_EQ(all[1].Count, 0);
    EXPECT_TRUE(qm->IsItemUnderCollect("Duck"));
    EXPECT_FALSE(qm->IsItemUnderCollect("Jar"));
    // This query looks at rewards: Crown is what Q1 pays out, while Duck is only something it asks
    // for.
    EXPECT_TRUE(qm->IsItemUnderQuest("Crown"));
    EXPECT_FALSE(qm->IsItemUnderQuest("Duck"));
}

TEST_F(QuestTest, ProgressIsStoredPerItemAndEveryCountRaisesTheNewTotal) {
    BootGame();
    Listen(*quests[0]);
    qm->AddProgress("Duck", 1);
    qm->AddProgress("Duck", 1);
    // Ducks are at 2 of 2 but the cup is at 0 of 1, and the quest needs every requirement met.
    EXPECT_FALSE(qm->CheckQuestState());
    qm->AddProgress("Cup", 1);
    EXPECT_TRUE(qm->CheckQuestState());
    qm->AddProgress("Duck", 1);  // a late one still counts
    // The flag speaks for the item, not the quest: Duck reports complete at 2 while the cup is
    // still missing.
    EXPECT_EQ(updates, (std::vector<Update>{{"Duck", 1, false}, {"Duck", 2, true}, {"Cup", 1, true}, {"Duck", 3, true}}));
    EXPECT_EQ(Progress("Q1", "Duck"), 3);
    EXPECT_EQ(Progress("Q1", "Cup"), 1);
    EXPECT_EQ(Progress("Q2", "Cup"), 0) << "progress belongs to the quest it was counted for";
    EXPECT_FALSE(qm->IsItemUnderCollect("Duck"));
    EXPECT_TRUE(quests[0]->IsLocked()) << "fulfilled, but closed only at the next set-up";
    qm->AddProgress("Jar", 2);
    EXPECT_EQ(Progress("Q1", "Jar"), 2) << "an item the quest does not ask for is still stored";
    EXPECT_EQ(updates.back(), (Update{"Jar", 2, true}));
}

TEST_F(QuestTest, ProgressAndTheActiveQuestSurviveARestart) {
    BootGame();
    qm->AddProgress("Duck", 1);
    // Closing does not check the requirements: Q1 closes with one duck of two, and Q2 is active at
    // once to receive the cup.
    qm->CompleteActiveQuest();
    qm->AddProgress("Cup", 1);
    EXPECT_EQ(qm->GetActiveQuest(), quests[1]);

    // A new launch: a fresh scene and freshly loaded quests, the same store.
    scene.reset();
    // From here the test talks to `again`, since qm belonged to the scene just destroyed.
    scene = std::make_unique<eng::Scene>();
    GameObject& obj = scene->CreateObject("QuestManager");
    // Added asleep so the catalogue and quests are in place before SetActive wakes it and it
    // restores its state from the store.
    auto& again = AddAsleep<game::QuestManager>(obj);
    again.itemsDataBase = db;
    again.quests = {MakeQuest("Q1", "Crown", {{"Duck", 2, nullptr}, {"Cup", 1, nullptr}}),
                    MakeQuest("Q2", "Robot", {{"Cup", 1, nullptr}}), MakeQuest("Q3", "Vase", {{"Duck", 1, nullptr}})};
    obj.SetActive(true);
    ASSERT_EQ(again.GetActiveQuest(), again.quests[1]);
    EXPECT_FALSE(again.quests[0]->IsLocked());
    EXPECT_EQ(again.quests[0]->GetData("Duck").Count, 1);
    EXPECT_TRUE(again.CheckQuestState()) << "Q2's cup was counted before the restart";
    EXPECT_EQ(again.GetUnlockedQuestCount(), 1);
}

TEST_F(QuestTest, LastQuestStaysActiveOnceFulfilledAndThenNothingCounts) {
    BootGame();
    scene->Frame();  // first set-up
    // The index goes 0, 1, 2; the third call closes Q3 but has no next quest, so the index stays
    // at 2.
    for (int i = 0; i < 3; ++i) qm->CompleteActiveQuest();
    EXPECT_EQ(qm->GetActiveQuest(), quests[2]);
    EXPECT_EQ(store.GetInt("gameplay.quest.currentIndex"), 2);
    EXPECT_EQ(qm->GetLockedQuestCount(), 0);
    EXPECT_FALSE(qm->IsItemUnderQuest("Vase")) << "a fulfilled quest's reward is free";
    // Q3 was closed without its duck: the active quest still "needs" it, but no quest is locked.
    ASSERT_TRUE(qm->IsItemUnderCollect("Duck"));
    for (GameObject* copy : Fill(*duck)) EXPECT_FALSE(copy->child(1).activeSelf()) << "no marker once all are fulfilled";

    SetUpAgain();
    Listen(*quests[2]);
    gm->StartGame();
    gm->DropCallback(&ShelfCopy(*duck));
    // Longer than the 0.8 s counting delay, so a counted duck would have shown up by now.
    Run(1.5f);
    EXPECT_EQ(Progress("Q3", "Duck"), 0);
    EXPECT_TRUE(updates.empty()) << "nothing counted";
    EXPECT_EQ(gm->Get_MoneySpent(), 0) << "an ordinary item now: it spends only when it lands";
}

}  // namespace
}  // namespace gametest
