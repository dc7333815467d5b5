#pragma once
// Color_Controller: the shop's colour themes. The current theme index lives only in the preference
// store ("Colors.currentIndex"); a new index shows from the next Update_Colors (the next set-up).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

// The colours of one cel-shaded material.
struct ColorSettingsToony {
    eng::Rgba colorMain;       // "_Color"
    eng::Rgba colorHighlight;  // "_HColor"
    eng::Rgba colorShadow;     // "_SColor"
    std::shared_ptr<eng::Texture> mainTexture;  // "_MainTex": applied only for the floor and curved stands
};

// One theme.
struct ColorData {
    ColorSettingsToony colorCeiling, colorDesk, colorDesk3, colorDoor1, colorDoor2, colorLight, colorMetal1,
        colorWall, colorGround;
    eng::Vec2 groundTextureTiling{1.0f, 1.0f};
    eng::Rgba colorStandLine;
    ColorSettingsToony colorCurveStand;
};

class Color_Controller : public eng::Component {
public:
    static inline Color_Controller* instance = nullptr;

    std::vector<std::shared_ptr<const ColorData>> colors;  // authored, in order of play
    eng::MaterialPtr matCeiling, matDesk, matDesk3, matDoor1, matDoor2, matLight, matMetal1, matWall, matGround,
        matStandLines, matStandCurve;

    void Awake() override;
    void OnDestroy() override;

    void Set_ActiveData(int _index);
    // The theme's index in colors (the same asset), or 0 when it is not there.
    void Set_ActiveData(const std::shared_ptr<const ColorData>& cd);
    // The next index, or a random other one at the last theme.
    void Set_NextData();
    // A uniform random index other than the stored one. With a single theme it stays 0.
    void Set_RandomIndex();
    std::shared_ptr<const ColorData> Get_ActiveData() const;
    // Applies the current theme to the shared materials (only those that are set).
    void Update_Colors();
};

}  // namespace game
