/*
 * Turns the tree of shown canvases into hit tests, shortcut targets and a draw list, and the
 * frame's latched pointer and keys into clicks and text edits. Raycast, ShortcutTarget and
 * BuildDrawList share one back-to-front traversal, Walk, so what is drawn last is also what a
 * touch reaches first. Step handles the pointer before the keys. Between a press and its release
 * the state lives in pressed_ and pressInProgress_, while focused_ names the field that takes the
 * keys.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRenderer.h"

namespace eng {

UiSystem::UiSystem(Scene& scene) : scene_(scene) { scene_.System<UiRenderer>(); }
UiSystem::~UiSystem() = default;

// A canvas that is already listed keeps its sequence number, and so its place among canvases of
// equal sortOrder. One that was unregistered comes back with a new, higher number and is drawn
// above its equals.
void UiSystem::Register(Canvas& canvas) {
    for (const Entry& e : canvases_)
        if (e.canvas.get() == &canvas) return;
    canvases_.push_back({Handle<Canvas>(canvas), nextSequence_++});
}

void UiSystem::Unregister(Canvas& canvas) {
    // Entries whose handle has gone empty are dropped in the same pass, so the list does not
    // collect canvases that no longer exist.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Entry& e) { return !e.canvas || e.canvas.get() == &canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UiSystem::ShownCanvases() const {
    std::vector<const Entry*> shown;
    for (const Entry& e : canvases_) {
        const Canvas* c = e.canvas.get();
        if (c && c->isActiveAndEnabled() && c->isRoot()) shown.push_back(&e);
    }
    // The sequence only breaks ties: a canvas with sortOrder 0 and sequence 7 comes before one
    // with sortOrder 1 and sequence 2, but after one with sortOrder 0 and sequence 3.
    std::stable_sort(shown.begin(), shown.end(), [](const Entry* a, const Entry* b) {
        const int oa = a->canvas->sortOrder(), ob = b->canvas->sortOrder();
        return oa != ob ? oa < ob : a->sequence < b->sequence;
    });
    std::vector<Canvas*> out;
    out.reserve(shown.size());
    for (const Entry* e : shown) out.push_back(e->canvas.get());
    return out;
}

template <class Visit>
void UiSystem::WalkObject(const GameObject& object, const UiFrame& frame, const GroupState& group,
                          Visit& visit) const {
    // The parent is visited before its children, which is what puts children on top of it in both
    // drawing and hit testing.
    visit(object, frame, group);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        // Skipping a child here skips its whole subtree. A nested canvas that is disabled hides
        // its subtree the same way, although its object is still active.
        if (!child.activeSelf() || child.destroyPending()) continue;
        if (const auto* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        // Frame and group state are derived from the parent's on the way down, so a visitor gets
        // both ready-made and need not climb the hierarchy.
        WalkObject(child, ui::ChildFrame(frame, child), group.With(child), visit);
    }
}

template <class Visit>
void UiSystem::Walk(Visit&& visit) const {
    for (Canvas* canvas : ShownCanvases()) {
        const GameObject& root = canvas->gameObject();
        if (!root.activeInHierarchy()) continue;
        WalkObject(root, ui::CanvasFrame(*canvas), GroupState{}.With(root), visit);
    }
}

Graphic* UiSystem::Raycast(Vec2 screen) const {
    Graphic* best = nullptr;
    // The walk runs back to front, so it cannot stop at the first hit: a later hit replaces an
    // earlier one. With a panel and its child button both under the point, best is first the
    // panel's graphic and then the button's.
    Walk([&](const GameObject& object, const UiFrame& frame, const GroupState& group) {
        if (!group.blocksInput) return;
        bool inside = false, tested = false;
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(&object.component(i));
            if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            // The rectangle is tested at most once per object, and only if the object has a
            // graphic that takes touches.
            if (!tested) {
                inside = frame.ContainsScreenPoint(screen);
                tested = true;
            }
            if (inside) best = g;
        }
    });
    return best;
}

Selectable* UiSystem::PressTargetAt(Vec2 screen) const {
    Graphic* hit = Raycast(screen);
    if (!hit) return nullptr;
    // The climb starts at the hit graphic's own object, so a label or icon inside a button passes
    // the press up to that button. Only isActiveAndEnabled is asked here; whether the selectable
    // may be clicked is left to the caller.
    for (const GameObject* g = &hit->gameObject(); g; g = g->parent()) {
        for (std::size_t i = 0; i < g->componentCount(); ++i) {
            auto* s = dynamic_cast<Selectable*>(&g->component(i));
            if (s && s->isActiveAndEnabled()) return s;
        }
        // The root canvas's own object has been searched by now; a selectable above it is out of
        // reach.
        if (g->GetComponent<Canvas>() && g->GetComponent<Canvas>()->isRoot()) break;
    }
    return nullptr;
}

std::optional<Vec2> UiSystem::PressPointOf(const Selectable& s) const {
    if (!s.IsPressable() || ui::GroupStateOf(s.gameObject()).alpha <= 0.0f) return std::nullopt;
    const auto frame = ui::FrameOf(s.gameObject());
    if (!frame) return std::nullopt;
    const Vec2 centre = TransformPoint2D(frame->toScreen, frame->rect.center());
    // Only the centre is tried: a selectable whose centre is covered gives nothing, even if its
    // edges could still be tapped.
    if (PressTargetAt(centre) != &s) return std::nullopt;
    return centre;
}

Button* UiSystem::ShortcutTarget(ButtonShortcut role) const {
    if (role == ButtonShortcut::None) return nullptr;
    struct Candidate {
        Button* button;
        Vec2 center;
    };
    std::vector<Candidate> found;
    Walk([&](const GameObject& object, const UiFrame& frame, const GroupState& group) {
        // A faded, blocked or non-interactable group rules out this object only; its children are
        // visited with their own group state.
        if (!group.blocksInput || !group.interactable || group.alpha <= 0.0f) return;
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            auto* b = dynamic_cast<Button*>(&object.component(i));
            if (b && HasShortcut(b->shortcut(), role) && b->interactable() && b->isActiveAndEnabled() && frame.Visible())
                found.push_back({b, TransformPoint2D(frame.toScreen, frame.rect.center())});
        }
    });
    // The topmost one that a finger on its centre would press: a button covered by something (a
    // modal dialog's backdrop, a pop-up) is out of the keyboard's reach as it is out of the finger's.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (PressTargetAt(it->center) == it->button) return it->button;
    return nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& out) const {
    out.Clear();
    UiMesh mesh;
    Walk([&](const GameObject& object, const UiFrame& frame, const GroupState& group) {
        // This skips the object's own graphics but not its children, which may still be visible
        // outside their parent's rectangle.
        if (group.alpha <= 0.0f || !frame.Visible()) return;
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(&object.component(i));
            if (!g || !g->isActiveAndEnabled()) continue;
            // One mesh serves all graphics in turn, so the geometry and texture of the previous
            // one must go before BuildMesh fills it.
            mesh.Clear();
            mesh.texture.reset();
            g->BuildMesh(frame.rect, mesh);
            out.Append(mesh, frame.toScreen, group.alpha);
        }
    });
}

InputField* UiSystem::focusedField() const { return focused_.get(); }

void UiSystem::SetFocusedField(InputField* field) {
    InputField* previous = focused_.get();
    if (previous == field) return;
    focused_ = Handle<InputField>(field);
    // The previous field's EndEdit finds itself no longer focused here and does not recurse.
    if (previous && previous->isFocused()) previous->EndEdit();
}

void UiSystem::SetPressedTint(bool on) {
    // The tint goes to whatever pressed_ holds, so PointerDown calls this after setting pressed_
    // and PointerUp before resetting it.
    Selectable* s = pressed_.get();
    if (!s) return;
    if (Graphic* g = s->targetGraphic()) g->SetStateTint(on ? s->pressedTint() : Rgba::White());
}

void UiSystem::PointerDown(Vec2 screen) {
    pressInProgress_ = true;
    Selectable* target = PressTargetAt(screen);
    if (InputField* f = focused_.get(); f && f != target) f->EndEdit();
    // The press is recorded even when the target cannot be pressed now; it then shows no tint, but
    // still clicks if it has become pressable by the release.
    pressed_ = Handle<Selectable>(target);
    if (target && target->IsPressable()) SetPressedTint(true);
}

void UiSystem::PointerUp(Vec2 screen) {
    pressInProgress_ = false;
    SetPressedTint(false);
    // pressed_ is cleared before OnClick runs, so the handler finds no press left over. A press on
    // A released over B clicks neither, because the target under the pointer is no longer A.
    Selectable* s = pressed_.get();
    pressed_.Reset();
    if (s && PressTargetAt(screen) == s && s->IsPressable()) s->OnClick();
}

void UiSystem::Step() {
    escapeUsed_ = false;
    const Vec2 at = Input::PointerPosition();
    const bool down = Input::PointerPressed();
    const bool up = Input::PointerReleased();
    // A frame can hold a release and a press (and a release again) of a fast pointer: a press in
    // progress ends first, then the new one begins, and ends at once if the pointer is up now.
    if (pressInProgress_ && up) PointerUp(at);
    if (down) PointerDown(at);
    // A tap that starts and ends within one frame has down and up set and the pointer not held, so
    // it clicks at once. If the pointer is held again, the press stays open for a later frame.
    if (down && up && !Input::PointerHeld() && pressInProgress_) PointerUp(at);
    // A field that stopped being pressable loses the focus before the keys are handled, so it gets
    // none of this frame's typing.
    if (InputField* f = focused_.get(); f && !f->IsPressable()) f->EndEdit();
    HandleKeys();
}

void UiSystem::HandleKeys() {
    if (InputField* f = focused_.get()) {
        const std::string typed = TypedText();
        if (!typed.empty()) f->Type(typed);
        if (Input::KeyPressed(Key::Backspace)) f->Backspace();
        if (Input::KeyPressed(Key::Escape)) {
            f->CancelEdit();
            escapeUsed_ = true;
        } else if (Input::KeyPressed(Key::Enter)) {
            f->EndEdit();
        }
        // Returning here keeps the Enter or Escape that ended the edit from also pressing a
        // shortcut button in the same frame.
        return;
    }
    if (Input::KeyPressed(Key::Escape))
        if (Button* b = ShortcutTarget(ButtonShortcut::Cancel)) {
            // Set before the click, so the button's handler already sees the key as used.
            escapeUsed_ = true;
            b->OnClick();
        }
    // Enter and Space in the same frame make one click. The Submit button is looked up after any
    // Cancel click has run, so it reflects the interface as that click left it.
    if (Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::Space))
        if (Button* b = ShortcutTarget(ButtonShortcut::Submit)) b->OnClick();
}

std::string UiSystem::TypedText() {
    std::string out;
    const bool shift = Input::KeyHeld(Key::LeftShift) || Input::KeyHeld(Key::RightShift);
    // Relies on the letter keys being consecutive in Key, as the digits must be below: Shift with
    // C gives 'A' + 2, which is 'C'. Characters come out in key order, not typing order, so B and
    // A pressed in one frame give "ab".
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
        if (Input::KeyPressed(static_cast<Key>(k)))
            out.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(Key::A))));
    for (int k = static_cast<int>(Key::Num0); k <= static_cast<int>(Key::Num9); ++k)
        if (Input::KeyPressed(static_cast<Key>(k))) out.push_back(static_cast<char>('0' + (k - static_cast<int>(Key::Num0))));
    if (Input::KeyPressed(Key::Minus)) out.push_back('-');
    if (Input::KeyPressed(Key::Space)) out.push_back(' ');
    return out;
}

}  // namespace eng
