// The catalogue lookups: price windows, exclusions, the quest assortment on curved stands and the
// rewards held back while their quest is locked; the shuffle.
#include "../GameFixture.h"

namespace gametest {
namespace {

using game::StandType;

// Each test fills the catalogue inside Boot and then compares the names of the templates a lookup
// returns, in catalogue order.
class CatalogueTest : public GameFixture {
protected:
    std::vector<std::string> Names(const std::vector<Handle<GameObject>>& list) const {
        std::vector<std::string> out;
        for (const auto& h : list) out.push_back(h->name());
        return out;
    }
    // Appends a quest for one Duck. The active quest stays the first one added, however many
    // follow.
    std::shared_ptr<game::Quest> AddQuest(const std::string& id, const std::string& reward) {
        auto q = std::make_shared<game::Quest>();
        q->ID = id;
        q->rewardItemID = reward;
        q->collectItems = {{"Duck", 1, nullptr}};
        qm->quests.push_back(q);
        qm->questActive = qm->quests.front();
        return q;
    }
};

TEST_F(CatalogueTest, PriceWindowIncludesBothEndsAndCollectablesPassAnyWindow) {
    Boot([&] {
        // The prices lie on and one beside each end of the 20 to 50 window; the toy is far outside
        // it but collectable.
        db->itemsNormal = {&MakeItem("p19", 19), &MakeItem("p20", 20), &MakeItem("p50", 50), &MakeItem("p51", 51),
                           &MakeItem("toy", 900, 0.5f, true)};
    });
    EXPECT_EQ(Names(gm->GetNormalItemsFromDB(20, 50, {})), (std::vector<std::string>{"p20", "p50", "toy"}));
    EXPECT_EQ(Names(gm->GetItemsFromDB(StandType::linear, 20, 50, {"toy", "p20"})), (std::vector<std::string>{"p50"}))
        << "exclusions apply to collectables too";
    // Pyramids get nothing from the catalogue even with a window that covers every price.
    EXPECT_TRUE(gm->GetItemsFromDB(StandType::pyramid, 0, 1000, {}).empty());
}

TEST_F(CatalogueTest, ItemFromDBByExactName) {
    Boot([&] { db->items = {&MakeItem("Can", 5), &MakeItem("Can", 6)}; });
    ASSERT_NE(gm->GetItemFromDB("Can"), nullptr);
    // Of two entries with the same name the earlier one is returned.
    EXPECT_EQ(gm->GetItemFromDB("Can")->GetComponent<game::DropItem>()->price, 5);
    EXPECT_EQ(gm->GetItemFromDB("can"), nullptr);
}

TEST_F(CatalogueTest, CurvedStandsShowTheQuestAssortmentOnlyOnceAQuestIsFulfilled) {
    Boot([&] {
        db->itemsNormal = {&MakeItem("Jar", 30)};
        db->itemsQuest = {&MakeItem("Duck", 30, 0.5f, true)};
    });
    AddQuest("Q1", "Crown");
    AddQuest("Q2", "Robot");
    // No quest fulfilled: the normal assortment, and no random number is drawn.
    eng::Random before = eng::Random::Global();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Names(gm->GetItemsFromDB(StandType::curve, 0, 100, {})).front(), "Jar");
    // `before` is a copy of the generator taken ahead of the loop. Both give the same next number
    // only if the 50 lookups drew none.
    EXPECT_EQ(before.NextU32(), eng::Random::Global().NextU32());

    // State 1 marks Q1 as completed. One completed quest is enough, although Q2 is still locked.
    store.SetInt("gameplay.quest.Q1.state", 1);
    int quest = 0;
    for (int i = 0; i < 5000; ++i)
        if (Names(gm->GetItemsFromDB(StandType::curve, 0, 100, {})).front() == "Duck") ++quest;
    // One lookup in five uses the quest assortment, about 1000 of 5000; the tolerance allows 100
    // either way.
    EXPECT_NEAR(quest / 5000.0, 0.2, 0.02);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Names(gm->GetItemsFromDB(StandType::linear, 0, 100, {})).front(), "Jar");
}

TEST_F(CatalogueTest, RewardOfALockedQuestIsHeldBack) {
    Boot([&] {
        db->itemsQuest = {&MakeItem("Duck", 30, 0.5f, true), &MakeItem("Crown", 500, 0.5f, true),
                          &MakeItem("Vase", 500, 0.5f, false)};
    });
    AddQuest("Q1", "Crown");
    AddQuest("Q2", "Vase");
    // Crown is missing because Q1 is locked. Vase is also the reward of a locked quest but is not
    // collectable, so it stays. The 0 to 0 window would otherwise shut out all three.
    EXPECT_EQ(Names(gm->GetQuestItemsFromDB(0, 0, {})), (std::vector<std::string>{"Duck", "Vase"}))
        << "only collectable rewards are held back; prices are not used";
    store.SetInt("gameplay.quest.Q1.state", 1);
    // With Q1 completed Crown is offered, and Vase is now absent only because it is excluded by
    // name.
    EXPECT_EQ(Names(gm->GetQuestItemsFromDB(0, 0, {"Vase"})), (std::vector<std::string>{"Duck", "Crown"}));
}

TEST(ShuffleTest, EveryPermutationOfThreeAndTwoElementsSwapHalfTheTime) {
    // A fixed seed gives the same counts on each run, so the tolerances below cannot fail by
    // chance from one run to the next.
    eng::Random::Global().Seed(99);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        game::Extensions::Shuffle(v);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Three elements have six orders, so each is expected about 1000 times in 6000; 0.025 allows
    // 150 either way.
    for (const auto& [perm, n] : seen) EXPECT_NEAR(n / 6000.0, 1.0 / 6.0, 0.025);
    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> v{1, 2};
        game::Extensions::Shuffle(v);
        if (v[0] == 2) ++swapped;
    }
    EXPECT_NEAR(swapped / 4000.0, 0.5, 0.03);
    std::vector<int> one{7};
    eng::Random before = eng::Random::Global();
    game::Extensions::Shuffle(one);
    EXPECT_EQ(before.NextU32(), eng::Random::Global().NextU32()) << "one element draws nothing";
}

TEST(CloneNameTest, EveryCloneMarkIsRemoved) {
    EXPECT_EQ(game::Extensions::StripClone("Duck(Clone)"), "Duck");
    // A copy of a copy carries the mark twice, so removing just one would leave a name that
    // matches no template.
    EXPECT_EQ(game::Extensions::StripClone("Duck(Clone)(Clone)"), "Duck");
    EXPECT_EQ(game::Extensions::StripClone("Duck"), "Duck");
}

}  // namespace
}  // namespace gametest
