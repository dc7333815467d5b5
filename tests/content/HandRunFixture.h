#pragma once
// A whole level with the real content: the track's templates with their hazards, the hand rig
// wearing the classic skin, every controller (in the start-up order), a light, on a fresh memory
// store (tests/support/TestGame.h). Headless unless a test puts a GL backend into the render system
// before Build.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Input.h"
#include "game/track/DropItem.h"
#include "engine/platform/InputSystem.h"
#include "content/HandRigBuilder.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestGame.h"

namespace contenttest {

class HandRunFixture : public ::testing::Test, protected testsupport::TestGame {
protected:
    HandRunFixture() : TestGame(7) { eng::Input::Reset(); }
    ~HandRunFixture() override { eng::Input::Reset(); }

    // Builds the scene; a test may give the render system a GL backend first.
    void Build() {
        scene->System<eng::InputSystem>();
        content::GameSceneOptions options = TrackWorld();
        options.hand = true;
        TestGame::Build(options);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) scene->Frame();
    }

    // The items of the level: every shop item under the track's container.
    std::vector<game::DropItem*> Items() const { return container->GetComponentsInChildren<game::DropItem>(true); }

    float HandZ() const { return player->GetHandPos().z; }
};

}  // namespace contenttest
