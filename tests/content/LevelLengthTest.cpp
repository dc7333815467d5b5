// Levels long enough to be a game: at each level's speeds, how long the hand travels before the
// items within its reach add up to the budget.
#include <cstdio>

#include "LevelFixture.h"
#include "game/track/DropItem.h"
#include "game/track/ItemContainer.h"
#include "game/track/Stand.h"

namespace contenttest {
namespace {

class LevelLengthTest : public LevelFixture {
protected:
    // The money a hand riding the best single height could knock off this stand (everything, on a
    // perfect stand, whose trigger drops all of it).
    int Reachable(const game::Stand& s) {
        std::map<int, int> byHeight;  // shelf height in cm -> money
        int all = 0;
        for (std::size_t i = 0; i < s.items->childCount(); ++i) {
            auto* c = s.items->GetChild(i).gameObject().GetComponent<game::ItemContainer>();
            for (std::size_t k = 0; k < c->content->childCount(); ++k) {
                const eng::GameObject& item = c->content->GetChild(k).gameObject();
                if (!item.activeSelf()) continue;
                const auto* d = item.GetComponent<game::DropItem>();
                all += d->price;
                const float y = item.transform().position().y;
                if (s.standType == game::StandType::pyramid) {
                    if (y <= 0.8f && y + d->sizeGizmo.y >= 0.8f) byHeight[0] += d->price;
                } else if (s.standType == game::StandType::curve) {
                    byHeight[0] += d->price;
                } else {
                    byHeight[static_cast<int>(c->transform().position().y * 100.0f + 0.5f)] += d->price;
                }
            }
        }
        if (s.gameObject().FindChild("perfect")) return all;
        int best = 0;
        for (const auto& [h, m] : byHeight) best = std::max(best, m);
        return best;
    }

    // Seconds of travel until the reachable money reaches the budget, at the record's top speed.
    float SecondsToSpend(int levelNumber) {
        store.SetInt("gameplay.level", levelNumber);
        gm->CleanUP();
        scene->Frame();
        gm->InitGame();
        const game::Level& data = lm->Get_LevelData(levelNumber);
        long money = Reachable(*gm->standLast);
        while (money < gm->Get_MoneyMax()) {
            const std::size_t before = gm->standList.size();
            gm->GenerationCheck();
            for (std::size_t i = before; i < gm->standList.size(); ++i) money += Reachable(*gm->standList[i]);
        }
        const float length = gm->standLast->GetSpawnPoint().z - gm->startPos.z;
        const float speed = data.level == -1 ? 2.3f : data.maxSpeed;
        return 1.0f + length / speed;
    }
};

TEST_F(LevelLengthTest, SpendingTheBudgetTakesHalfAMinuteToAMinuteAndAHalf) {
    scene->Frame();
    std::vector<int> numbers;
    for (const game::Level& l : lm->levels) numbers.push_back(l.level);
    numbers.push_back(static_cast<int>(lm->levels.size()) + 1);  // the first generated level
    for (int n : numbers) {
        float sum = 0.0f;
        const int runs = 5;
        for (int r = 0; r < runs; ++r) sum += SecondsToSpend(n);
        const float perfect = sum / runs;
        // A player knocks off about two thirds of what is within reach at the height they ride.
        const float typical = perfect / 0.66f;
        std::printf("level %2d: perfect play %5.1f s, typical %5.1f s\n", n, static_cast<double>(perfect),
                    static_cast<double>(typical));
        EXPECT_GE(typical, 30.0f) << "level " << n;
        EXPECT_LE(typical, 90.0f) << "level " << n;
    }
}

}  // namespace
}  // namespace contenttest
