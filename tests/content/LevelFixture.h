#pragma once
// The real track content in a headless scene with every controller the run calls, created in the
// start-up order, on a fresh memory store (tests/support/LevelScene.h).
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/LevelScene.h"

namespace contenttest {

class LevelFixture : public ::testing::Test, protected testsupport::LevelScene {
protected:
    LevelFixture() : LevelScene(2024) {}

    void SetUp() override { Build({}); }

    std::vector<eng::GameObject*> Placed() const {
        std::vector<eng::GameObject*> out;
        for (std::size_t i = 0; i < container->childCount(); ++i)
            if (!container->child(i).destroyPending()) out.push_back(&container->child(i));
        return out;
    }
};

}  // namespace contenttest
