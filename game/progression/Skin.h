#pragma once
// Skin: an authored hand skin. Its unlock state is an integer stored under its bare ID (1 unlocked).
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace game {

struct ColorData;

struct Skin {
    std::string ID;
    int levelToUnlock = 0;  // unlocks when the level number becomes this value
    std::shared_ptr<const ColorData> colorData;
    eng::Handle<eng::GameObject> goPrefab;  // the skin's model (a template)
    std::shared_ptr<eng::Texture> t_Normal;
    std::shared_ptr<eng::Texture> t_Mad;
    eng::SpritePtr spIcon;
    eng::SpritePtr spSilhouette;

    bool Is_Locked() const;
    void Unlock() const;
};

}  // namespace game
