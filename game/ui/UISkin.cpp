/*
 * Drives the look of skin and collection cells through small helpers that skip handles with no
 * object behind them. A notification dot is kept in two places, the visible object and the
 * preference store; setting or removing it changes both, while Update_State redraws it from the
 * store. Presses on a skin cell go to the UI controller, which decides whether the skin may be
 * chosen.
 */
#include "game/ui/UISkin.h"

#include "engine/ui/Button.h"
#include "game/save/SavedState.h"
#include "game/ui/UI_Controller.h"

namespace game {

namespace {

void Activate(const eng::Handle<eng::GameObject>& go, bool active) {
    if (eng::GameObject* o = go.get()) o->SetActive(active);
}

void Show(const eng::Handle<eng::Image>& image, bool shown) {
    if (eng::Image* i = image.get()) i->SetEnabled(shown);
}

void SetSprite(const eng::Handle<eng::Image>& image, const eng::SpritePtr& sprite) {
    if (eng::Image* i = image.get()) i->SetSprite(sprite);
}

// A missing key reads as 0, so a cell that was never flagged has no dot.
bool StoredNotify(const std::string& id) { return SavedState::Store().GetInt(SavedState::NotifyKey(id), 0) != 0; }

void StoreNotify(const std::string& id, bool on) { SavedState::Store().SetInt(SavedState::NotifyKey(id), on ? 1 : 0); }

}  // namespace

void UISkin::Enable_Selection() {
    if (eng::Image* o = imgOutline.get()) o->SetColor(colorActiveOutline);
}

void UISkin::Disable_Selection() {
    if (eng::Image* o = imgOutline.get()) o->SetColor(colorInactiveOutline);
}

void UISkin::Set_Notify() {
    Activate(goNotify, true);
    StoreNotify(ID, true);
}

void UISkin::Remove_Notify() {
    Activate(goNotify, false);
    StoreNotify(ID, false);
}

void UISkin::Set_Data(const eng::SpritePtr& _icon, const eng::SpritePtr& _silhouette, int _lvlToUnlock) {
    SetSprite(imgIcon, _icon);
    SetSprite(imgSilhouette, _silhouette);
    // A value of 4 is shown as "4 LVL".
    if (eng::Text* t = txtLevel.get()) t->SetText(std::to_string(_lvlToUnlock) + " LVL");
}

void UISkin::Update_State(bool _locked) {
    // Icon and silhouette are switched as opposites, so one of them shows at a time; the cover
    // follows the silhouette.
    Show(imgIcon, !_locked);
    Show(imgSilhouette, _locked);
    Activate(goFront, _locked);
    Activate(goNotify, StoredNotify(ID));
}

bool UISkin::HasNotify() const { return StoredNotify(ID); }

void UISkin::Start() {
    // The subscription ends with this cell.
    if (eng::Button* b = GetComponent<eng::Button>())
        b->OnPress.Subscribe(*this, [this] {
            // The controller is looked up at the press, not at binding, so the cell may start
            // before the controller exists.
            if (UI_Controller::instance) UI_Controller::instance->SelectSkin(*this);
        });
}

void UICollectItem::Set_Notify() {
    Activate(goNotify, true);
    StoreNotify(ID, true);
}

void UICollectItem::Remove_Notify() {
    Activate(goNotify, false);
    StoreNotify(ID, false);
}

void UICollectItem::Set_Data(const eng::SpritePtr& _icon, const eng::SpritePtr& _silhouette) {
    SetSprite(imgIcon, _icon);
    SetSprite(imgSilhouette, _silhouette);
}

void UICollectItem::Update_State(bool _locked) {
    Show(imgIcon, !_locked);
    Show(imgSilhouette, _locked);
    // Read back from the store, so a dot set in an earlier session reappears.
    Activate(goNotify, StoredNotify(ID));
}

}  // namespace game
