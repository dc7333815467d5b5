#pragma once
// InputField: a one-line text box the player types into.
//
// Editing begins when the field is tapped while pressable (or Focus() is called) and ends:
//   - with Enter, or a press anywhere outside the field: OnEndEdit(text) is raised with the text;
//   - with Escape: the text goes back to what it was when editing began, and no event is raised;
//   - when the field stops being pressable (hidden, made non-interactable, destroyed): OnEndEdit is
//     raised, as for a press outside.
// Only one field is edited at a time; focusing another ends the first (OnEndEdit). While a field is
// edited it owns the keyboard: the button shortcuts (Enter, Space, Escape) do not fire.
//
// Typed characters arrive through the UiSystem (from the keyboard) or from a script through
// Type(); both go through the same filter: control characters are dropped, an IntegerNumber field
// keeps digits and one leading '-', and characterLimit (0 = none) caps the length in characters.
//
// Display: the field writes its text into its text label (textComponent) every frame, with a
// blinking caret at the end while editing; the placeholder graphic (if any) is shown only while the
// text is empty and the field is not being edited.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Text;
class Graphic;

enum class InputContent { Standard, IntegerNumber };

class InputField final : public Selectable {
public:
    InputField() = default;
    // A copy is not being edited, whatever the original is.
    InputField(const InputField& o)
        : Selectable(o), text_(o.text_), textComponent_(o.textComponent_), placeholder_(o.placeholder_),
          contentType_(o.contentType_), characterLimit_(o.characterLimit_) {}

    // Raised with the new text whenever the text changes (typing, Backspace, SetText, Escape).
    Event<const std::string&> OnValueChanged;
    // Raised with the text when editing ends by Enter, by a press outside or by losing pressability.
    Event<const std::string&> OnEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered as typing is); raises OnValueChanged when it changed.
    void SetText(std::string_view text);

    // The label that shows the text (usually a child of the field).
    Text* textComponent() const;
    void SetTextComponent(Text* t);
    // Shown while the text is empty and the field is not being edited ("Type a level", greyed).
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* g);

    InputContent contentType() const { return contentType_; }
    void SetContentType(InputContent c) { contentType_ = c; }
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }

    bool isFocused() const { return focused_; }
    // Begins editing when pressable (ends any other field's editing first). Returns whether it did.
    bool Focus();
    // Appends typed text (filtered) at the end; ignored unless editing.
    void Type(std::string_view utf8);
    // Removes the last character; ignored unless editing.
    void Backspace();
    // Ends editing and raises OnEndEdit(text). Ignored unless editing.
    void EndEdit();
    // Ends editing, restoring the text from when it began; raises no OnEndEdit.
    void CancelEdit();

    void OnClick() override { Focus(); }
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // The filtered form of `utf8` that may follow `current`.
    std::string Filter(std::string_view current, std::string_view utf8) const;
    void SetTextInternal(std::string text);
    void RefreshDisplay();

    std::string text_;
    std::string textAtFocus_;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    InputContent contentType_ = InputContent::Standard;
    int characterLimit_ = 0;
    bool focused_ = false;
    int caretFrames_ = 0;
};

}  // namespace eng
