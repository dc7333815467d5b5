/*
 * Builds a trophy button and a hidden score card in Awake, then connects them to the rest of the
 * game in Start. A press on the trophy doesn't open the card directly: it goes through
 * Monetization_System, and the card opens when the leaderboard raises OnShowBoard. Show asks for
 * the scores afresh each time and rewrites the same fixed rows.
 */
#include "game/services/LeaderboardScreen.h"

#include <ctime>

#include "engine/scene/GameObject.h"
#include "engine/services/LeaderboardService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/contract/SceneNames.h"
#include "game/services/Monetization_System.h"
#include "game/services/OverlayParts.h"
#include "game/ui/UI_Controller.h"

namespace game {

namespace {

using eng::Rgba;
using namespace overlay;


// Formats the day in UTC, so the device's time zone doesn't shift it; 0 gives "1970-01-01". A time
// that can't be converted gives an empty text.
std::string Day(std::int64_t unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

}  // namespace

void LeaderboardScreen::Awake() {
    instance = this;
    Build();
}

void LeaderboardScreen::Start() {
    // Without a leaderboard nothing is subscribed, so that event can't open the card.
    if (leaderboard) leaderboard->OnShowBoard.Subscribe(*this, [this](const std::string& board) { Show(board); });
    // The trophy shows on the menu only.
    if (UI_Controller* ui = UI_Controller::instance)
        ui->OnScreenChange.Subscribe(*this, [this](const std::string& screen) {
            // The trophy changes only when a screen change is reported, and stays as built until
            // the first one.
            if (open_) open_->gameObject().SetActive(screen == "menu");
        });
}

// Another screen may have taken over `instance` since, and its pointer must survive.
void LeaderboardScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LeaderboardScreen::Build() {
    OverlayCanvas(gameObject(), kSortOrder);

    // The menu's trophy, top left.
    eng::GameObject& trophy = Box(gameObject(), names::overlay::kBoard, {0.0f, 1.0f}, {110.0f, -480.0f}, {140.0f, 140.0f});
    Rounded(trophy, Rgba::Hex(0xffd23f), 70.0f);
    Label(trophy, "cup", {0.5f, 0.5f}, {0.0f, 4.0f}, {140.0f, 140.0f}, "#1", 54.0f, kInk);
    open_ = &trophy.AddComponent<eng::Button>();
    open_->OnPress.Subscribe(*this, [] {
        if (Monetization_System* ms = Monetization_System::instance) ms->Show_LeaderBoard();
    });

    eng::GameObject& panel = Fill(gameObject(), "boardScreen");
    panel.AddComponent<eng::Image>().SetColor(Rgba::Hex(0x000000, 0.55f));
    panel.AddComponent<eng::PanelGroup>().SetBlocksInput(true);
    eng::GameObject& card = Box(panel, "card", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 1320.0f});
    Rounded(card, Rgba::Hex(0xfbfaf7), 56.0f);
    Label(card, "title", {0.5f, 1.0f}, {0.0f, -110.0f}, {760.0f, 90.0f}, "BEST LEVELS", 72.0f, kInk);
    // All the rows are made once, 96 apart: the first at -240, the tenth at -1104, inside the 1320
    // high card. The top score alone is orange.
    for (int i = 0; i < kRows; ++i) {
        eng::Text& row = Label(card, "row", {0.5f, 1.0f}, {0.0f, -240.0f - 96.0f * static_cast<float>(i)},
                               {760.0f, 80.0f}, "", 46.0f, i == 0 ? Rgba::Hex(0xff8a00) : kInk);
        row.SetAlignment(eng::TextAlignment::Left);
        rows_.emplace_back(&row);
    }
    empty_ = &Label(card, "empty", {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 200.0f},
                    "Finish a level to set your first score", 46.0f, Rgba::Hex(0x6b6b7b));
    close_ = &CloseButton(card, names::overlay::kBoardClose, {1.0f, 1.0f}, {-70.0f, -70.0f});
    close_->OnPress.Subscribe(*this, [this] { Hide(); });
    // Hidden only after its parts exist; Show and Hide toggle this one object, and the trophy lies
    // outside it.
    panel.SetActive(false);
    panel_ = &panel;
}

bool LeaderboardScreen::shown() const { return panel_ && panel_->activeSelf(); }

// Does nothing before Build. A missing leaderboard is treated as an empty list, so the card still
// opens, with its "no score yet" text.
void LeaderboardScreen::Show(const std::string& board) {
    if (!panel_) return;
    const std::vector<eng::ScoreEntry> best =
        leaderboard ? leaderboard->BestScores(board, kRows) : std::vector<eng::ScoreEntry>{};
    // Goes over the rows rather than the scores, so leftovers from an earlier showing are blanked:
    // with 3 scores, rows 4 to 10 become empty. Ranks are the list's order, counted from 1;
    // nothing is sorted here.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        eng::Text* row = rows_[i].get();
        if (!row) continue;
        row->SetText(i < best.size() ? std::to_string(i + 1) + ".  Level " + std::to_string(best[i].score) + "   " +
                                           Day(best[i].unixTime)
                                     : "");
    }
    empty_->gameObject().SetActive(best.empty());
    // Switched on last, once the rows and the empty text agree with the new scores.
    panel_->SetActive(true);
}

void LeaderboardScreen::Hide() {
    if (panel_) panel_->SetActive(false);
}

// Both commands go through PressableAt; any other command gives no position.
std::optional<eng::Vec2> LeaderboardScreen::Locate(const std::string& command) const {
    if (command == names::overlay::kBoard) return PressableAt(open_.get());
    if (command == names::overlay::kBoardClose) return PressableAt(close_.get());
    return std::nullopt;
}

}  // namespace game
