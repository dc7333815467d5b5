// Item containers: the fills of every sorting kind and their spacing, the price tag's band, the quest
// markers and the quest item put in place of some items.
#include "../GameFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace gametest {
namespace {

using game::ItemContainer;
using game::SortingType;

// Fills containers on a shelf that stands away from the origin, so a mix-up of local and world
// positions shows in the results. No frame runs after Boot, so each fill has to be complete when
// Generate returns.
class ContainerTest : public GameFixture {
protected:
    GameObject* shelf = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot([] {});
        shelf = &scene->CreateObject("shelf");
        shelf->transform().SetPosition({1.0f, 0.0f, 10.0f});
    }

    // Names of the copies under the container, in order (without "(Clone)").
    std::vector<std::string> Names(const ItemContainer& c) const {
        std::vector<std::string> out;
        for (GameObject* g : Children(c.content->gameObject())) out.push_back(game::Extensions::StripClone(g->name()));
        return out;
    }
    // Distances from the container's own origin, so the shelf's z of 10 drops out.
    std::vector<float> CentresZ(const ItemContainer& c) const {
        std::vector<float> out;
        for (GameObject* g : Children(c.content->gameObject()))
            out.push_back(g->transform().position().z - c.transform().position().z);
        return out;
    }
};

TEST_F(ContainerTest, SingleFillSpacesCopiesOfTheFirstEntryAlongTheShelf) {
    struct Case {
        float length, offset;
        std::vector<float> centres;
    };
    // The first centre lies half a depth in, at 0.25, and each next one a depth plus the offset
    // further, here 0.6. A copy is placed while its near edge lies before the end. With length 3.0
    // the edges are 0, 0.6, 1.2, 1.8 and 2.4; the next would be 3.0, so the fill stops at five.
    const Case cases[] = {
        {3.0f, 0.1f, {0.25f, 0.85f, 1.45f, 2.05f, 2.65f}},
        {0.9f, 0.0f, {0.25f, 0.75f}},  // the second reaches 1.0, past the end
        {0.2f, 0.0f, {0.25f}},         // at least one item whenever the length is above 0
        {0.0f, 0.0f, {}},
    };
    GameObject& can = MakeItem("Can", 40, 0.5f);
    for (const Case& k : cases) {
        ItemContainer& c = MakeContainer(*shelf, 0.0f, k.length, k.offset);
        c.prefabs = {&can};
        c.sortType = SortingType::single;
        c.Generate();
        const std::vector<float> got = CentresZ(c);
        ASSERT_EQ(got.size(), k.centres.size()) << k.length;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], k.centres[i], 1e-4f);
        for (GameObject* g : Children(c.content->gameObject())) {
            EXPECT_NEAR(g->transform().position().x, 1.0f, 1e-5f);
            EXPECT_EQ(g->name(), "Can(Clone)");
        }
    }
}

TEST_F(ContainerTest, SortingKindsPickEntriesInTheirOrder) {
    GameObject& a = MakeItem("A", 1, 0.5f);
    GameObject& b = MakeItem("B", 1, 0.5f);
    GameObject& c3 = MakeItem("C", 1, 0.5f);
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 3.0f);
    c.prefabs = {&a, &b, &c3};
    c.sortType = SortingType::sequental;
    c.Generate();
    // This kind moves on before it picks, so the fill starts with the second entry and reaches the
    // first one third. A length of 3.0 holds six items of depth 0.5.
    EXPECT_EQ(Names(c), (std::vector<std::string>{"B", "C", "A", "B", "C", "A"}));

    ItemContainer& g = MakeContainer(*shelf, 0.0f, 5.0f);  // room for ten
    g.prefabs = {&a, &b};
    g.sortType = SortingType::group;
    // Two copies per entry: the two entries use four of the ten places and the rest stays empty.
    g.count = 2;
    g.Generate();
    EXPECT_EQ(Names(g), (std::vector<std::string>{"A", "A", "B", "B"})) << "the fill ends after the last entry's turn";

    ItemContainer& r = MakeContainer(*shelf, 0.0f, 50.0f);
    r.prefabs = {&a, &b, &c3};
    r.sortType = SortingType::random;
    r.Generate();
    std::map<std::string, int> seen;
    for (const auto& n : Names(r)) ++seen[n];
    // A length of 50 over a depth of 0.5 gives 100 picks, so many that missing one of three
    // entries by chance is practically ruled out.
    EXPECT_EQ(Names(r).size(), 100u);
    EXPECT_EQ(seen.size(), 3u);
    r.prefabs = {&b};
    EXPECT_EQ(r.GetIndexRandom(0), 0);
}

TEST_F(ContainerTest, RefillReplacesTheCopiesAtOnce) {
    GameObject& a = MakeItem("A", 1, 0.5f);
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 1.0f);
    c.prefabs = {&a};
    c.Generate();
    // The second fill runs with no frame in between. If old copies went away only later, four
    // children would be counted instead of two.
    c.Generate();
    EXPECT_EQ(c.content->childCount(), 2u) << "old copies are gone before the new ones are placed";
}

TEST_F(ContainerTest, CatalogueFillShowsThePriceAndItsBand) {
    GameObject& cheap = MakeItem("Cheap", 99, 0.5f);
    db->itemsNormal = {&cheap};
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 1.0f);
    // This overload takes its entries from the catalogue through the kind and price window, so
    // `prefabs` need not be set, and it also switches the price tag on.
    c.Generate(SortingType::single, game::StandType::linear, 0, 1000, {});
    EXPECT_TRUE(c.transPrice->gameObject().activeSelf());
    EXPECT_EQ(Names(c), (std::vector<std::string>{"Cheap", "Cheap"}));
    // Two copies at 99 each.
    EXPECT_EQ(c.GetSumPrice(), 198);
}

TEST_F(ContainerTest, PriceTagShowsThePriceInItsBandColours) {
    GameObject& vase = MakeItem("Vase", 150, 0.5f);
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 1.0f);
    auto& text = c.transPrice->Find("text")->gameObject().AddComponent<eng::TextMesh>();
    auto& back = c.transPrice->Find("sprite")->gameObject().AddComponent<eng::SpriteRenderer>();
    ItemContainer& other = MakeContainer(*shelf, 2.0f, 1.0f);
    auto& otherText = other.transPrice->Find("text")->gameObject().AddComponent<eng::TextMesh>();
    // Puts both tags on one shared material. The colour set for the first must therefore go to a
    // material of its own, or the second tag would change with it.
    otherText.SetSharedMaterial(text.sharedMaterial());
    c.prefabs = {&vase};
    c.UpdatePrice();
    EXPECT_EQ(text.text(), "150");
    // 150 falls in the band with black text on a green back.
    EXPECT_EQ(text.sharedMaterial()->GetColor("_Color"), eng::Rgba::Black()) << "the high band's text colour";
    EXPECT_EQ(back.color(), eng::Rgba(0, 1, 0));
    EXPECT_NE(otherText.sharedMaterial()->GetColor("_Color"), eng::Rgba::Black()) << "other tags keep their colour";
}

TEST_F(ContainerTest, PriceBandsIncludeTheirMinimumAndExcludeTheirEnd) {
    // The third band lies wholly inside the other two, and they come earlier in the list, so it is
    // never chosen: 99 also fits it but gives red, 150 also fits it but gives green.
    gm->arrPriceColorRange = {{"red", eng::Rgba::Red(), eng::Rgba::White(), 0, 100},
                              {"green", eng::Rgba(0, 1, 0), eng::Rgba::Black(), 100, 500},
                              {"overlap", eng::Rgba(0, 0, 1), eng::Rgba::Black(), 50, 200}};
    EXPECT_EQ(gm->GetPriceColorRange(99).name, "red");
    EXPECT_EQ(gm->GetPriceColorRange(100).name, "green");
    EXPECT_EQ(gm->GetPriceColorRange(150).name, "green") << "the earlier of overlapping bands wins";
    EXPECT_EQ(gm->GetPriceColorRange(500).name, "red") << "no band: the first";
    EXPECT_EQ(gm->GetPriceColorRange(-5).name, "red");
}

TEST_F(ContainerTest, QuestMarkersShowOnlyOnWantedItemsWhileAQuestIsLocked) {
    // The template is made with two children; the second, child(1), is the quest marker read
    // below.
    GameObject& wanted = MakeItem("Duck", 30, 0.5f, true, 2);
    GameObject& other = MakeItem("Jar", 30, 0.5f, false, 2);
    auto quest = std::make_shared<game::Quest>();
    quest->ID = "Q1";
    quest->rewardItemID = "Crown";
    quest->collectItems = {{"Duck", 2, nullptr}};
    qm->quests = {quest};
    qm->questActive = quest;
    // Each template is the whole catalogue for one fill, so the copies in that container are all
    // of the same item.
    for (GameObject* t : {&wanted, &other}) {
        db->itemsNormal = {t};
        ItemContainer& c = MakeContainer(*shelf, 0.0f, 1.0f);
        c.Generate(SortingType::single, game::StandType::linear, 0, 100, {});
        for (GameObject* copy : Children(c.content->gameObject()))
            EXPECT_EQ(copy->child(1).activeSelf(), t == &wanted) << t->name();
    }
    // Progress of 2 meets the wanted count of 2. The quest itself is still locked, so it is the
    // item's own progress that ends the marking.
    store.SetInt("gameplay.quest.Q1.progress.Duck", 2);  // collected: no longer wanted
    db->itemsNormal = {&wanted};
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 1.0f);
    c.Generate(SortingType::single, game::StandType::linear, 0, 100, {});
    EXPECT_FALSE(wanted.child(1).activeSelf());
}

TEST_F(ContainerTest, QuestItemTakesTheSlotsOfItsDepth) {
    GameObject& a = MakeItem("A", 10, 0.5f);
    // Twice as deep as A, so it needs the room of two neighbours on a shelf that holds four.
    GameObject& duck = MakeItem("Duck", 70, 1.0f, true);
    db->itemsQuest = {&duck};
    auto quest = std::make_shared<game::Quest>();
    quest->ID = "Q1";
    quest->collectItems = {{"Duck", 1, nullptr}};
    qm->quests = {quest};
    qm->questActive = quest;
    ItemContainer& c = MakeContainer(*shelf, 0.0f, 2.0f);
    c.prefabs = {&a};
    c.Generate();
    ASSERT_EQ(c.content->childCount(), 4u);
    c.GenerateQuestItem(false);
    // Replaced copies are hidden, not removed: four old children plus the duck make five, and the
    // duck comes last at index 4.
    ASSERT_EQ(c.content->childCount(), 5u);
    std::vector<float> hiddenZ;
    for (std::size_t i = 0; i < 4; ++i)
        if (!c.content->GetChild(i).gameObject().activeSelf()) hiddenZ.push_back(c.content->GetChild(i).localPosition().z);
    ASSERT_EQ(hiddenZ.size(), 2u) << "depth 1.0 over 0.5 takes two slots";
    EXPECT_NEAR(hiddenZ[1] - hiddenZ[0], 0.5f, 1e-5f) << "a run of neighbours";
    const eng::Transform& q = c.content->GetChild(4);
    EXPECT_EQ(q.gameObject().name(), "Duck(Clone)");
    // The duck is centred over the gap. If the copies at 0.25 and 0.75 are hidden, it sits at 0.5.
    EXPECT_NEAR(q.localPosition().z, (hiddenZ[0] + hiddenZ[1]) / 2.0f, 1e-5f);
    // The sum is 40 for the four copies, two of them hidden, plus 70 for the duck: 110.
    EXPECT_EQ(c.GetSumPrice(), 4 * 10 + 70) << "hidden items still count";
}

}  // namespace
}  // namespace gametest
