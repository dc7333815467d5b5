// The menu's side screens played with the real buttons: the skins and collections pop-ups with
// their cells and dots, the settings and socials drawers, the vibration switch, the links, the
// quest displays, the touch arrows, the tutorial and the debug level field.
#include <algorithm>

#include "engine/platform/LinkOpener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/Color_Controller.h"
#include "game/ui/LevelTest.h"
#include "tests/game/ui/ScreensFixture.h"

namespace uitest {
namespace {

using Screen = game::UI_Controller::Screen;
using game::SavedState;

// Works the menu as a player would and compares what is displayed with the stored keys and the
// managers. Press goes through a button and reports whether that worked, while BtnClick hands the
// command straight to ui. Fades and slides need time, so Run comes between an action and a check
// of its final look. The screens list gathers screen names in order, its last entry being the
// latest, and Restart launches again on the same store to show what was really saved.
class MenuScreensTest : public ScreensFixture {
protected:
    // An index past the last cell throws instead of returning a bad reference.
    game::UISkin& Cell(std::size_t i) const { return *ui->uiSkins.at(i); }
    // Takes the parents into account too: an active object under an inactive one counts as not
    // active. An empty handle gives false.
    bool Active(const eng::Handle<eng::GameObject>& go) const { return go && go->activeInHierarchy(); }
    bool Shown(const eng::Handle<eng::Image>& img) const { return img && img->isActiveAndEnabled(); }
    float Width(const eng::Handle<eng::RectTransform>& r) const { return r->sizeDelta().x; }
};

TEST_F(MenuScreensTest, SkinsPopUpShowsEveryCellAndChoosesOnlyUnlockedOthers) {
    // Cells and skins run in parallel: the checks below pair Cell(1) with sm->skins[1].
    ASSERT_EQ(ui->uiSkins.size(), sm->skins.size());
    ASSERT_GE(ui->uiSkins.size(), 3u);
    ASSERT_TRUE(Press("skins"));
    EXPECT_EQ(screens.back(), "skins");
    EXPECT_TRUE(ui->canvasPopUps->isActiveAndEnabled());
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgSkins->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(ui->cgSkins->GetComponent<eng::RectTransform>()->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(ui->cgButtons->alpha(), 0.0f);
    // The main buttons have faded to alpha 0, and a faded group must not take taps meant for the
    // pop-up.
    EXPECT_FALSE(Reachable("start"));

    // The starting skin is current: outlined, its icon shown; a locked skin shows its silhouette
    // under the cover, with the level whose finish unlocks it.
    game::UISkin& first = Cell(0);
    game::UISkin& second = Cell(1);
    EXPECT_EQ(first.imgOutline->color(), first.colorActiveOutline);
    EXPECT_TRUE(Shown(first.imgIcon));
    EXPECT_FALSE(Active(first.goFront));
    EXPECT_EQ(second.imgOutline->color(), second.colorInactiveOutline);
    EXPECT_TRUE(Shown(second.imgSilhouette));
    EXPECT_FALSE(Shown(second.imgIcon));
    EXPECT_TRUE(Active(second.goFront));
    // The label names the level to finish, one below the level that unlocks: a skin with
    // levelToUnlock 3 reads "2 LVL".
    EXPECT_EQ(second.txtLevel->text(), std::to_string(sm->skins[1]->levelToUnlock - 1) + " LVL");

    // A locked cell and the current cell change nothing.
    const std::string current = sm->skinCurrent->ID;
    // Both the live choice and its stored key are compared, so a press that changed just one of
    // them would show up.
    for (const std::string& id : {second.ID, first.ID}) {
        ASSERT_TRUE(Press("skin:" + id)) << id;
        EXPECT_EQ(sm->skinCurrent->ID, current);
        EXPECT_EQ(store.GetString(SavedState::kSkinsCurrent), current);
    }

    // An unlocked skin with a dot: chosen at once, its dot cleared, the outline moved to it.
    store.SetInt(second.ID, 1);
    second.Set_Notify();
    ui->BtnClick("closeZonePP");
    Run(0.4f);
    ASSERT_TRUE(Press("skins"));
    Run(0.3f);
    EXPECT_TRUE(Active(second.goNotify));
    ASSERT_TRUE(Press("skin:" + second.ID));
    EXPECT_EQ(sm->skinCurrent->ID, second.ID);
    // The dot is cleared in the store as well as on the screen; otherwise it would be back at the
    // next refresh.
    EXPECT_EQ(store.GetInt(SavedState::NotifyKey(second.ID)), 0);
    EXPECT_FALSE(Active(second.goNotify));
    EXPECT_EQ(second.imgOutline->color(), second.colorActiveOutline);
    EXPECT_EQ(first.imgOutline->color(), first.colorInactiveOutline);

    // Escape closes the pop-up; the menu's buttons come back.
    PressKey(eng::Key::Escape);
    EXPECT_EQ(screens.back(), "menu");
    Run(0.35f);
    EXPECT_FLOAT_EQ(ui->cgSkins->alpha(), 0.0f);
    // A closed panel is parked 1100 to the right, and the pop-up canvas is switched off once the
    // panel is out.
    EXPECT_FLOAT_EQ(ui->cgSkins->GetComponent<eng::RectTransform>()->anchoredPosition().x, 1100.0f);
    EXPECT_FALSE(ui->canvasPopUps->isActiveAndEnabled());
    EXPECT_TRUE(Reachable("start"));
}

TEST_F(MenuScreensTest, OpenPopUpsAreNotRefreshedAndClosingSkipsTheOneNotOpen) {
    ui->ShowSkins();
    Run(0.3f);
    store.SetInt(Cell(0).ID, 0);  // would show as locked on a refresh
    ui->ShowSkins();
    EXPECT_TRUE(Shown(Cell(0).imgIcon)) << "fully open: not refreshed";
    ui->BtnClick("closeZonePP");
    Run(0.3f);
    // Unlocks the skin again, so the rest of the test runs with the starting skin in its usual
    // state.
    store.SetInt(Cell(0).ID, 1);

    ASSERT_TRUE(Press("collect"));
    EXPECT_EQ(screens.back(), "collections");
    Run(0.3f);
    ASSERT_EQ(ui->uiCollItems.size(), qm->quests.size());
    const game::UICollectItem& cell = *ui->uiCollItems[0];
    // A silhouette is shown although the icon's sprite is already set, so the sprite alone does
    // not tell whether a quest is fulfilled.
    EXPECT_TRUE(cell.imgSilhouette->isActiveAndEnabled()) << "no quest fulfilled yet";
    EXPECT_EQ(cell.imgIcon->sprite(), qm->quests[0]->spIcon);
    // Noted before closing: the close zone serves both pop-ups, and the skins panel must not slide
    // when collections is the one being closed.
    const float skinsX = ui->cgSkins->GetComponent<eng::RectTransform>()->anchoredPosition().x;
    ASSERT_TRUE(Press("closeZonePP"));
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgCollections->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(ui->cgSkins->GetComponent<eng::RectTransform>()->anchoredPosition().x, skinsX);
    EXPECT_FLOAT_EQ(ui->cgSkins->alpha(), 0.0f);
}

TEST_F(MenuScreensTest, FirstLaunchDotsAndTheirStoredKeysSurviveARestart) {
    // The starting skin unlocks with level 1: its cell and the skins button carry a dot, stored.
    const std::string starting = sm->skins[0]->ID;
    // The fallback -1 would show up if the key had never been written.
    EXPECT_EQ(store.GetInt(SavedState::NotifyKey(starting), -1), 1);
    EXPECT_EQ(store.GetInt(SavedState::kNotifySkins), 1);
    EXPECT_TRUE(Active(ui->goNotifySkin));
    EXPECT_FALSE(Active(ui->goNotifyCollect));

    // Written straight to the store, then picked up by the launch in Restart: the button's dot
    // comes from its key, not from a quest being fulfilled.
    store.SetInt(SavedState::kNotifyCollect, 1);
    Restart();
    EXPECT_TRUE(Active(ui->goNotifySkin));
    EXPECT_TRUE(Active(ui->goNotifyCollect));

    // Opening each pop-up clears its button's dot, for good.
    ui->BtnClick("skins");
    EXPECT_TRUE(Active(Cell(0).goNotify)) << "the cell keeps its dot until its skin is chosen";
    ui->BtnClick("closeZonePP");
    Run(0.4f);
    ui->BtnClick("collect");
    Run(0.3f);
    store.SetInt(SavedState::kLevel, 2);  // a level that unlocks no skin (each set-up of one dots it again)
    Restart();
    EXPECT_FALSE(Active(ui->goNotifySkin));
    EXPECT_FALSE(Active(ui->goNotifyCollect));
    // A stored 0, not a missing key, is what keeps the dot away after the launch.
    EXPECT_EQ(store.GetInt(SavedState::kNotifySkins, -1), 0);
}

TEST_F(MenuScreensTest, SkinUnlockedByItsLevelStoresItsCellsDot) {
    const game::Skin& next = *sm->skins[1];
    // One level short of the unlock; Replay then sets the game up on it, so the skin is still
    // locked when the callback comes.
    store.SetInt(SavedState::kLevel, next.levelToUnlock - 1);
    ui->Replay();
    // Cleared after Replay, whose own set-up may raise it, so the 1 found below can come only from
    // the callback.
    store.SetInt(SavedState::kNotifySkins, 0);
    gm->LevelUpCallback(next.levelToUnlock);
    EXPECT_EQ(store.GetInt(SavedState::NotifyKey(next.ID), -1), 1);
    EXPECT_EQ(store.GetInt(SavedState::kNotifySkins), 1);
    // The cell's dot is up to date at once, without opening the pop-up first.
    EXPECT_TRUE(Active(ui->GetUISkin(next.ID)->goNotify));
}

TEST_F(MenuScreensTest, DrawersOpenAtOnceCloseAFifthOfASecondLaterAndReopenWhenPressedTwiceQuickly) {
    EXPECT_FALSE(ui->btnVibro->gameObject().activeSelf());
    ASSERT_TRUE(Press("settings"));  // two frames
    EXPECT_EQ(screens.back(), "settings");
    EXPECT_TRUE(Reachable("vibro"));
    EXPECT_TRUE(ui->btnPrivacy->gameObject().activeSelf());
    // Pressed again before the contents are half faded in: it opens again.
    ui->BtnClick("settings");
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgSettings->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(Width(ui->rectSettingsBack), 435.0f);
    EXPECT_FLOAT_EQ(ui->rectSettingsBack->sizeDelta().y, 136.0f);

    // The contents are now fully faded in, so this press closes the drawer, unlike the quick one
    // above.
    ui->BtnClick("settings");
    // The screen's name changes with the press itself, ahead of the closing animation.
    EXPECT_EQ(screens.back(), "menu");
    Run(0.15f);
    EXPECT_FLOAT_EQ(ui->cgSettings->alpha(), 1.0f) << "closes 0.2 s after the press";
    // In total 0.55 s after the press: the 0.2 s wait and the closing animation are both over, and
    // only then are the buttons inactive.
    Run(0.4f);
    EXPECT_FLOAT_EQ(Width(ui->rectSettingsBack), 0.0f);
    EXPECT_FLOAT_EQ(ui->cgSettings->alpha(), 0.0f);
    EXPECT_FALSE(ui->btnVibro->gameObject().activeSelf());
    EXPECT_FALSE(ui->btnPrivacy->gameObject().activeSelf());

    // Socials: the button's own icon is hidden while its drawer is open.
    ASSERT_TRUE(Press("socials"));
    EXPECT_EQ(screens.back(), "socials");
    EXPECT_FALSE(ui->imgSocial->isActiveAndEnabled());
    Run(0.3f);
    EXPECT_FLOAT_EQ(Width(ui->rectSocialsBack), 545.0f);
    for (const char* b : {"facebook", "twitter", "instagram"}) EXPECT_TRUE(Reachable(b)) << b;
    ASSERT_TRUE(Press("socials"));
    Run(0.6f);
    // The icon returns once the drawer has closed.
    EXPECT_TRUE(ui->imgSocial->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(Width(ui->rectSocialsBack), 0.0f);
    EXPECT_FALSE(Reachable("facebook"));
}

TEST_F(MenuScreensTest, DrawerButtonsSwitchVibrationAndOpenTheLinks) {
    eng::RecordingLinkOpener links;
    // ms keeps a pointer to this local recorder, so the links must be pressed while it is in
    // scope.
    ms->links = &links;
    EXPECT_EQ(ui->imgVibro->sprite(), ui->spVibroEnabled) << "the icon follows the stored setting from the start";
    ui->BtnClick("settings");
    Run(0.3f);
    // Drops earlier requests, so the counts below belong to the switch alone.
    vibration.Clear();
    ASSERT_TRUE(Press("vibro"));
    EXPECT_TRUE(vibro->Is_Muted());
    EXPECT_EQ(ui->imgVibro->sprite(), ui->spVibroDisabled);
    // Switching off is silent; the single request comes only from switching back on.
    EXPECT_TRUE(vibration.requests().empty());
    ASSERT_TRUE(Press("vibro"));
    EXPECT_EQ(ui->imgVibro->sprite(), ui->spVibroEnabled);
    EXPECT_EQ(vibration.requests().size(), 1u) << "one vibration as it comes on";
    ASSERT_TRUE(Press("privacy"));
    ui->BtnClick("settings");
    // Gives the settings drawer time to close before the socials drawer is opened.
    Run(0.6f);
    ui->BtnClick("socials");
    Run(0.3f);
    for (const char* b : {"facebook", "twitter", "instagram"}) ASSERT_TRUE(Press(b)) << b;
    // The recorder keeps the order of the presses: the privacy policy first, then the three
    // socials in the order of the loop. The policy is used as configured, the others are put
    // together from an account or ID.
    EXPECT_EQ(links.links(), (std::vector<std::string>{ms->settings.privacyPolicy,
                                                       "https://www.facebook.com/" + ms->settings.facebookPageId,
                                                       "https://twitter.com/intent/user?user_id=" + ms->settings.twitterUserId,
                                                       "https://www.instagram.com/" + ms->settings.instagramAccount + "/"}));

    // Muted before a launch: the icon starts struck through.
    ui->BtnClick("vibro");
    Restart();
    EXPECT_TRUE(vibro->Is_Muted());
    EXPECT_EQ(ui->imgVibro->sprite(), ui->spVibroDisabled);
}

TEST_F(MenuScreensTest, SoundSwitchSilencesEverySoundAndSurvivesARestart) {
    std::vector<std::string> heard;
    // The callback holds heard by reference; heard is declared first and so is destroyed after
    // listener.
    struct : eng::Tracked {} listener;
    audioDevice->OnSoundStart.Subscribe(listener, [&heard](const eng::AudioChannel& c) { heard.push_back(c.clip()->name()); });
    EXPECT_FALSE(audio->Is_Muted());
    EXPECT_EQ(ui->imgAudio->sprite(), ui->spAudioEnabled);
    EXPECT_FALSE(ui->btnAudio->gameObject().activeSelf()) << "only while the drawer is open";
    ui->BtnClick("settings");
    Run(0.3f);

    // Off: stored, the icon struck, and not even its own click is heard.
    heard.clear();
    ASSERT_TRUE(Press("audio"));
    EXPECT_TRUE(audio->Is_Muted());
    EXPECT_EQ(store.GetInt(SavedState::kSettingsAudio), 0);
    EXPECT_EQ(ui->imgAudio->sprite(), ui->spAudioDisabled);
    ASSERT_TRUE(Press("vibro"));
    // A start, some spending and a failed run follow, so the silence is checked across a whole run
    // and not just in the menu.
    ASSERT_TRUE(Press("start"));
    gm->SpentMoney(10);
    gm->FailGame();
    Run(4.0f);
    // The message is evaluated only if the check fails, and then heard has an entry, so front() is
    // valid.
    EXPECT_TRUE(heard.empty()) << heard.size() << " sounds while off, first " << heard.front();

    // A restart keeps it off; switched on again, the switch's click is the first sound.
    Restart();
    EXPECT_TRUE(audio->Is_Muted());
    EXPECT_EQ(ui->imgAudio->sprite(), ui->spAudioDisabled);
    ui->BtnClick("settings");
    Run(0.3f);
    ASSERT_TRUE(Press("audio"));
    EXPECT_FALSE(audio->Is_Muted());
    EXPECT_EQ(store.GetInt(SavedState::kSettingsAudio), 1);
    EXPECT_EQ(ui->imgAudio->sprite(), ui->spAudioEnabled);
    // The list was still empty before this press, so it also proves that opening the drawer while
    // muted made no sound and that the switch unmutes before its click plays.
    EXPECT_EQ(heard, std::vector<std::string>{"click"});
    ui->BtnClick("settings");
    Run(0.6f);
    EXPECT_FALSE(ui->btnAudio->gameObject().activeSelf());
}

TEST_F(MenuScreensTest, QuestDisplaysShowWhatTheQuestStillWants) {
    const game::Quest& q = *qm->questActive;
    const std::vector<game::CollectItem> all = q.GetDataAll();
    ASSERT_FALSE(all.empty());
    const game::CollectItem& need = q.GetDataRequire(all[0].ID);
    EXPECT_TRUE(ui->rectQuestPopupItems[0]->gameObject().activeSelf());
    EXPECT_EQ(ui->txtQuestPopupItemCount[0]->text(), "X " + std::to_string(need.Count));
    EXPECT_EQ(ui->imgQuestPopupItemIcon[0]->sprite(), need.Icon);
    EXPECT_FALSE(ui->imgQuestPopupItemCheck[0]->isActiveAndEnabled());
    // A quest with fewer kinds of items than there are slots hides the slots left over.
    for (std::size_t i = all.size(); i < ui->rectQuestPopupItems.size(); ++i)
        EXPECT_FALSE(ui->rectQuestPopupItems[i]->gameObject().activeSelf()) << i;
    EXPECT_EQ(ui->txtQuestBarItemCount[0]->text(), std::to_string(need.Count));

    // The bar fades in with the run; a counted item lowers its count and flashes its slot.
    ASSERT_TRUE(Press("start"));
    Run(0.3f);
    EXPECT_FLOAT_EQ(ui->cgQuestBar->alpha(), 1.0f);
    // A copy of the item with a count of 1 reports a single pick-up; the flag passed along with it
    // says whether that completes the slot.
    game::CollectItem one = all[0];
    one.Count = 1;
    ui->QuestBarUpdate(one, need.Count <= 1);
    // If just one was needed, the first call has already completed the slot and there is no
    // lowered count to check. With 3 needed, the text goes to 2.
    if (need.Count > 1) {
        EXPECT_EQ(ui->txtQuestBarItemCount[0]->text(), std::to_string(need.Count - 1));
        // The flash is short: the slot's back is tinted after 0.05 s and white again after 0.15 s.
        Run(0.05f);
        EXPECT_NE(ui->imgQuestBarItemBack[0]->color(), eng::Rgba::White());
        Run(0.1f);
        EXPECT_EQ(ui->imgQuestBarItemBack[0]->color(), eng::Rgba::White());
    }
    one.Count = need.Count;
    ui->QuestBarUpdate(one, true);
    // A completed slot shows a check mark in place of both its icon and its count.
    EXPECT_TRUE(ui->imgQuestBarItemCheck[0]->isActiveAndEnabled());
    EXPECT_FALSE(ui->imgQuestBarItemIcon[0]->isActiveAndEnabled());
    EXPECT_FALSE(ui->txtQuestBarItemCount[0]->isActiveAndEnabled());
}

TEST_F(MenuScreensTest, CollectedQuestItemFliesToItsSlotInFrontOfTheCamera) {
    // A camera of the player's, looking down the track.
    eng::GameObject& go = scene->CreateObject("Camera");
    go.transform().SetPosition({0.0f, 2.0f, -3.0f});
    // The world position is worked out through this camera, so it has to be set before
    // GetQuestBarWorldPos is called.
    player->camMain = &go.AddComponent<eng::Camera>();
    ASSERT_TRUE(Press("start"));
    Run(0.3f);
    const eng::SpritePtr icon = ui->imgQuestBarItemIcon[0]->sprite();
    const eng::Vec3 slot = ui->GetQuestBarWorldPos(icon);
    const eng::Vec3 bar = ui->GetQuestBarWorldPos(nullptr);
    // The tolerance leaves room for a slot away from the middle of the view: a point 8 deep and 3
    // to the side is about 8.5 away.
    EXPECT_NEAR(glm::length(slot - go.transform().position()), 8.0f, 1.5f) << "8 units in front of the camera";
    EXPECT_GT(slot.y, go.transform().position().y) << "up at the quest bar, not down at the floor";
    // A newly created sprite matches no slot and gets the same answer as a null icon.
    EXPECT_EQ(ui->GetQuestBarWorldPos(eng::Sprite::Create(nullptr)), bar) << "an icon on no slot aims at the bar";
    // The way back: projected onto the screen, the point must fall within 1 of the icon's centre
    // on each axis, so that a flying item ends on top of its slot.
    const eng::Vec3 screen = player->camMain->WorldToScreenPoint(slot);
    const eng::Rect r = ui->imgQuestBarItemIcon[0]->GetComponent<eng::RectTransform>()->ScreenBounds();
    EXPECT_NEAR(screen.x, r.center().x, 1.0f);
    EXPECT_NEAR(screen.y, r.center().y, 1.0f);
}

TEST_F(MenuScreensTest, ArrowsStepTheHandDuringARunAndShowOnLevelOne) {
    EXPECT_FALSE(Reachable("up")) << "not on the menu";
    ASSERT_TRUE(Press("start"));
    Run(1.2f);  // steering is accepted 1 s after the start
    EXPECT_FLOAT_EQ(ui->cgArrows->alpha(), 1.0f);
    // The starting row is read rather than assumed. Rows end at index 2, so "up" from 1 gives 2
    // and from 2 stays at 2.
    const int shelf = player->indexHandPosY;
    ASSERT_TRUE(Press("up"));
    Run(0.5f);
    EXPECT_EQ(player->indexHandPosY, std::min(shelf + 1, 2));
    ASSERT_TRUE(Press("down"));
    Run(0.5f);
    // One below wherever "up" ended: a start at 2 stays at 2, then goes to 1.
    EXPECT_EQ(player->indexHandPosY, std::min(shelf + 1, 2) - 1);
    // Ends the run; the arrows fade out with it and no longer take taps.
    FailAfterSpending(0);
    Run(0.3f);
    EXPECT_FALSE(Reachable("up"));
    EXPECT_FLOAT_EQ(ui->cgArrows->alpha(), 0.0f);
}

TEST_F(MenuScreensTest, TutorialStrokesFiveTimesAndIsGoneFiveAndAHalfSecondsIn) {
    ASSERT_TRUE(Press("start"));
    // Searched for in the whole list, since the game screen is reported by the same press.
    EXPECT_NE(std::find(screens.begin(), screens.end(), "tutorial"), screens.end());
    eng::RectTransform& hand = *ui->cgTutor->gameObject().FindChild("hand")->GetComponent<eng::RectTransform>();
    // The checks fall about 0.4, 1.2, 4.9 and 5.5 s after the start. The hand moves between y 0 at
    // the top and -550 at the bottom, and the tutorial is still fully visible at 4.9 s.
    Run(0.4f);
    EXPECT_NEAR(hand.anchoredPosition().y, 0.0f, 1.0f) << "the first stroke goes up";
    Run(0.8f);
    EXPECT_NEAR(hand.anchoredPosition().y, -550.0f, 1.0f);
    Run(3.7f);
    EXPECT_FLOAT_EQ(ui->cgTutor->alpha(), 1.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(ui->cgTutor->alpha(), 0.0f);
}

TEST_F(MenuScreensTest, LevelFieldJumpsToATypedLevelUnderTheMenu) {
    eng::GameObject* go = scene->Find("levelField");
    ASSERT_TRUE(go);
    game::LevelTest* field = go->GetComponent<game::LevelTest>();
    ASSERT_TRUE(field);
    // Focuses the field, empties it so that an earlier entry cannot mix with the new one, types
    // and confirms with Enter. A failed assertion in here leaves only the lambda, not the test.
    auto type = [&](const char* text) {
        ASSERT_TRUE(field->input->Focus());
        field->input->SetText("");
        field->input->Type(text);
        PressKey(eng::Key::Enter);
        Run(0.5f);
    };
    type("3");
    EXPECT_EQ(store.GetInt(SavedState::kLevel), 3);
    EXPECT_EQ(gm->level, 3);
    EXPECT_EQ(ui->txtLevel->text(), "LEVEL 3");
    // The colour index is stored along with the level, here one below it: 2 for level 3.
    EXPECT_EQ(store.GetInt(SavedState::kColorsCurrentIndex), 2);
    EXPECT_EQ(ui->screen, Screen::Menu);
    EXPECT_TRUE(Reachable("start"));

    // ParseLevelField reads "abc" as 0, so all three entries come down to numbers below 1, and the
    // level stays at 3.
    for (const char* ignored : {"abc", "-2", "0"}) {
        type(ignored);
        EXPECT_EQ(gm->level, 3) << ignored;
    }
    // The field still works after ignored entries, and the jump may skip levels: from 3 straight
    // to 7.
    type("7");
    EXPECT_EQ(gm->level, 7);
    EXPECT_EQ(store.GetInt(SavedState::kLevel), 7);
}

}  // namespace
}  // namespace uitest
