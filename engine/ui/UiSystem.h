#pragma once
// UiSystem: the scene's interface: its canvases, touches, keyboard shortcuts and draw list.
//
// Made by the first canvas that is enabled (Scene::System<UiSystem>()), together with the
// UiRenderer that draws it. Stepped in the Input stage of every frame after the input of the frame
// has been latched (eng::InputSystem, order 0, or the frame loop calling Input::BeginFrame before
// Scene::Frame), so button presses and end-of-editing events are raised before any component's
// Update of the same frame.
//
// Order: canvases by sortOrder, then by when they were first enabled; inside a canvas, depth first
// in child order. Later is drawn on top, and the topmost element gets a touch.
//
// Touches (the primary pointer of eng::Input):
//   - pointer down: the topmost graphic that takes touches under the pointer (Graphic.h) is found;
//     the press belongs to the nearest Selectable (Button, InputField) on that graphic's object or
//     above it, if any. It is taken even when that selectable is not pressable now: a press never
//     falls through to what lies below the topmost touch-taking graphic. A press outside the field
//     being edited ends its editing.
//   - pointer up: the selectable that took the press gets OnClick when the topmost selectable under
//     the pointer is still the same one and it is pressable now (Selectable.h). Dragging off a button
//     before lifting the finger presses nothing.
//   - the swipe steering of the game reads the raw pointer and is not affected by any of this.
// Keys: Enter/Space and Escape go to an edited input field when there is one, and otherwise to the
// button shortcuts (Button.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Canvas;
class Graphic;
class Selectable;
class InputField;

class UiSystem final : public SceneSystem {
public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    FrameStage stage() const override { return FrameStage::Input; }
    int order() const override { return 100; }
    // Touches, then keys, of the frame just latched by eng::Input.
    void Step() override;

    // --- queries (any time) ---
    // The topmost graphic taking touches at a screen point (pixels, y up), or nullptr.
    Graphic* Raycast(Vec2 screen) const;
    // The selectable a press at that point would go to (see the top of this file), or nullptr.
    Selectable* PressTargetAt(Vec2 screen) const;
    // Where a tap presses `s` now: the centre of its rectangle on screen (pixels, y up) when it is
    // pressable, not faded out and the press target there (nothing covers it); else nothing.
    // Scripts and the bot tap there.
    std::optional<Vec2> PressPointOf(const Selectable& s) const;
    // The button that Enter/Space (role Submit) or Escape (role Cancel) would press now, or nullptr.
    Button* ShortcutTarget(ButtonShortcut role) const;
    // Whether some graphic takes touches at that point (the pointer is over the interface).
    bool IsOverInterface(Vec2 screen) const { return Raycast(screen) != nullptr; }
    // Whether Escape was used by the interface this frame (an edit cancelled or a Cancel button
    // pressed), so the application can give the key another meaning when it was not.
    bool escapeUsedThisFrame() const { return escapeUsed_; }

    // The whole interface for the current screen size, back to front.
    void BuildDrawList(UiDrawList& out) const;

    // --- the field being edited ---
    InputField* focusedField() const;
    // Called by InputField::Focus / EndEdit / CancelEdit.
    void SetFocusedField(InputField* field);

    // --- registration, by the canvases themselves ---
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Root canvases that are shown, in drawing order (back to front).
    std::vector<Canvas*> ShownCanvases() const;

    // Characters typed this frame, from the keys of eng::Input (digits, letters with Shift for
    // capitals, Space).
    static std::string TypedText();

private:
    struct Entry {
        Handle<Canvas> canvas;
        std::uint64_t sequence = 0;
    };
    // Visits every shown element of every shown canvas in drawing order.
    template <class Visit>
    void Walk(Visit&& visit) const;
    template <class Visit>
    void WalkObject(const GameObject& object, const UiFrame& frame, const GroupState& group, Visit& visit) const;

    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    void SetPressedTint(bool on);
    void HandleKeys();

    Scene& scene_;
    std::vector<Entry> canvases_;
    std::uint64_t nextSequence_ = 0;
    Handle<Selectable> pressed_;
    bool pressInProgress_ = false;
    Handle<InputField> focused_;
    bool escapeUsed_ = false;
};

}  // namespace eng
