/*
 * Verifies that a built scene holds the controllers, references, named children and components
 * that the game's code looks up, and throws SceneError at the first gap, so a normal return means
 * that the requested parts passed. CheckScene runs CheckControllers first, because the later
 * checks dereference the static instance pointers without testing them. SceneParts then selects
 * the track, hand, progression and screen checks. The same rule holds inside them: a handle is
 * tested before anything is looked up through it, so the order of the lines matters. The checks
 * only read the scene.
 */
#include "game/contract/SceneCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/path/BezierPath.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/hand/CurveSwitcher.h"
#include "game/hand/Player.h"
#include "game/progression/Color_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/run/GameManager.h"
#include "game/services/Analytics.h"
#include "game/services/Monetization_System.h"
#include "game/track/ItemContainer.h"
#include "game/track/LevelManager.h"
#include "game/track/Stand.h"
#include "game/ui/UI_Controller.h"

namespace game {

// The base class is initialised before the members, so the message is built from both strings
// before they are moved away. For the object Player and the quoted field camRig it reads: scene
// check: "Player" has no "camRig".
SceneError::SceneError(std::string object_, std::string name_)
    : std::runtime_error("scene check: \"" + object_ + "\" has no " + name_),
      object(std::move(object_)),
      name(std::move(name_)) {}

namespace {

// Field, child and clip names are quoted in messages, while component and controller classes are
// given bare, so the two kinds can be told apart.
std::string Quoted(const char* s) {
    return std::string("\"") + s + "\"";
}

// A controller's authored field: the object is the controller's class.
void Field(const char* controller, const char* field, bool present) {
    // The caller evaluates `present` before the call, so an expression that goes through a handle
    // needs an earlier check of that handle.
    if (!present) throw SceneError(controller, Quoted(field));
}

// A direct or deeper child by name (Transform::Find), as the controllers look it up.
const eng::Transform& Child(const eng::GameObject& object, const char* name) {
    // The error names the object that was searched. Callers that only need the child to exist
    // ignore the result; others use the reference to look further down.
    const eng::Transform* t = object.transform().Find(name);
    if (!t) throw SceneError(object.name(), "child " + Quoted(name));
    return *t;
}

template <class T>
void ComponentOn(const eng::GameObject& object, const char* what) {
    // The type T cannot be printed, so `what` repeats its name by hand and has to be kept in step
    // with it.
    if (!object.GetComponent<T>()) throw SceneError(object.name(), what);
}

const eng::GameObject& Template(const char* controller, const char* field,
                                const eng::Handle<eng::GameObject>& h) {
    // The handle is tested before it is dereferenced, so the reference returned can be searched at
    // once.
    Field(controller, field, static_cast<bool>(h));
    return *h;
}

void CheckControllers(const SceneParts& parts) {
    // With no controller to blame, the scene itself stands as the object in the message.
    const char* scene = "the scene";
    if (!LevelManager::instance) throw SceneError(scene, "LevelManager");
    if (!GameManager::instance) throw SceneError(scene, "GameManager");
    if (!QuestManager::instance) throw SceneError(scene, "QuestManager");
    if (!SkinManager::instance) throw SceneError(scene, "SkinManager");
    if (!Color_Controller::instance) throw SceneError(scene, "Color_Controller");
    if (!Player::instance) throw SceneError(scene, "Player");
    if (!EffectManager::instance) throw SceneError(scene, "EffectManager");
    if (!Vibro_Controller::instance) throw SceneError(scene, "Vibro_Controller");
    if (!Monetization_System::instance) throw SceneError(scene, "Monetization_System");
    if (!Analytics::instance) throw SceneError(scene, "Analytics");
    // UI_Controller is demanded only when the caller says that the scene has one; CheckScene uses
    // the same flag before it runs CheckScreens.
    if (parts.screenController && !UI_Controller::instance) throw SceneError(scene, "UI_Controller");
}

// A stand template: the children the builder, the hand and the choosers look up.
void CheckStand(const eng::GameObject& t) {
    const Stand* stand = t.GetComponent<Stand>();
    if (!stand) throw SceneError(t.name(), "Stand");
    // The items child is kept because its rows are checked below; the next three only have to
    // exist.
    const eng::Transform& items = Child(t, names::stand::kItems);
    Child(t, names::stand::kPointEnd);
    Child(t, names::stand::kContent);
    Child(t, names::stand::kTriggerEnd);
    // Only stands of the curve type need a path; other types pass without the curve child.
    if (stand->standType == StandType::curve) {
        const eng::Transform& curve = Child(t, names::stand::kCurve);
        ComponentOn<eng::BezierPath>(curve.gameObject(), "BezierPath");
    }
    // Each direct child of items counts as a row, so a stray child without an ItemContainer fails
    // the check. A stand with no rows passes.
    for (std::size_t i = 0; i < items.childCount(); ++i) {
        const eng::GameObject& row = items.GetChild(i).gameObject();
        const ItemContainer* c = row.GetComponent<ItemContainer>();
        // The message joins stand and row names with a slash, so the row can be found within its
        // template.
        if (!c) throw SceneError(t.name() + "/" + row.name(), "ItemContainer");
        if (!c->content) throw SceneError(t.name() + "/" + row.name(), Quoted("content"));
        if (!c->transPrice) throw SceneError(t.name() + "/" + row.name(), Quoted("transPrice"));
        // The price tag is reached through transPrice and not by name, which is why transPrice is
        // tested first. Its text and sprite children are then looked up by name on the tag.
        const eng::GameObject& tag = c->transPrice->gameObject();
        ComponentOn<eng::TextMesh>(Child(tag, names::priceTag::kText).gameObject(), "TextMesh");
        ComponentOn<eng::SpriteRenderer>(Child(tag, names::priceTag::kSprite).gameObject(), "SpriteRenderer");
    }
}

void CheckTrack() {
    const LevelManager& lm = *LevelManager::instance;
    Field("LevelManager", "levels", !lm.levels.empty());
    CheckStand(Template("LevelManager", "prefStandFirst", lm.prefStandFirst));
    // Each list is paired with its field name so that the error can name it, and held by pointer
    // so that no vector is copied.
    const std::pair<const char*, const std::vector<eng::Handle<eng::GameObject>>*> lists[] = {
        {"prefStandsLinear", &lm.prefStandsLinear},
        {"prefStandsCurve", &lm.prefStandsCurve},
        {"prefStandPyramid", &lm.prefStandPyramid},
        {"prefStandsPerfect", &lm.prefStandsPerfect},
    };
    for (const auto& [field, list] : lists) {
        // An empty list fails, and so does a single empty entry. With three templates of which the
        // second is unset, the first is checked in full and the second throws with the list's
        // name, not its index.
        Field("LevelManager", field, !list->empty());
        for (const auto& t : *list) CheckStand(Template("LevelManager", field, t));
    }

    const GameManager& gm = *GameManager::instance;
    Field("GameManager", "container", static_cast<bool>(gm.container));
    // The database is tested before its items are read; an unset one and an empty one give the
    // same error.
    Field("GameManager", "itemsDataBase", gm.itemsDataBase && !gm.itemsDataBase->items.empty());
    Field("GameManager", "arrPriceColorRange", !gm.arrPriceColorRange.empty());
    // The room template only has to be set; nothing inside it is looked up here.
    Template("GameManager", "goPrefRoom", gm.goPrefRoom);
    for (const auto& [field, h] : {std::pair<const char*, const eng::Handle<eng::GameObject>*>{
                                       "goPrefSwitcherLinear", &gm.goPrefSwitcherLinear},
                                   {"goPrefSwitcherCurve", &gm.goPrefSwitcherCurve},
                                   {"goPrefSwitcherPyramid", &gm.goPrefSwitcherPyramid}})
        ComponentOn<CurveSwitcher>(Template("GameManager", field, *h), "CurveSwitcher");
    // The template is kept by reference because the names below are all looked up on it, and the
    // banner's text in turn on the banner.
    const eng::GameObject& finish = Template("GameManager", "goPrefFinish", gm.goPrefFinish);
    for (const char* name :
         {names::finish::kTape, names::finish::kSkinPos, names::finish::kSkinPos2, names::finish::kIKTarget,
          names::finish::kPodium})
        Child(finish, name);
    const eng::Transform& banner = Child(finish, names::finish::kBanner);
    ComponentOn<eng::TextMesh>(Child(banner.gameObject(), names::finish::kBannerText).gameObject(),
                               "TextMesh");

    Field("EffectManager", "matObstacle", static_cast<bool>(EffectManager::instance->matObstacle));

    const Color_Controller& cc = *Color_Controller::instance;
    Field("Color_Controller", "colors", !cc.colors.empty());
    // The table gives a name and a pointer to a member for each material, and `cc.*t.material`
    // reads that member of this controller. A row added to the table is therefore checked without
    // a change here.
    for (const ThemedMaterial& t : kThemedMaterials)
        Field("Color_Controller", t.name, static_cast<bool>(cc.*t.material));
}

void CheckHand(const SceneParts& parts) {
    const Player& p = *Player::instance;
    Field("Player", "targetHand", static_cast<bool>(p.targetHand));
    Field("Player", "camRig", static_cast<bool>(p.camRig));
    Field("Player", "collAssistHand", static_cast<bool>(p.collAssistHand));
    Field("Player", "collAssistCamera", static_cast<bool>(p.collAssistCamera));
    // Exactly three curves are required, so two or four both fail. The loop after it then refuses
    // an unset one under the same field name.
    Field("Player", "bCurves", p.bCurves.size() == 3);
    for (const auto& c : p.bCurves) Field("Player", "bCurves", static_cast<bool>(c));
    Child(p.gameObject(), names::rig::kSkin);
    // camRig was tested above, so it can be dereferenced here. The cameras are required twice: as
    // named children of the rig and as the fields camMain and camPost.
    Child(p.camRig->gameObject(), names::rig::kMainCamera);
    Child(p.camRig->gameObject(), names::rig::kPostCamera);
    Field("Player", "camMain", static_cast<bool>(p.camMain));
    Field("Player", "camPost", static_cast<bool>(p.camPost));

    const EffectManager& fx = *EffectManager::instance;
    Field("EffectManager", "cameraMain", static_cast<bool>(fx.cameraMain));
    Field("EffectManager", "psConfetti", static_cast<bool>(fx.psConfetti));

    // Every skin is worn by the hand and stood up as the finish's figure by its model.
    for (const auto& skin : SkinManager::instance->skins) {
        // An empty skin list passes this loop; it is CheckProgression that demands at least one
        // skin.
        const eng::GameObject& t = Template("SkinManager", "goPrefab", skin->goPrefab);
        // The model child is required only together with progression; without it, a set template
        // is enough.
        if (parts.progression) Child(t, names::rig::kSkinModel);
    }
}

void CheckProgression() {
    const QuestManager& qm = *QuestManager::instance;
    Field("QuestManager", "quests", !qm.quests.empty());
    Field("QuestManager", "itemsDataBase", static_cast<bool>(qm.itemsDataBase));
    const SkinManager& sm = *SkinManager::instance;
    Field("SkinManager", "skins", !sm.skins.empty());
    // CheckHand makes the same template check, but the two parts are chosen separately, so it is
    // made here too for a scene with progression and no hand.
    for (const auto& skin : sm.skins) Template("SkinManager", "goPrefab", skin->goPrefab);
}

// The menu's side buttons with their drawers and dots, the pop-ups' cells, the quest pop-up and bar
// with a slot (and each slot's parts) for the most items any quest wants, the arrows and the tutorial.
void CheckMenuScreens(const UI_Controller& ui) {
    const char* c = "UI_Controller";
    const std::pair<const char*, const eng::Handle<eng::PanelGroup>*> groups[] = {
        {"cgSettings", &ui.cgSettings},     {"cgSocials", &ui.cgSocials}, {"cgTutor", &ui.cgTutor},
        {"cgQuestPopup", &ui.cgQuestPopup}, {"cgQuestBar", &ui.cgQuestBar}, {"cgArrows", &ui.cgArrows},
        {"cgSkins", &ui.cgSkins},           {"cgCollections", &ui.cgCollections},
    };
    // All groups are tested before any is used: the child lookups further down dereference
    // cgTutor, cgArrows, cgSkins and cgCollections.
    for (const auto& [field, g] : groups) Field(c, field, static_cast<bool>(*g));
    const std::pair<const char*, const eng::Handle<eng::Button>*> buttons[] = {
        {"btnVibro", &ui.btnVibro},       {"btnAudio", &ui.btnAudio},
        {"btnPrivacy", &ui.btnPrivacy},
        {"btnSettings", &ui.btnSettings}, {"btnSocials", &ui.btnSocials},
        {"btnSkins", &ui.btnSkins},       {"btnCollections", &ui.btnCollections},
        {"btnFB", &ui.btnFB},             {"btnTW", &ui.btnTW},
        {"btnINST", &ui.btnINST},         {"btnCloseZonePopUp", &ui.btnCloseZonePopUp},
    };
    for (const auto& [field, b] : buttons) Field(c, field, static_cast<bool>(*b));
    Field(c, "rectQuestPopup", static_cast<bool>(ui.rectQuestPopup));
    Field(c, "rectSettingsBack", static_cast<bool>(ui.rectSettingsBack));
    Field(c, "rectSocialsBack", static_cast<bool>(ui.rectSocialsBack));
    Field(c, "goNotifySkin", static_cast<bool>(ui.goNotifySkin));
    Field(c, "goNotifyCollect", static_cast<bool>(ui.goNotifyCollect));
    Field(c, "imgVibro", static_cast<bool>(ui.imgVibro));
    Field(c, "imgSocial", static_cast<bool>(ui.imgSocial));
    Field(c, "spVibroEnabled", static_cast<bool>(ui.spVibroEnabled));
    Field(c, "spVibroDisabled", static_cast<bool>(ui.spVibroDisabled));
    Field(c, "imgAudio", static_cast<bool>(ui.imgAudio));
    Field(c, "spAudioEnabled", static_cast<bool>(ui.spAudioEnabled));
    Field(c, "spAudioDisabled", static_cast<bool>(ui.spAudioDisabled));
    Child(ui.cgTutor->gameObject(), names::ui::kTutorHand);
    Child(ui.cgArrows->gameObject(), names::ui::kArrowUp);
    Child(ui.cgArrows->gameObject(), names::ui::kArrowDown);

    // A cell per skin and per quest (the creation step gathered the ones it found).
    Child(ui.cgSkins->gameObject(), names::ui::kCells);
    Child(ui.cgCollections->gameObject(), names::ui::kCells);
    // The count must match exactly, unlike the slot counts below: five skins with four cells fail,
    // and so do five skins with six.
    Field(c, "uiSkins", ui.uiSkins.size() == SkinManager::instance->skins.size());
    Field(c, "uiCollItems", ui.uiCollItems.size() == QuestManager::instance->quests.size());

    // Starting at 1 demands at least one slot even if no quest wants anything. For quests wanting
    // 2, 4 and 3 items the result is 4, so three slots fail and five pass.
    std::size_t mostWanted = 1;
    for (const auto& quest : QuestManager::instance->quests) mostWanted = std::max(mostWanted, quest->GetDataAll().size());
    Field(c, "rectQuestBarItems", ui.rectQuestBarItems.size() >= mostWanted);
    Field(c, "rectQuestPopupItems", ui.rectQuestPopupItems.size() >= mostWanted);
    // The loop covers every slot, including spare ones beyond mostWanted. The part lists are read
    // at the slot's index, so they must be at least as long as rectQuestBarItems.
    for (std::size_t i = 0; i < ui.rectQuestBarItems.size(); ++i) {
        Field(c, "rectQuestBarItems", static_cast<bool>(ui.rectQuestBarItems[i]));
        // By child index: the back, the icon, the count and the check.
        Field(c, "rectQuestBarItems (a slot's back image)", static_cast<bool>(ui.imgQuestBarItemBack[i]));
        Field(c, "rectQuestBarItems (a slot's icon image)", static_cast<bool>(ui.imgQuestBarItemIcon[i]));
        Field(c, "rectQuestBarItems (a slot's count text)", static_cast<bool>(ui.txtQuestBarItemCount[i]));
        Field(c, "rectQuestBarItems (a slot's check image)", static_cast<bool>(ui.imgQuestBarItemCheck[i]));
    }
    for (std::size_t i = 0; i < ui.rectQuestPopupItems.size(); ++i) {
        // The slot is tested before the next line dereferences it. Its icon, count and check must
        // exist as named children and also be set in the lists read at the same index.
        Field(c, "rectQuestPopupItems", static_cast<bool>(ui.rectQuestPopupItems[i]));
        const eng::GameObject& slot = ui.rectQuestPopupItems[i]->gameObject();
        Child(slot, names::ui::kSlotIcon);
        Child(slot, names::ui::kSlotCount);
        Child(slot, names::ui::kSlotCheck);
        Field(c, "rectQuestPopupItems (a slot's icon image)", static_cast<bool>(ui.imgQuestPopupItemIcon[i]));
        Field(c, "rectQuestPopupItems (a slot's count text)", static_cast<bool>(ui.txtQuestPopupItemCount[i]));
        Field(c, "rectQuestPopupItems (a slot's check image)", static_cast<bool>(ui.imgQuestPopupItemCheck[i]));
    }
}

// The quest reward: its effects and both clips, and the item's pivot before a camera that draws it
// over the pop-up (on the pivot's layer, which the camera sees).
void CheckRewardPopUp(const UI_Controller& ui) {
    // pivot3D is dereferenced below without a test, so this must run after CheckScreens has
    // checked that field.
    const char* c = "UI_Controller";
    Field(c, "psAura", static_cast<bool>(ui.psAura));
    Field(c, "psIdle", static_cast<bool>(ui.psIdle));
    Field(c, "animReward", static_cast<bool>(ui.animReward));
    // animReward was tested just above, so its clips can be asked for. Here the error names the
    // field as the object and the clip as what it lacks.
    for (const char* clip : {names::ui::kQuestRewardClip, names::ui::kQuestRewardIdleClip})
        if (!ui.animReward->HasClip(clip)) throw SceneError("animReward", "clip " + Quoted(clip));
    // A pivot without a parent and a parent without a camera both leave `camera` null, so they end
    // in the same error as a camera that does not draw over the interface.
    const eng::Transform* parent = ui.pivot3D->parent();
    const eng::Camera* camera = parent ? parent->gameObject().GetComponent<eng::Camera>() : nullptr;
    if (!camera || !camera->drawsOverInterface())
        throw SceneError("pivot3D", "camera drawing over the interface as its parent");
    // parent cannot be null here, since a camera was found on it.
    if (!camera->SeesLayer(ui.pivot3D->gameObject().layer())) throw SceneError(parent->gameObject().name(), "sight of the pivot's layer");
}

void CheckScreens() {
    const UI_Controller& ui = *UI_Controller::instance;
    const char* c = "UI_Controller";
    Field(c, "imgFadeScreen", static_cast<bool>(ui.imgFadeScreen));
    Field(c, "canvasMain", static_cast<bool>(ui.canvasMain));
    Field(c, "canvasInGame", static_cast<bool>(ui.canvasInGame));
    Field(c, "canvasPopUps", static_cast<bool>(ui.canvasPopUps));
    const std::pair<const char*, const eng::Handle<eng::PanelGroup>*> groups[] = {
        {"cgButtons", &ui.cgButtons},
        {"cgFail", &ui.cgFail},
        {"cgFinish", &ui.cgFinish},
        {"cgProgress", &ui.cgProgress},
        {"cgLife", &ui.cgLife},
        {"cgMoney", &ui.cgMoney},
        {"cgSecondChance", &ui.cgSecondChance},
        {"cgQuestReward", &ui.cgQuestReward},
    };
    for (const auto& [field, g] : groups) Field(c, field, static_cast<bool>(*g));
    const std::pair<const char*, const eng::Handle<eng::Button>*> buttons[] = {
        {"btnStart", &ui.btnStart}, {"btnReplay", &ui.btnReplay},
        {"btnNext", &ui.btnNext},   {"btnSecondChance", &ui.btnSecondChance},
        {"btnSkip", &ui.btnSkip},   {"btnCloseReward", &ui.btnCloseReward},
    };
    for (const auto& [field, b] : buttons) Field(c, field, static_cast<bool>(*b));
    const std::pair<const char*, const eng::Handle<eng::Text>*> labels[] = {
        {"txtMoneyMax", &ui.txtMoneyMax},
        {"txtMoneyCurrent", &ui.txtMoneyCurrent},
        {"txtMoneyCurrent_Fail", &ui.txtMoneyCurrent_Fail},
        {"txtMoneyMax_Fail", &ui.txtMoneyMax_Fail},
        {"txtMoneyFinish", &ui.txtMoneyFinish},
        {"txtFinishWord", &ui.txtFinishWord},
        {"txtLevel", &ui.txtLevel},
    };
    for (const auto& [field, t] : labels) Field(c, field, static_cast<bool>(*t));
    Field(c, "rectProgress", static_cast<bool>(ui.rectProgress));
    Field(c, "imgTimer", static_cast<bool>(ui.imgTimer));
    // This has to come before CheckRewardPopUp, which goes through pivot3D to its parent.
    Field(c, "pivot3D", static_cast<bool>(ui.pivot3D));
    // One image per life, for the most lives of any level.
    int mostLives = LevelManager::instance->levelDefault.maxLife;
    // The default level counts as well as the listed ones. With a default of 3 lives and levels of
    // 3 and 5, mostLives is 5: four images fail, five or more pass.
    for (const Level& l : LevelManager::instance->levels) mostLives = std::max(mostLives, l.maxLife);
    Field(c, "imgLivesArray", static_cast<int>(ui.imgLivesArray.size()) >= mostLives);
    // Spare images beyond mostLives must be set too.
    for (const auto& img : ui.imgLivesArray) Field(c, "imgLivesArray", static_cast<bool>(img));
    CheckMenuScreens(ui);
    CheckRewardPopUp(ui);
}

}  // namespace

// The first call has no condition because every later group relies on it. CheckScreens also reads
// the level, skin and quest managers, which that call has verified whatever parts are chosen.
void CheckScene(const SceneParts& parts) {
    CheckControllers(parts);
    if (parts.track) CheckTrack();
    if (parts.hand) CheckHand(parts);
    if (parts.progression) CheckProgression();
    // Both flags are needed: CheckControllers tests UI_Controller's instance only when
    // screenController is set, and CheckScreens dereferences it at once.
    if (parts.screens && parts.screenController) CheckScreens();
}

}  // namespace game
