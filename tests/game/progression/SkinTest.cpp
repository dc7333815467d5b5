// Hand skins: the first-launch set-up, the stored current skin, Set_currentSkin with and without
// the event, the lookups by level, and unlocks by level on the road (also when an unlock level is
// replayed).
#include "ProgressionFixture.h"


namespace gametest {
namespace {

// Tests either boot the whole game and use `sm`, or call Launch for a lone controller over skins
// of their own. Both work on the same store, where a skin's lock state sits under its bare ID and
// the current skin under "Skins.current".
class SkinTest : public ProgressionFixture {
protected:
    std::vector<std::string> dressed;  // skins raised by OnSkinUpdate, in order

    // Call this after BootGame, which provides `sm`; events raised before subscribing are not
    // recorded.
    void Listen() {
        sm->OnSkinUpdate.Subscribe([this](const game::Skin& s) { dressed.push_back(s.ID); });
    }
    std::shared_ptr<game::Skin> Skin(const std::string& id, int lvl) {
        auto s = std::make_shared<game::Skin>();
        s->ID = id;
        s->levelToUnlock = lvl;
        return s;
    }
    // A fresh skin controller over `skins` on the current store, as at a launch.
    game::SkinManager& Launch(std::vector<std::shared_ptr<game::Skin>> skins) {
        // The controller wakes at SetActive, so the skins must be assigned before it, and any keys
        // a test wants found at launch must be stored before calling Launch.
        GameObject& obj = scene->CreateObject("SkinManager");
        auto& m = AddAsleep<game::SkinManager>(obj);
        m.skins = std::move(skins);
        obj.SetActive(true);
        return m;
    }
};

TEST_F(SkinTest, FirstLaunchUnlocksAndWearsOnlyTheFirstSkin) {
    BootGame();
    EXPECT_EQ(store.GetInt("Skins"), 1);
    EXPECT_EQ(store.GetString("Skins.current"), "SkinBasic");
    EXPECT_EQ(sm->Get_currentSkin(), sm->skins[0]);
    EXPECT_EQ(sm->Get_CurrentSkinIndex(), 0);
    // GetInt alone could not tell a written 0 from a missing key, hence the separate HasKey check.
    EXPECT_TRUE(store.HasKey("Skin3")) << "every skin's key is written at the first launch";
    EXPECT_EQ(store.GetInt("Skin3"), 0);
    EXPECT_FALSE(sm->skins[0]->Is_Locked());
    EXPECT_TRUE(sm->skins[1]->Is_Locked());
    EXPECT_EQ(sm->Get_UnlockedSkinsCount(), 1);
    EXPECT_EQ(sm->Get_SkinsCount(), 3);
    EXPECT_FALSE(sm->Is_AllSkinsUnlocked());
}

TEST_F(SkinTest, LaterLaunchKeepsEveryStoredKeyAndAMissingKeyReadsLocked) {
    // This key marks that a first launch has already happened. Without it the controller would run
    // the first-launch set-up, wear A and write a key for C.
    store.SetInt("Skins", 1);
    store.SetString("Skins.current", "B");
    store.SetInt("A", 1);
    store.SetInt("B", 1);
    game::SkinManager& m = Launch({Skin("A", 1), Skin("B", 3), Skin("C", 5)});
    EXPECT_EQ(m.Get_currentSkin(), nullptr) << "nothing is worn until Load_currentSkin";
    EXPECT_EQ(m.Get_CurrentSkinIndex(), -1);
    EXPECT_EQ(store.GetString("Skins.current"), "B");
    EXPECT_FALSE(m.Get_Skin("B")->Is_Locked());
    EXPECT_TRUE(m.Get_Skin("C")->Is_Locked());
    EXPECT_FALSE(store.HasKey("C"));
    store.SetInt("C", 2);
    EXPECT_TRUE(m.Get_Skin("C")->Is_Locked()) << "only 1 means unlocked";
}

TEST_F(SkinTest, LoadWearsTheStoredSkinOrNothing) {
    BootGame();
    Listen();
    // Skin6 was stored as 0 at the first launch, so this makes a locked skin the current one.
    store.SetString("Skins.current", "Skin6");
    sm->Load_currentSkin();
    EXPECT_EQ(dressed, (std::vector<std::string>{"Skin6"}));
    EXPECT_EQ(sm->Get_CurrentSkinIndex(), 2);
    EXPECT_TRUE(sm->Get_Skin("Skin6")->Is_Locked()) << "loading does not unlock";
    store.SetString("Skins.current", "NoSuchSkin");
    sm->Load_currentSkin();
    // An unknown stored id takes off the skin worn before, whereas Set_currentSkin with an unknown
    // id leaves everything as it was.
    EXPECT_EQ(sm->Get_currentSkin(), nullptr);
    EXPECT_EQ(dressed.size(), 1u) << "no event for an unknown skin";
}

TEST_F(SkinTest, SetCurrentSkinStoresAndUnlocksAndRaisesOnlyWhenAsked) {
    BootGame();
    Listen();
    sm->Set_currentSkin(*sm->Get_Skin("Skin3"), false);
    EXPECT_TRUE(dressed.empty());
    EXPECT_EQ(store.GetString("Skins.current"), "Skin3");
    EXPECT_EQ(store.GetInt("Skin3"), 1);
    EXPECT_EQ(sm->Get_currentSkin()->ID, "Skin3");

    sm->Set_currentSkin(std::string("Skin6"), true);
    EXPECT_EQ(dressed, (std::vector<std::string>{"Skin6"}));
    // SkinBasic was unlocked by the launch, Skin3 by the silent call and Skin6 just now: the event
    // flag has no bearing on unlocking.
    EXPECT_TRUE(sm->Is_AllSkinsUnlocked());

    sm->Set_currentSkin(0, true);
    EXPECT_EQ(dressed, (std::vector<std::string>{"Skin6", "SkinBasic"}));
    EXPECT_EQ(store.GetString("Skins.current"), "SkinBasic");

    sm->Set_currentSkin(std::string("Nope"), true);
    EXPECT_EQ(dressed.size(), 2u);
    EXPECT_EQ(store.GetString("Skins.current"), "SkinBasic") << "an unknown id changes nothing";
}

TEST_F(SkinTest, LookupsByLevel) {
    game::SkinManager& m = Launch({Skin("A", 1), Skin("B", 3), Skin("C", 6), Skin("Far", 10010)});
    struct Case {
        int level;
        const char* exact;  // Get_SkinByLevel
        const char* ahead;  // Get_SkinByLevelRange
    };
    // The range lookup takes the nearest skin at or above the level, at most 10000 ahead. From
    // level 7, Far at 10010 is 10003 away and not found; from level 10 it is exactly 10000 away
    // and found.
    for (const Case& c : std::vector<Case>{
             {1, "A", "A"}, {2, "", "B"}, {3, "B", "B"}, {4, "", "C"}, {6, "C", "C"}, {7, "", ""}, {10, "", "Far"}})
    {
        const auto exact = m.Get_SkinByLevel(c.level);
        const auto ahead = m.Get_SkinByLevelRange(c.level);
        // A null result is turned into an empty string so that it can be compared with the table.
        EXPECT_EQ(exact ? exact->ID : "", c.exact) << "level " << c.level;
        EXPECT_EQ(ahead ? ahead->ID : "", c.ahead) << "level " << c.level;
    }
    EXPECT_EQ(m.Get_SkinByLevelRange(9), nullptr) << "a skin more than 10000 levels ahead is never found";
    // A was unlocked by the first-launch set-up and is still returned.
    EXPECT_EQ(m.Get_SkinByLevelRange(1), m.Get_Skin(0)) << "unlocked or not";
}

TEST_F(SkinTest, RandomLockedSkinIsUniformOverTheLockedOnes) {
    game::SkinManager& m = Launch({Skin("A", 1), Skin("B", 3), Skin("C", 6), Skin("D", 9)});
    // The launch unlocked A and this unlocks C, leaving B and D to draw from.
    m.Set_currentSkin(std::string("C"), false);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[m.Get_RandomLockedSkin()->ID];
    EXPECT_EQ(seen.size(), 2u);
    // For a fair pick over 3000 draws the standard deviation of this share is about 0.009, so a
    // tolerance of 0.04 leaves over four deviations and chance failures are very rare.
    EXPECT_NEAR(seen["B"] / 3000.0, 0.5, 0.04);
    m.Set_currentSkin(std::string("B"), false);
    m.Set_currentSkin(std::string("D"), false);
    EXPECT_EQ(m.Get_RandomLockedSkin(), nullptr);
}

TEST_F(SkinTest, FinishingTheLevelBeforeAnUnlockLevelUnlocksTheSkinForTheNextSetUp) {
    BootGame();
    // Stored before the first frame, because that frame runs the first set-up, which must start at
    // level 2.
    store.SetInt("gameplay.level", 2);
    scene->Frame();
    // Subscribed after the first set-up, so the list holds only what later steps raise.
    Listen();
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandBasic(Clone)");
    gm->StartGame();
    gm->FinishGame();  // level 3 reached
    EXPECT_EQ(store.GetString("Skins.current"), "Skin3");
    EXPECT_FALSE(sm->Get_Skin("Skin3")->Is_Locked());
    EXPECT_TRUE(dressed.empty()) << "the hand keeps its skin until the next set-up";
    EXPECT_EQ(store.GetInt("Notify.skins"), 1);
    SetUpAgain();
    EXPECT_EQ(dressed, (std::vector<std::string>{"Skin3"}));
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandSkin3(Clone)");

    // The player goes back to the first skin; replaying level 3 makes Skin3 current again.
    sm->Set_currentSkin(std::string("SkinBasic"), true);
    // Cleared so that the 1 read below can only come from the coming set-up.
    ui->SetNotifySkins(false);
    // The level is still 3. This set-up dresses the hand in the stored SkinBasic first and only
    // then makes Skin3 current, so the store and the hand differ afterwards.
    SetUpAgain();
    EXPECT_EQ(store.GetString("Skins.current"), "Skin3");
    EXPECT_EQ(store.GetInt("Notify.skins"), 1);
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandBasic(Clone)") << "worn from the set-up after";

    // Once every skin is unlocked, an unlock level no longer changes the choice.
    sm->Set_currentSkin(std::string("Skin6"), false);
    // Setting Skin6 unlocked the last locked skin; this returns the choice to SkinBasic, so a
    // switch to Skin3 by the next set-up would be noticed.
    sm->Set_currentSkin(std::string("SkinBasic"), false);
    SetUpAgain();
    EXPECT_EQ(store.GetString("Skins.current"), "SkinBasic");
}

}  // namespace
}  // namespace gametest
