/*
 * Keeps the UTF-8 text being edited and mirrors it into a label and a placeholder. Input from
 * SetText and Type passes through Filter, and every change, Backspace and CancelEdit included,
 * ends in SetTextInternal, which refreshes the display before raising OnValueChanged. Focus
 * registers the field with the UiSystem; EndEdit and CancelEdit clear focused_ before anything
 * else, so a call that comes back into either of them returns at once.
 */
#include "engine/ui/InputField.h"

#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx), so the two bytes C3
// A9 of "é" count as one character.
std::size_t CountCodepoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Text* InputField::textComponent() const { return textComponent_.get(); }
void InputField::SetTextComponent(Text* t) {
    textComponent_ = Handle<Text>(t);
    RefreshDisplay();
}
Graphic* InputField::placeholder() const { return placeholder_.get(); }
void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = Handle<Graphic>(g);
    RefreshDisplay();
}

void InputField::SetText(std::string_view text) { SetTextInternal(Filter("", text)); }

void InputField::SetTextInternal(std::string text) {
    // Setting the same text again raises no event, which also stops a listener that writes the
    // same value back from looping.
    if (text == text_) return;
    text_ = std::move(text);
    RefreshDisplay();
    const std::string copy = text_;  // a listener may change the text
    OnValueChanged.Raise(copy);
}

std::string InputField::Filter(std::string_view current, std::string_view utf8) const {
    std::string out;
    std::size_t count = CountCodepoints(current);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t begin = i;
        const std::uint32_t cp = NextCodepoint(utf8, i);
        if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
        if (contentType_ == InputContent::IntegerNumber) {
            const bool digit = cp >= '0' && cp <= '9';
            // A minus passes only as the very first character: "-5" is kept whole, while "-" typed
            // after "5" is dropped.
            const bool sign = cp == '-' && current.empty() && out.empty();
            if (!digit && !sign) continue;
        }
        // The limit covers `current` and the addition together: with a limit of 5 and 4 characters
        // present, "ab" adds only "a".
        if (characterLimit_ > 0 && count >= static_cast<std::size_t>(characterLimit_)) break;
        out.append(utf8.substr(begin, i - begin));
        ++count;
    }
    return out;
}

bool InputField::Focus() {
    if (focused_) return true;
    if (!IsPressable()) return false;
    focused_ = true;
    // CancelEdit puts this text back.
    textAtFocus_ = text_;
    // Restarting the count makes the caret visible at once, whatever phase the last edit ended in.
    caretFrames_ = 0;
    scene().System<UiSystem>().SetFocusedField(this);
    RefreshDisplay();
    return true;
}

void InputField::Type(std::string_view utf8) {
    if (!focused_) return;
    const std::string add = Filter(text_, utf8);
    if (!add.empty()) SetTextInternal(text_ + add);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Works on a copy so that SetTextInternal can still compare old with new. Continuation bytes
    // go first, then the lead byte, so a multi-byte character disappears whole.
    std::string t = text_;
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
    if (!t.empty()) t.pop_back();
    SetTextInternal(std::move(t));
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    // The slot is cleared only while it still holds this field, so a field that has taken it over
    // keeps it.
    if (auto* ui = scene().FindSystem<UiSystem>(); ui && ui->focusedField() == this) ui->SetFocusedField(nullptr);
    RefreshDisplay();
    const std::string copy = text_;
    OnEndEdit.Raise(copy);
}

void InputField::CancelEdit() {
    if (!focused_) return;
    focused_ = false;
    if (auto* ui = scene().FindSystem<UiSystem>(); ui && ui->focusedField() == this) ui->SetFocusedField(nullptr);
    SetTextInternal(textAtFocus_);
    // SetTextInternal returns early when nothing was typed, so the caret and placeholder need this
    // refresh of their own.
    RefreshDisplay();
}

void InputField::Start() { RefreshDisplay(); }

void InputField::Update() {
    // Catches a loss of pressability that does not disable this component, such as a panel group
    // above turning non-interactable.
    if (focused_ && !IsPressable()) {
        EndEdit();
        return;
    }
    ++caretFrames_;
    RefreshDisplay();
}

void InputField::OnDisable() { EndEdit(); }

void InputField::RefreshDisplay() {
    if (Text* t = textComponent_.get()) {
        t->SetText(text_);
        // Blinks twice a second of game time: on for 30 frames, off for 30.
        t->SetCaretVisible(focused_ && (caretFrames_ / 30) % 2 == 0);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace eng
