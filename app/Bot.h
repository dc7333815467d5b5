#pragma once
// The bot: a player for headless runs and tests. It reads the track ahead of the hand and steers
// for items and away from obstacles and the watching cameras' sweeping sights (it reads a sight's
// coming heights from its camera and plans its swipes so that the hand is elsewhere when it passes),
// through the same pointer input a person uses (swipes queued on the InputPlayer), and presses the
// buttons a player would ("start", "next", "replay", "skip", and "closeReward" on the quest-reward
// pop-up) by tapping them where they are. It takes the second chance ("secondChance") when a
// rewarded video is ready and watches the video to its end before closing it; an interstitial it
// closes as soon as its close button appears.
//
// Skill runs from 0 to 1: at each decision the bot plays its best choice with probability `skill`,
// otherwise a random swipe (so skill 0 swipes at random). Its randomness is its own generator seeded
// from the run's seed, so adding the bot never shifts the game's own random draws, and the same seed
// gives the same run.
#include <cstdint>

#include "app/InputScript.h"
#include "engine/core/Random.h"

namespace app {

class Bot {
public:
    Bot(float skill, std::uint64_t seed, InputPlayer& input, ButtonLocator locateButton);

    // Once per frame, before the input is fed, with the frame's game time.
    void Frame(double now);

    // The shelf index (0 low, 1 middle, 2 high) the bot would steer to now, or -1 when no choice
    // is needed. Public for tests.
    int ChooseShelf() const;

private:
    float skill_;
    eng::Random rng_;
    InputPlayer* input_;
    ButtonLocator locate_;
    double nextDecision_ = 0.0;
    double buttonSeenAt_ = -1.0;
};

}  // namespace app
