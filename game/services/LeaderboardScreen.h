#pragma once
// LeaderboardScreen: the board screen of the local leaderboard, on a canvas of its own above the
// game's screens: a card of the best scores (level reached, and the day it was reached), with a
// close button ("boardClose"). It opens when the leaderboard service is asked to show its board
// (Monetization_System.Show_LeaderBoard); a trophy button ("board") on the menu asks for it.
//
// Authored before it wakes: `leaderboard` (not owned).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Button;
class GameObject;
class LeaderboardService;
class Text;
}  // namespace eng

namespace game {

class LeaderboardScreen : public eng::Component {
public:
    static inline LeaderboardScreen* instance = nullptr;
    static constexpr int kSortOrder = 30500;
    static constexpr int kRows = 10;

    eng::LeaderboardService* leaderboard = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool shown() const;
    void Show(const std::string& board);
    void Hide();

    // For scripts and the bot: "board" (the menu's trophy) and "boardClose".
    std::optional<eng::Vec2> Locate(const std::string& command) const;

private:
    void Build();

    eng::Handle<eng::GameObject> panel_;
    eng::Handle<eng::Button> open_, close_;
    std::vector<eng::Handle<eng::Text>> rows_;
    eng::Handle<eng::Text> empty_;
};

}  // namespace game
