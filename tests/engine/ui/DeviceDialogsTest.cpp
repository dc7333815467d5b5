// The alert dialog and the busy indicator drawn in the game's interface.
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiDeviceDialogs.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class DeviceDialogsTest : public UiFixture {
protected:
    DeviceDialogsTest() {
        GameObject& game = MakeCanvas("game");
        // A game button right where the alert's card and buttons will be, and one in a corner.
        under = &MakeButton(game, "under", {270, 480}, {540, 960});
        under->button->SetShortcut(ButtonShortcut::SubmitAndCancel);
        dialogs = &scene.CreateObject("dialogs").AddComponent<UiDeviceDialogs>();
    }
    AlertCallback Record() {
        return [this](AlertChoice c) { choices.push_back(c); };
    }
    GameObject* Part(const char* name) const {
        GameObject* alert = dialogs->alertObject();
        return alert ? alert->FindDescendant(name) : nullptr;
    }
    void TapPart(const char* name) {
        GameObject* part = Part(name);
        ASSERT_TRUE(part) << name;
        Tap(part->GetComponent<RectTransform>()->ScreenPosition());
    }

    Pressable* under = nullptr;
    UiDeviceDialogs* dialogs = nullptr;
    std::vector<AlertChoice> choices;
};

const AlertRequest kRate{"Enjoying Plinkora ?", "RATE US", "Rate", "Close", ""};

TEST_F(DeviceDialogsTest, TheAlertShowsItsTextsAndReportsThePressedButton) {
    dialogs->ShowAlert(kRate, Record());
    Frame();
    ASSERT_TRUE(dialogs->alertObject());
    EXPECT_EQ(Part("title")->GetComponent<Text>()->text(), "Enjoying Plinkora ?");
    EXPECT_EQ(Part("message")->GetComponent<Text>()->text(), "RATE US");
    EXPECT_EQ(Part("neutral"), nullptr);  // no label, no button
    // Positive on the right of negative, both inside the card.
    const auto at = [&](const char* n) { return Part(n)->GetComponent<RectTransform>()->ScreenPosition(); };
    EXPECT_GT(at("positive").x, at("negative").x);
    EXPECT_TRUE(Part("card")->GetComponent<RectTransform>()->ContainsScreenPoint(at("positive")));

    TapPart("positive");
    EXPECT_EQ(choices, (std::vector<AlertChoice>{AlertChoice::Positive}));
    EXPECT_EQ(dialogs->alertObject(), nullptr);
    Frame();
    EXPECT_EQ(Scene::Current()->Find("alert"), nullptr);  // destroyed, not just hidden

    dialogs->ShowAlert(kRate, Record());
    Frame();
    TapPart("negative");
    EXPECT_EQ(choices.back(), AlertChoice::Negative);
    EXPECT_EQ(under->presses, 0);
}

TEST_F(DeviceDialogsTest, TheAlertIsModalForFingerAndKeys) {
    dialogs->ShowAlert(kRate, Record());
    Frame();
    // A tap on the dimmed backdrop or on the card's text reaches nothing below.
    Tap({20, 20});
    TapPart("message");
    EXPECT_EQ(under->presses, 0);
    EXPECT_TRUE(choices.empty());
    // Enter presses the positive button, Escape the negative one, never the game's button.
    PressKey(Key::Enter);
    dialogs->ShowAlert(kRate, Record());
    Frame();
    PressKey(Key::Escape);
    EXPECT_EQ(choices, (std::vector<AlertChoice>{AlertChoice::Positive, AlertChoice::Negative}));
    EXPECT_EQ(under->presses, 0);
    // With the alert gone, the game's button has the keys and the screen again.
    PressKey(Key::Space);
    Tap({20, 20});
    EXPECT_EQ(under->presses, 2);
}

TEST_F(DeviceDialogsTest, AlertsWaitTheirTurnAndALoneButtonAnswersEveryKey) {
    std::vector<std::string> order;
    dialogs->ShowAlert({"first", "", "", "", ""}, [&](AlertChoice c) {
        order.push_back("first");
        EXPECT_EQ(c, AlertChoice::Positive);
        // Shown from inside a callback: waits behind "second".
        dialogs->ShowAlert({"third", "", "", "", "Later"}, [&](AlertChoice c3) {
            order.push_back("third");
            EXPECT_EQ(c3, AlertChoice::Neutral);
        });
    });
    dialogs->ShowAlert({"second", "m", "Yes", "", "Maybe"}, [&](AlertChoice c) {
        order.push_back(c == AlertChoice::Neutral ? "second:neutral" : "second:other");
    });
    Frame();
    EXPECT_EQ(dialogs->waitingAlerts(), 1u);
    // No label at all: one "OK" button, closed by Escape.
    ASSERT_TRUE(Part("positive"));
    EXPECT_EQ(Part("positive")->FindChild("label")->GetComponent<Text>()->text(), "OK");
    PressKey(Key::Escape);
    // "second": Escape picks the neutral button when there is no negative one.
    EXPECT_EQ(Part("title")->GetComponent<Text>()->text(), "second");
    PressKey(Key::Escape);
    // "third": its lone button answers Enter too.
    EXPECT_EQ(Part("title")->GetComponent<Text>()->text(), "third");
    PressKey(Key::Enter);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second:neutral", "third"}));
    EXPECT_EQ(dialogs->alertObject(), nullptr);
    EXPECT_EQ(under->presses, 0);
}

TEST_F(DeviceDialogsTest, TheBusyIndicatorTurnsOverTheInterfaceAndTakesNoTouches) {
    EXPECT_FALSE(dialogs->busyIndicatorShown());
    dialogs->StartBusyIndicator(BusyIndicatorStyle::Large);
    EXPECT_TRUE(dialogs->busyIndicatorShown());
    const auto brightest = [&] {
        const auto bars = dialogs->busyBars();
        int best = 0;
        for (int i = 0; i < static_cast<int>(bars.size()); ++i)
            if (bars[static_cast<std::size_t>(i)]->alpha() > bars[static_cast<std::size_t>(best)]->alpha()) best = i;
        return best;
    };
    ASSERT_EQ(dialogs->busyBars().size(), 12u);
    Frame();
    const int start = brightest();
    for (int i = 0; i < 15; ++i) Frame();  // a quarter of a second: three bars on
    EXPECT_EQ(brightest(), (start + 3) % 12);
    for (int i = 0; i < 45; ++i) Frame();  // a whole turn
    EXPECT_EQ(brightest(), start);

    // It is drawn above the game, and a tap on it reaches the game's button.
    UiDrawList withSpinner;
    ui().BuildDrawList(withSpinner);
    Tap({270, 480});
    EXPECT_EQ(under->presses, 1);

    dialogs->StopBusyIndicator();
    EXPECT_FALSE(dialogs->busyIndicatorShown());
    UiDrawList without;
    ui().BuildDrawList(without);
    EXPECT_LT(without.indices().size(), withSpinner.indices().size());
    EXPECT_EQ(without.batches().size(), 1u);  // only the game's button is left
}

TEST(RecordingDeviceDialogs, KeepsAlertsAndAnswersThemInOrder) {
    RecordingDeviceDialogs d;
    std::vector<AlertChoice> got;
    d.ShowAlert({"a", "", "", "", ""}, [&](AlertChoice c) { got.push_back(c); });
    d.ShowAlert(kRate, [&](AlertChoice c) { got.push_back(c); });
    ASSERT_EQ(d.alerts().size(), 2u);
    EXPECT_EQ(d.alerts()[0].positive, "OK");
    EXPECT_EQ(d.pendingCount(), 2u);
    EXPECT_TRUE(d.Answer(AlertChoice::Positive));
    EXPECT_TRUE(d.Answer(AlertChoice::Negative));
    EXPECT_FALSE(d.Answer(AlertChoice::Positive));
    EXPECT_EQ(got, (std::vector<AlertChoice>{AlertChoice::Positive, AlertChoice::Negative}));
    d.StartBusyIndicator(BusyIndicatorStyle::Small);
    EXPECT_TRUE(d.busyIndicatorShown());
    d.StopBusyIndicator();
    EXPECT_FALSE(d.busyIndicatorShown());
}

}  // namespace
}  // namespace uitest
