#pragma once
// UISkin: one cell of the skins pop-up, found by its skin's ID. It shows the skin's icon once the
// skin is unlocked and its silhouette under a cover while it is locked, a caption with the level
// whose completion unlocks it, an outline coloured when it is the chosen skin, and a notification
// dot stored under "Notify." + ID. A press on the button of the same object chooses the skin
// (UI_Controller::SelectSkin); the binding is made on the cell's first frame.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class UISkin : public eng::Component {
public:
    std::string ID;  // the skin's ID
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Image> imgSilhouette;
    eng::Handle<eng::Image> imgOutline;
    eng::Handle<eng::Image> imgBack;  // no operation changes it
    eng::Handle<eng::Text> txtLevel;
    eng::Handle<eng::GameObject> goFront;  // the cover over a locked skin
    eng::Rgba colorActiveOutline = eng::Rgba::White();
    eng::Rgba colorInactiveOutline = eng::Rgba::White();
    eng::Rgba colorActiveSkin = eng::Rgba::White();    // held for the scene
    eng::Rgba colorInactiveSkin = eng::Rgba::White();  // held for the scene
    eng::Handle<eng::GameObject> goNotify;

    const std::string& Get_ID() const { return ID; }
    void Enable_Selection();
    void Disable_Selection();
    // Shows the dot and stores 1 under "Notify." + ID; Remove_Notify hides it and stores 0.
    void Set_Notify();
    void Remove_Notify();
    // The caption reads the level followed by " LVL".
    void Set_Data(const eng::SpritePtr& _icon, const eng::SpritePtr& _silhouette, int _lvlToUnlock);
    // Icon or silhouette and cover by the lock; the dot from its stored flag.
    void Update_State(bool _locked);
    // The stored dot: shown when not 0.
    bool HasNotify() const;

    void Start() override;
};

// UICollectItem: one cell of the collections pop-up, one collection quest: its icon once the quest
// is fulfilled, its silhouette while it is locked, and a dot stored under "Notify." + ID.
class UICollectItem : public eng::Component {
public:
    std::string ID;  // the quest's ID
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Image> imgSilhouette;
    eng::Handle<eng::GameObject> goNotify;

    const std::string& Get_ID() const { return ID; }
    void Set_Notify();
    void Remove_Notify();
    void Set_Data(const eng::SpritePtr& _icon, const eng::SpritePtr& _silhouette);
    void Update_State(bool _locked);
};

}  // namespace game
