/*
 * Shows one alert at a time from a queue, plus a spinner that advances by counted frames, both
 * built as children of the component's own object. ShowAlert queues a request and OpenFront builds
 * the panel for the front entry, which stays queued while its panel is up. A press goes to Choose,
 * which drops the entry and the panel, runs the callback and then opens the next alert. The
 * spinner is built when it is missing and otherwise only switched on and off. Update drives both
 * the fade and the turning.
 */
#include "engine/ui/UiDeviceDialogs.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"

namespace eng {

namespace {

// Canvas units of the dialogs' canvas (reference 1080x1920).
constexpr float kCardWidth = 860.0f;
constexpr float kPadding = 56.0f;
constexpr float kTitleSize = 54.0f;
constexpr float kMessageSize = 42.0f;
constexpr float kButtonHeight = 112.0f;
constexpr float kButtonGap = 20.0f;
constexpr float kFadeSeconds = 0.15f;
// Sets both how many bars BuildSpinner makes and the range ShowSpinnerFrame indexes in bars_, so
// the two stay in step.
constexpr int kBars = 12;

const Rgba kBackdrop{0.0f, 0.0f, 0.0f, 0.45f};
const Rgba kTitleColor = Rgba::Hex(0x1f2024);
const Rgba kMessageColor = Rgba::Hex(0x4a4c55);
const Rgba kAccent = Rgba::Hex(0x2f6fde);
const Rgba kQuiet = Rgba::Hex(0xe8eaf0);

// The regular weight for messages; the bold default when it is missing.
const FontPtr& RegularFont() {
    // Loaded on the first call and kept for the whole run, so a failed load is logged once and the
    // bold font then stays in use.
    static const FontPtr font = [] {
        std::string error;
        FontPtr f = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 56.0f, &error);
        if (!f) {
            spdlog::warn("dialogs: {}; using the bold font", error);
            f = Font::Default();
        }
        return f;
    }();
    return font;
}

GameObject& Child(GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<RectTransform>().Place(anchor, pivot, position, size);
    return go;
}

// The sprite's corners have radius kRoundedRadius; the ratio passed to SetSliced scales them to
// `radius` canvas units.
Image& Rounded(GameObject& go, const Rgba& color, float radius) {
    Image& img = go.AddComponent<Image>();
    img.SetSprite(ui::RoundedRect());
    img.SetSliced(ui::kRoundedRadius, radius / ui::kRoundedRadius);
    img.SetColor(color);
    return img;
}

// Returns 0 for an empty text or no font, which OpenFront takes as "leave this text and its gap
// out".
float TextHeight(const Font* font, const std::string& text, float size, float width) {
    if (!font || text.empty()) return 0.0f;
    TextLayoutOptions o;
    o.size = size;
    o.maxWidth = width;
    return font->Layout(text, o).size().y;
}

}  // namespace

// Can run repeatedly: an existing canvas is reused and only its settings are written again.
// OpenFront and StartBusyIndicator call it too, so neither depends on Awake having run.
void UiDeviceDialogs::EnsureCanvas() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) canvas = &gameObject().AddComponent<Canvas>();
    canvas->SetSortOrder(kSortOrder);
    canvas->SetReferenceResolution(Canvas::kDefaultReference);
}

void UiDeviceDialogs::Awake() {
    EnsureCanvas();
    // StartBusyIndicator may already have built the spinner; a second one would replace the
    // handles and leave the first without an owner here.
    if (!spinner_) BuildSpinner();
}

GameObject* UiDeviceDialogs::alertObject() const { return alert_.get(); }

std::vector<Image*> UiDeviceDialogs::busyBars() const {
    std::vector<Image*> out;
    for (const auto& b : bars_)
        if (Image* i = b.get()) out.push_back(i);
    return out;
}

void UiDeviceDialogs::ShowAlert(const AlertRequest& request, AlertCallback onChoice) {
    // The entry is queued before the check, so OpenFront always finds something. While another
    // alert is up this one just waits, and Choose opens it in its turn.
    queue_.push_back({WithButtons(request), std::move(onChoice)});
    if (!alert_) OpenFront();
}

void UiDeviceDialogs::OpenFront() {
    if (queue_.empty()) return;
    EnsureCanvas();
    // Refers into the queue's front entry. Appending to a deque leaves such references valid, and
    // the entry is removed only in Choose.
    const AlertRequest& r = queue_.front().request;

    GameObject& root = gameObject().CreateChild("alert");
    root.AddComponent<RectTransform>().Stretch();
    PanelGroup& group = root.AddComponent<PanelGroup>();
    // Starts invisible; Update raises the alpha from here.
    group.SetAlpha(0.0f);
    alert_ = Handle<GameObject>(root);
    alertGroup_ = Handle<PanelGroup>(group);

    GameObject& backdrop = root.CreateChild("backdrop");
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().SetColor(kBackdrop);

    const float contentWidth = kCardWidth - 2.0f * kPadding;
    // Heights must be measured with the same font, size and width as the Text components below
    // get, or the card would not fit its text. The title's Text sets no font and so draws with
    // Font::Default().
    const float titleHeight = TextHeight(Font::Default().get(), r.title, kTitleSize, contentWidth);
    const float messageHeight = TextHeight(RegularFont().get(), r.message, kMessageSize, contentWidth);
    const float titleGap = titleHeight > 0.0f && messageHeight > 0.0f ? 28.0f : 0.0f;
    // From top to bottom: padding, title, gap, message, space above the buttons, buttons, bottom
    // margin. A title of 54 and a message of 84 give 56 + 54 + 28 + 84 + 48 + 112 + 40 = 422.
    const float cardHeight = kPadding + titleHeight + titleGap + messageHeight + 48.0f + kButtonHeight + 40.0f;

    GameObject& card = Child(root, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth, cardHeight});
    Rounded(card, Rgba::White(), 36.0f);

    // Offset from the card's top edge, negative going down. With a 54 high title and a message,
    // the title sits at -56 and the message at -56 - 54 - 28 = -138.
    float y = -kPadding;
    if (titleHeight > 0.0f) {
        Text& t = Child(card, "title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {contentWidth, titleHeight}).AddComponent<Text>();
        t.SetText(r.title);
        t.SetFontSize(kTitleSize);
        t.SetColor(kTitleColor);
        y -= titleHeight + titleGap;
    }
    if (messageHeight > 0.0f) {
        Text& m = Child(card, "message", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {contentWidth, messageHeight})
                      .AddComponent<Text>();
        m.SetFont(RegularFont());
        m.SetText(r.message);
        m.SetFontSize(kMessageSize);
        m.SetColor(kMessageColor);
    }

    // The label points into the queued request, so slots are good only while that entry is at the
    // front; they are used up within this function.
    struct Slot {
        const std::string* label;
        AlertChoice choice;
        const char* name;
    };
    std::vector<Slot> slots;
    // The order of these pushes is the order of the buttons from left to right.
    if (!r.neutral.empty()) slots.push_back({&r.neutral, AlertChoice::Neutral, "neutral"});
    if (!r.negative.empty()) slots.push_back({&r.negative, AlertChoice::Negative, "negative"});
    if (!r.positive.empty()) slots.push_back({&r.positive, AlertChoice::Positive, "positive"});
    // Escape: negative, else neutral, else positive. Enter/Space: positive, else a lone button.
    const AlertChoice cancel = !r.negative.empty() ? AlertChoice::Negative
                         : !r.neutral.empty() ? AlertChoice::Neutral
                                              : AlertChoice::Positive;
    const bool lone = slots.size() == 1;

    const float n = static_cast<float>(slots.size());
    // The row fills the content width of 748. Two buttons are (748 - 20) / 2 = 364 wide with
    // centres at -192 and 192; three are 236 wide at -256, 0 and 256.
    const float width = (contentWidth - kButtonGap * (n - 1.0f)) / n;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const float x = -contentWidth * 0.5f + width * 0.5f + static_cast<float>(i) * (width + kButtonGap);
        GameObject& b = Child(card, s.name, {0.5f, 0.0f}, {0.5f, 0.0f}, {x, 40.0f}, {width, kButtonHeight});
        const bool filled = s.choice == AlertChoice::Positive;
        Rounded(b, filled ? kAccent : kQuiet, 28.0f);
        Button& button = b.AddComponent<Button>();
        // A lone button answers to both keys. With several, `cancel` cannot be Positive, because a
        // negative or neutral button is then present, so no button needs two shortcuts. With
        // neutral and negative only, negative gets Cancel and neutral gets none.
        if (lone)
            button.SetShortcut(ButtonShortcut::SubmitAndCancel);
        else if (s.choice == AlertChoice::Positive)
            button.SetShortcut(ButtonShortcut::Submit);
        else if (s.choice == cancel)
            button.SetShortcut(ButtonShortcut::Cancel);
        // Copied out because the handler outlives `slots`, which is local to this function.
        const AlertChoice choice = s.choice;
        button.OnPress.Subscribe(*this, [this, choice] { Choose(choice); });
        GameObject& label = b.CreateChild("label");
        label.AddComponent<RectTransform>().Stretch({12, 0}, {12, 0});
        Text& t = label.AddComponent<Text>();
        t.SetText(*s.label);
        t.SetFontSize(44.0f);
        // A long label runs over the button's sides on one line instead of breaking between words.
        t.SetWrap(false);
        t.SetColor(filled ? Rgba::White() : kAccent);
    }
}

void UiDeviceDialogs::Choose(AlertChoice choice) {
    GameObject* shown = alert_.get();
    // Ignores a press that arrives when no alert is up, for instance after an earlier press has
    // already closed it.
    if (!shown || queue_.empty()) return;
    // Moved out first, since pop_front destroys the entry. The queue and handles are all cleared
    // before the callback runs, so a ShowAlert made inside it sees no open alert and opens the
    // front entry at once.
    AlertCallback callback = std::move(queue_.front().callback);
    queue_.pop_front();
    shown->SetActive(false);  // gone at once: no second press reaches it this frame
    scene().Destroy(*shown);
    alert_.Reset();
    alertGroup_.Reset();

    // Taken before the callback, which may destroy this component. Afterwards the handle is tested
    // first, so alert_ is not read from a destroyed object.
    Handle<UiDeviceDialogs> self(this);
    if (callback) callback(choice);
    // The callback may have shown the next alert itself, or destroyed these dialogs.
    if (self && !alert_) OpenFront();
}

void UiDeviceDialogs::BuildSpinner() {
    GameObject& root = Child(gameObject(), "busy", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 220});
    spinner_ = Handle<GameObject>(root);
    Rounded(root, Rgba(0.0f, 0.0f, 0.0f, 0.6f), 40.0f).SetRaycastTarget(false);
    // Drops handles left from an earlier spinner, so indices 0 to kBars - 1 refer to the new bars.
    bars_.clear();
    for (int i = 0; i < kBars; ++i) {
        // Each bar hangs from a holder turned about the centre, bar 0 at the top, going clockwise.
        GameObject& holder = Child(root, "spoke", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // Each step is -30 degrees about z, negative being clockwise: bar 3 is at -90, pointing
        // right.
        holder.transform().SetLocalEulerAngles({0.0f, 0.0f, -360.0f / kBars * static_cast<float>(i)});
        // The pivot is the bar's lower end, 34 units from the centre, so it reaches out to 80,
        // inside the square's half width of 110.
        GameObject& bar = Child(holder, "bar", {0.5f, 0.5f}, {0.5f, 0.0f}, {0, 34}, {16, 46});
        Image& img = Rounded(bar, Rgba::White(), 8.0f);
        img.SetRaycastTarget(false);
        bars_.push_back(Handle<Image>(img));
    }
    root.SetActive(false);
}

void UiDeviceDialogs::StartBusyIndicator(BusyIndicatorStyle style) {
    busy_ = true;
    style_ = style;
    if (!spinner_) {
        EnsureCanvas();
        BuildSpinner();
    }
    GameObject& s = *spinner_;
    // Only the scale differs between the styles: the 220 unit square shrinks to 121 for the
    // smaller one. Calling again while busy just changes the size.
    s.transform().SetLocalScale(style == BusyIndicatorStyle::Large ? Vec3(1.0f) : Vec3(0.55f, 0.55f, 1.0f));
    s.SetActive(true);
    // Sets the bars' opacities now rather than leaving them stale until the next Update.
    ShowSpinnerFrame();
}

void UiDeviceDialogs::StopBusyIndicator() {
    // Starts are not counted: one stop hides the spinner however often it was started. busyFrames_
    // is kept, so the next start goes on from the same step.
    busy_ = false;
    if (GameObject* s = spinner_.get()) s->SetActive(false);
}

void UiDeviceDialogs::ShowSpinnerFrame() {
    // Twelve steps a second: the head bar is bright, those behind it fade to a quarter.
    const int head = static_cast<int>((busyFrames_ * kBars) / 60 % kBars);
    for (int i = 0; i < kBars; ++i) {
        Image* bar = bars_[static_cast<std::size_t>(i)].get();
        if (!bar) continue;
        // Adding kBars keeps the value from going negative. With head 2, bar 11 is (2 - 11 + 12) %
        // 12 = 3 steps behind and gets alpha 1 - 0.75 * 3 / 11, about 0.8.
        const int behind = (head - i + kBars) % kBars;
        bar->SetAlpha(1.0f - 0.75f * static_cast<float>(behind) / static_cast<float>(kBars - 1));
    }
}

void UiDeviceDialogs::Update() {
    // The handle is empty when no alert is up. At 60 frames a second each step adds about 0.11, so
    // the fade takes about nine frames.
    if (PanelGroup* g = alertGroup_.get(); g && g->alpha() < 1.0f)
        g->SetAlpha(g->alpha() + Time::deltaTime() / kFadeSeconds);
    if (busy_) {
        ++busyFrames_;
        ShowSpinnerFrame();
    }
}

}  // namespace eng
