// Typing into a field and the end of editing.
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Drives a text field through taps and key presses and checks what it holds, when it reports the
// end of editing and who else gets the keys. The constructor builds a field with its text and
// placeholder, plus a button that answers Enter, so a test can see whether a key went past the
// field. Each text reported by OnEndEdit is appended to ended, whose size therefore tells how
// often editing ended with a report. Tests focus the field first, by a tap or Focus(), because
// typing without focus changes nothing.
class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        GameObject& canvas = MakeCanvas("canvas");
        GameObject& go = Box(canvas, "field", {270, 800}, {300, 80});
        go.AddComponent<Image>();
        field = &go.AddComponent<InputField>();
        GameObject& label = go.CreateChild("text");
        label.AddComponent<RectTransform>().Stretch();
        text = &label.AddComponent<Text>();
        GameObject& hint = go.CreateChild("placeholder");
        hint.AddComponent<RectTransform>().Stretch();
        placeholder = &hint.AddComponent<Text>();
        placeholder->SetText("level");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->OnEndEdit.Subscribe(*field, [this](const std::string& s) { ended.push_back(s); });
        submit = &MakeButton(canvas, "start", {270, 200}, {200, 100});
        submit->button->SetShortcut(ButtonShortcut::Submit);
        Frame();
    }
    void TypeKeys(std::initializer_list<Key> keys) {
        for (Key k : keys) PressKey(k);
    }

    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    Pressable* submit = nullptr;
    std::vector<std::string> ended;
    const Vec2 at{270, 800};
};

TEST_F(InputFieldTest, TypingThenEnterEndsEditingWithTheText) {
    EXPECT_TRUE(placeholder->enabled());
    Tap(at);
    ASSERT_TRUE(field->isFocused());
    EXPECT_FALSE(placeholder->enabled());
    // 1, 4 and 7 give "147", Backspace takes the 7 off and 2 makes it "142".
    TypeKeys({Key::Num1, Key::Num4, Key::Num7, Key::Backspace, Key::Num2});
    EXPECT_EQ(field->text(), "142");
    EXPECT_EQ(text->text(), "142");
    EXPECT_TRUE(ended.empty());
    PressKey(Key::Enter);
    EXPECT_EQ(ended, (std::vector<std::string>{"142"}));
    EXPECT_FALSE(field->isFocused());
    // The Enter belonged to the field: the Submit button was not pressed. Now it is free again.
    EXPECT_EQ(submit->presses, 0);
    PressKey(Key::Enter);
    EXPECT_EQ(submit->presses, 1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, APressElsewhereEndsEditingAndEscapeCancelsIt) {
    field->SetText("7");
    Tap(at);
    TypeKeys({Key::Num5});
    // The field covers x 120 to 420 and y 760 to 840, so this point is well outside it.
    Tap({20, 20});  // on nothing
    EXPECT_EQ(ended, (std::vector<std::string>{"75"}));

    // Escape puts the text back as it was and raises nothing; it does not reach the buttons.
    Tap(at);
    TypeKeys({Key::Num9, Key::Num9});
    EXPECT_EQ(field->text(), "7599");
    // Escape is set by hand, one frame down and one frame up, so that escapeUsedThisFrame() can be
    // read right after the frame that saw the press.
    Input::SetKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(ui().escapeUsedThisFrame());
    Input::SetKey(Key::Escape, false);
    Frame();
    // Cancelling returns to the text this edit started from, "75", not to the "7" set at the
    // beginning.
    EXPECT_EQ(field->text(), "75");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);

    // Hiding the field while it is edited ends the editing too.
    Tap(at);
    TypeKeys({Key::Num0});
    // No frame runs before the checks, so the report has to come from within SetActive itself.
    field->gameObject().SetActive(false);
    EXPECT_EQ(ended.back(), "750");
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, FiltersKeepWhatTheFieldAccepts) {
    struct Case {
        InputContent content;
        // 0 means no limit: the first row keeps four characters with it.
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {InputContent::IntegerNumber, 0, "-12a3 ", "-123"},
        {InputContent::IntegerNumber, 0, "4-5", "45"},  // a sign only in front
        {InputContent::Standard, 0, "Caf\xc3\xa9\n\t!", "Caf\xc3\xa9!"},
        {InputContent::Standard, 4, "Caf\xc3\xa9 au lait", "Caf\xc3\xa9"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        field->SetContentType(c.content);
        field->SetCharacterLimit(c.limit);
        ASSERT_TRUE(field->Focus());
        field->Type(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        // Ends this row's edit, so the next row starts unfocused, and after the last row the
        // Type("9") below finds no edit to go into.
        field->EndEdit();
    }
    // Typing needs editing; a field that cannot be pressed cannot be edited.
    field->Type("9");
    EXPECT_EQ(field->text(), "Caf\xc3\xa9");
    field->SetInteractable(false);
    EXPECT_FALSE(field->Focus());
    Tap(at);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, OneFieldIsEditedAtATime) {
    GameObject& other = Box(*Scene::Current()->Find("canvas"), "other", {270, 600}, {300, 80});
    other.AddComponent<Image>();
    // This field has no text or placeholder component, and still takes focus and typing.
    auto& second = other.AddComponent<InputField>();
    Tap(at);
    TypeKeys({Key::A, Key::B});
    Tap({270, 600});
    // The one tap does both: it ends the first field's edit with its report and focuses the
    // second.
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    EXPECT_TRUE(second.isFocused());
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui().focusedField(), &second);
    // Shift stays down across the Z press, which gives "Z"; the keys typed without it above gave
    // "ab".
    Input::SetKey(Key::LeftShift, true);
    TypeKeys({Key::Z});
    Input::SetKey(Key::LeftShift, false);
    EXPECT_EQ(second.text(), "Z");
}

}  // namespace
}  // namespace uitest
