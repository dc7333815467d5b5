#pragma once
// Level: the authored tuning record of one level number, plus the default record (level -1) that
// plays every number without a record of its own. Field order and the values of a new record are
// the level editor's.
#include <cstdint>

namespace game {

struct Level {
    int level = 0;             // the level number; -1 marks a generated level (the default record)
    int maxMoney = 0;          // budget; a generated level adds a random offset in [-7000, 3000)
    int minPrice = 0;          // price window of the stands the builder fills
    int maxPrice = 1000;
    int minDifficulty = 0;     // stand difficulty window, both ends included (editor range 0..10)
    int maxDifficulty = 10;
    float linearPathChance = 1.0f;   // weights (not probabilities) of the next section's kind
    float curvePathChance = 0.3f;
    int curvePathMaxLenght = 1;      // curved stands per section: uniform in [1, this), 1 when this is 1
    float pyramidChance = 0.0f;
    int pyramidMaxLenght = 1;
    float perfectChance = 0.1f;
    float startSpeed = 1.0f;   // the hand's speeds (eased by the failure counter, see Player::Init)
    float maxSpeed = 3.0f;
    float speedStep = 0.1f;
    int maxLife = 2;           // lives at the start of the level
};

}  // namespace game
