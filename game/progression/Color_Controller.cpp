/*
 * Keeps the chosen theme as an index in the preference store and pushes that theme's colours and
 * textures into shared materials. The setters write only the index; Get_ActiveData turns it back
 * into a theme on each call, so Update_Colors must run before a new choice shows. PaintAhead and
 * Update_Colors both walk kThemedMaterials, so a row there decides what a material receives.
 */
#include "game/progression/Color_Controller.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "game/save/SavedState.h"

namespace game {

namespace {
void Apply(const ColorSettingsToony& c, const eng::MaterialPtr& m) {
    m->SetColor("_Color", c.colorMain);
    m->SetColor("_HColor", c.colorHighlight);
    m->SetColor("_SColor", c.colorShadow);
}
}  // namespace

void Color_Controller::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    if (!store.HasKey(SavedState::kColorsCurrentIndex)) store.SetInt(SavedState::kColorsCurrentIndex, 0);
}

void Color_Controller::OnDestroy() {
    // Another controller may have taken the pointer in its own Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void Color_Controller::Set_ActiveData(int _index) { SavedState::Store().SetInt(SavedState::kColorsCurrentIndex, _index); }

void Color_Controller::PaintAhead() {
    // Reads the index as stored now, so a theme change has to be stored before this call for its
    // textures to be painted.
    const auto theme = Get_ActiveData();
    eng::RenderSystem* render = scene().FindSystem<eng::RenderSystem>();
    if (!theme || !render) return;
    for (const ThemedMaterial& t : kThemedMaterials)
        if (t.textured && t.setting) render->PaintAhead(((*theme).*t.setting).mainTexture);
}

void Color_Controller::Set_ActiveData(const std::shared_ptr<const ColorData>& cd) {
    // Compares pointers, so an equal copy of a theme is not found and falls back to index 0.
    const auto it = std::find(colors.begin(), colors.end(), cd);
    Set_ActiveData(it == colors.end() ? 0 : static_cast<int>(it - colors.begin()));
}

void Color_Controller::Set_NextData() {
    const int i = SavedState::Index(SavedState::kColorsCurrentIndex, static_cast<int>(colors.size()));
    if (i < static_cast<int>(colors.size()) - 1)
        Set_ActiveData(i + 1);
    else
        Set_RandomIndex();
}

void Color_Controller::Set_RandomIndex() {
    // Only which theme to leave out: a stored index that is no theme leaves out none.
    const int current = SavedState::Store().GetInt(SavedState::kColorsCurrentIndex);
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(colors.size()); ++i)
        if (i != current) candidates.push_back(i);
    if (candidates.empty()) {
        Set_ActiveData(0);
        return;
    }
    // With three themes and index 2 stored, candidates is {0, 1} and the draw picks one of those
    // two positions.
    Set_ActiveData(candidates[static_cast<std::size_t>(
        eng::Random::Global().Range(0, static_cast<int>(candidates.size())))]);
}

std::shared_ptr<const ColorData> Color_Controller::Get_ActiveData() const {
    const int i = SavedState::Index(SavedState::kColorsCurrentIndex, static_cast<int>(colors.size()));
    if (i < 0 || static_cast<std::size_t>(i) >= colors.size()) return nullptr;
    return colors[static_cast<std::size_t>(i)];
}

void Color_Controller::Update_Colors() {
    const auto theme = Get_ActiveData();
    if (!theme) return;
    for (const ThemedMaterial& t : kThemedMaterials) {
        const eng::MaterialPtr& m = this->*t.material;
        if (!m) continue;
        // A row without a setting takes one colour only; going on would dereference a null member
        // pointer.
        if (!t.setting) {
            m->SetColor("_Color", theme->colorStandLine);
            continue;
        }
        const ColorSettingsToony& c = (*theme).*t.setting;
        Apply(c, m);
        if (t.textured) m->SetMainTexture(c.mainTexture);
        if (t.tiling) m->SetMainTextureScale((*theme).*t.tiling);
    }
}

}  // namespace game
