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

// The eleven shared materials the themes recolour; every object drawn with one changes with it.
struct ThemedMaterials {
    eng::MaterialPtr matCeiling, matDesk, matDesk3, matDoor1, matDoor2, matLight, matMetal1, matWall, matGround,
        matStandLines, matStandCurve;
};

// One themed material and what a theme sets on it.
struct ThemedMaterial {
    const char* name;                               // the material's field
    eng::MaterialPtr ThemedMaterials::*material;
    ColorSettingsToony ColorData::*setting;         // its three colours; none: the stand lines, whose
                                                    // "_Color" alone is colorStandLine
    bool textured;                                  // "_MainTex" from the setting as well
    eng::Vec2 ColorData::*tiling;                   // the tiling of "_MainTex", when the theme sets it
};

// Every themed material, in the order a theme is applied.
inline const ThemedMaterial kThemedMaterials[] = {
    {"matCeiling", &ThemedMaterials::matCeiling, &ColorData::colorCeiling, false, nullptr},
    {"matDesk", &ThemedMaterials::matDesk, &ColorData::colorDesk, false, nullptr},
    {"matDesk3", &ThemedMaterials::matDesk3, &ColorData::colorDesk3, false, nullptr},
    {"matDoor1", &ThemedMaterials::matDoor1, &ColorData::colorDoor1, false, nullptr},
    {"matDoor2", &ThemedMaterials::matDoor2, &ColorData::colorDoor2, false, nullptr},
    {"matLight", &ThemedMaterials::matLight, &ColorData::colorLight, false, nullptr},
    {"matMetal1", &ThemedMaterials::matMetal1, &ColorData::colorMetal1, false, nullptr},
    {"matWall", &ThemedMaterials::matWall, &ColorData::colorWall, false, nullptr},
    {"matGround", &ThemedMaterials::matGround, &ColorData::colorGround, true, &ColorData::groundTextureTiling},
    {"matStandLines", &ThemedMaterials::matStandLines, nullptr, false, nullptr},
    {"matStandCurve", &ThemedMaterials::matStandCurve, &ColorData::colorCurveStand, true, nullptr},
};

class Color_Controller : public eng::Component, public ThemedMaterials {
public:
    static inline Color_Controller* instance = nullptr;

    std::vector<std::shared_ptr<const ColorData>> colors;  // authored, in order of play
    // The materials (ThemedMaterials: matCeiling ... matStandCurve) are authored.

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
    // In a window: paints the current theme's textures in the next drawn frames, one a frame, so the
    // frame that applies the theme and first shows them does not (eng::RenderSystem::PaintAhead).
    void PaintAhead();
};

}  // namespace game
