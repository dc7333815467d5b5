// The finish section's skin figure: the next skin to unlock, at its place's position and scale on
// its podium, holding the banner with the level whose finish unlocks it, or standing alone when this
// finish unlocks it; none (and no podium) once every skin is unlocked.
#include "ProgressionFixture.h"

#include "engine/anim/ArmIK.h"
#include "engine/render/TextMesh.h"

namespace gametest {
namespace {

bool Near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-4f; }

class FinishFigureTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        BootGame([&] {
            // The finish template's banner caption is a text mesh; the skins carry an arm IK solver.
            GameObject& caption = *gm->goPrefFinish->FindChild("banner2")->FindChild("txtLevel");
            if (!caption.GetComponent<eng::TextMesh>()) caption.AddComponent<eng::TextMesh>("");
            for (const auto& s : sm->skins) s->goPrefab->AddComponent<eng::ArmIK>();
        });
        scene->Frame();  // the launch's own set-up
    }
    // Sets level `lvl` up and builds until the finish section is placed.
    eng::Transform& FinishAt(int lvl) {
        store.SetInt("gameplay.level", lvl);
        SetUpAgain();
        gm->SpentMoney(gm->Get_MoneyMax());
        gm->GenerationCheck();
        return *gm->transFinish;
    }
};

TEST_F(FinishFigureTest, FigureHoldsTheBannerWithTheLevelWhoseFinishUnlocksIt) {
    eng::Transform& finish = FinishAt(3);  // the next skin unlocks at 6: finishing level 5
    eng::Transform* figure = finish.Find("NewSkin");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->parent(), &finish);
    EXPECT_TRUE(Near(figure->position(), finish.Find("skinPos")->position()));
    EXPECT_TRUE(Near(figure->lossyScale(), Vec3(0.5f))) << "at its place's scale";
    EXPECT_TRUE(finish.Find("podium")->gameObject().activeSelf());
    GameObject& banner = finish.Find("banner2")->gameObject();
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(banner.FindChild("txtLevel")->GetComponent<eng::TextMesh>()->text(), "LEVEL\n5");
    auto* ik = figure->gameObject().GetComponent<eng::ArmIK>();
    ASSERT_NE(ik, nullptr);
    EXPECT_EQ(ik->leftArm.effector.target.get(), finish.Find("IKTarget"));
    EXPECT_EQ(ik->leftArm.effector.positionWeight, 1.0f);
    EXPECT_EQ(ik->leftArm.effector.rotationWeight, 1.0f);
    EXPECT_EQ(ik->leftArm.bendConstraint.weight, 1.0f);
}

TEST_F(FinishFigureTest, SkinUnlockedByThisFinishStandsAloneAndAllUnlockedShowsNone) {
    eng::Transform& finish = FinishAt(5);
    eng::Transform* figure = finish.Find("NewSkin");
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(Near(figure->position(), finish.Find("skinPos2")->position()));
    EXPECT_FALSE(finish.Find("banner2")->gameObject().activeSelf());
    EXPECT_EQ(figure->gameObject().GetComponent<eng::ArmIK>()->leftArm.effector.target.get(), nullptr);

    EXPECT_TRUE(Near(figure->lossyScale(), Vec3(1.0f)));
    EXPECT_TRUE(finish.Find("podium")->gameObject().activeSelf());

    for (int i = 0; i < 3; ++i) sm->Set_currentSkin(i, false);
    eng::Transform& empty = FinishAt(2);
    EXPECT_EQ(empty.Find("NewSkin"), nullptr);
    EXPECT_FALSE(empty.Find("podium")->gameObject().activeSelf()) << "no empty podium";
}

}  // namespace
}  // namespace gametest
