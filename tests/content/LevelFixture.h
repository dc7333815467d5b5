#pragma once
// The real track content in a headless scene with every controller, created in the start-up order,
// on a fresh memory store (tests/support/TestGame.h).
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TestGame.h"

namespace contenttest {

class LevelFixture : public ::testing::Test, protected testsupport::TestGame {
protected:
    LevelFixture() : TestGame(2024) {}

    void SetUp() override { Build(TrackWorld()); }

    std::vector<eng::GameObject*> Placed() const {
        std::vector<eng::GameObject*> out;
        for (std::size_t i = 0; i < container->childCount(); ++i)
            if (!container->child(i).destroyPending()) out.push_back(&container->child(i));
        return out;
    }
};

}  // namespace contenttest
