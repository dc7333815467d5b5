// Stands: filling their containers, the curve lookups, and dropping all their items.
#include "../GameFixture.h"

namespace gametest {
namespace {

using game::Stand;
using game::StandType;

// Places copies of stand templates in the scene and checks what the copies do by themselves. SetUp
// supplies three priced items for GenerateItems to draw on, Place turns a template into a live
// Stand, and Rows reaches that copy's containers. A template has to be finished before Place is
// called, since the checks look at the copy.
class StandTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot([&] { db->itemsNormal = {&MakeItem("Jar", 30), &MakeItem("Can", 40), &MakeItem("Box", 50)}; });
    }
    // The template must carry a Stand, because the component found on the copy is dereferenced
    // directly.
    Stand& Place(GameObject& tmpl, const Vec3& at) {
        return *scene->Instantiate(tmpl, at, eng::Quat(1, 0, 0, 0)).GetComponent<Stand>();
    }
    // Keeps the order of the children under items, so entry i belongs to child i.
    std::vector<game::ItemContainer*> Rows(Stand& s) {
        std::vector<game::ItemContainer*> out;
        for (std::size_t i = 0; i < s.items->childCount(); ++i)
            out.push_back(s.items->GetChild(i).gameObject().GetComponent<game::ItemContainer>());
        return out;
    }
};

TEST_F(StandTest, CurvePointForAPositionUsesItsZAsAFractionOfTheStand) {
    Stand& s = Place(MakeStand("curve", StandType::curve, 1, 4.0f), {0.0f, 0.0f, 10.0f});
    ASSERT_TRUE(s.bCurve);
    // The stand starts at z 10 and is 4 long, so z 12 gives (12 - 10) / 4 = 0.5, and the height is
    // midway between 0.7 and 1.1. The x and y passed in play no part.
    EXPECT_NEAR(s.GetCurvePoint(Vec3(5.0f, 3.0f, 12.0f)).y, 0.9f, 1e-4f);
    EXPECT_NEAR(s.GetCurvePoint(Vec3(0.0f, 0.0f, 12.0f)).z, 12.0f, 1e-4f) << "world coordinates";
    // z 9 gives -0.25 and z 20 gives 2.5; the fraction is held to 0 and 1.
    EXPECT_NEAR(s.GetCurvePoint(Vec3(0.0f, 0.0f, 9.0f)).y, 0.7f, 1e-5f) << "before the start: the first anchor";
    EXPECT_NEAR(s.GetCurvePoint(Vec3(0.0f, 0.0f, 20.0f)).y, 1.1f, 1e-5f) << "past the end: the last anchor";
    // The overload for a float takes the fraction itself, not a z.
    EXPECT_NEAR(s.GetCurvePoint(0.0f).y, 0.7f, 1e-5f);
    // The far end of the stand: 10 + 4 = 14.
    EXPECT_EQ(s.GetSpawnPoint(), Vec3(0.0f, 0.0f, 14.0f));
}

TEST_F(StandTest, GenerateFillsEveryContainerWithOneItemEach) {
    Stand& s = Place(MakeStand("two", StandType::linear, 1, 4.0f, 2), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(s.itemsGenerated);
    s.GenerateItems(0, 100);
    EXPECT_TRUE(s.itemsGenerated);
    int sum = 0;
    for (game::ItemContainer* c : Rows(s)) {
        const auto copies = Children(c->content->gameObject());
        // An assertion that stops the test, because the next lines index both copies.
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0]->name(), copies[1]->name()) << "single kind: copies of one item";
        EXPECT_NEAR(copies[0]->transform().position().y, c->transform().position().y, 1e-5f) << "nothing settled";
        sum += c->GetSumPrice();
    }
    EXPECT_EQ(s.GetSumPrice(), sum);
}

TEST_F(StandTest, StandWithoutContainers) {
    Stand& s = Place(MakeStand("bare", StandType::linear, 1, 4.0f, 0), {0.0f, 0.0f, 0.0f});
    s.GenerateItems(0, 100);
    // Having nothing to fill still counts as generated.
    EXPECT_TRUE(s.itemsGenerated);
    EXPECT_EQ(s.GetSumPrice(), 0);
}

TEST_F(StandTest, DropAllOnlyOnceGenerated) {
    GameObject& tmpl = MakeStand("pyr", StandType::pyramid, 1);
    // The row is edited on the template, so the placed copy already holds a Jar without any call
    // to GenerateItems.
    auto* row = tmpl.FindChild("items")->child(0).GetComponent<game::ItemContainer>();
    row->content->gameObject().CreateChild("Jar").AddComponent<game::DropItem>().price = 30;
    row->prefabs = {db->itemsNormal[0]};
    Stand& s = Place(tmpl, {0.0f, 0.0f, 0.0f});
    // Prices are worked out from the items already lying in the row, so the label shows although
    // itemsGenerated was never set.
    s.UpdatePrices();
    EXPECT_TRUE(Rows(s)[0]->transPrice->gameObject().activeSelf());
    s.DropAllItems();
    auto* item = Rows(s)[0]->content->GetChild(0).gameObject().GetComponent<game::DropItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->dropped) << "a pyramid stand is never generated";
}

TEST_F(StandTest, AllowedIdsCompareExactly) {
    Stand& s = Place(MakeStand("a", StandType::linear, 1), {0.0f, 0.0f, 0.0f});
    // The opposite of GetStandCurve, where an empty list lets every curved stand through.
    EXPECT_FALSE(s.Is_ID_Allowed("C1")) << "an empty list allows nothing here";
    s.allowedID = {"C1"};
    EXPECT_TRUE(s.Is_ID_Allowed("C1"));
    EXPECT_FALSE(s.Is_ID_Allowed("c1"));
}

}  // namespace
}  // namespace gametest
