// The steering input: vertical swipes of the primary pointer move the hand one shelf per press.
#include "RunFixture.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"

namespace gametest {
namespace {

class SteeringTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        eng::Input::Reset();
        scene->System<eng::InputSystem>();
        scene->Frame();  // set up under the menu
    }
    void TearDown() override {
        eng::Input::Reset();
        RunFixture::TearDown();
    }
    void Start() {
        gm->StartGame();
        Run(1.0f);  // steering is accepted one second after the first start
    }
    // Presses at y0, drags through each of `ys` (one frame each) and releases.
    void Swipe(float y0, std::initializer_list<float> ys, int fingers = 0) {
        eng::Input::SetTouchCount(fingers);
        eng::Input::SetPointer(true, {270.0f, y0});
        scene->Frame();
        for (float y : ys) {
            eng::Input::SetPointer(true, {270.0f, y});
            scene->Frame();
        }
        eng::Input::SetPointer(false, {270.0f, ys.size() ? *(ys.end() - 1) : y0});
        eng::Input::SetTouchCount(0);
        scene->Frame();
    }
    int Index() const { return player->indexHandPosY; }
};

TEST_F(SteeringTest, ASwipeOfTwentyPixelsMovesOneShelfInItsDirection) {
    Start();
    ASSERT_EQ(Index(), 1);
    Swipe(400.0f, {410.0f, 419.0f});
    EXPECT_EQ(Index(), 1) << "19 pixels do nothing";
    Swipe(400.0f, {420.0f});
    EXPECT_EQ(Index(), 2) << "20 pixels up: one shelf up";
    Swipe(400.0f, {380.0f});
    EXPECT_EQ(Index(), 1) << "down";
    Swipe(400.0f, {350.0f});
    Swipe(400.0f, {330.0f});
    EXPECT_EQ(Index(), 0) << "the lowest shelf holds";
}

TEST_F(SteeringTest, ALongSwipeMovesOnceAndTheNextPressMovesAgain) {
    Start();
    Swipe(100.0f, {130.0f, 200.0f, 300.0f, 400.0f});
    EXPECT_EQ(Index(), 2);
    Swipe(400.0f, {370.0f, 250.0f, 100.0f});
    EXPECT_EQ(Index(), 1) << "300 pixels down: still one step";
    Swipe(400.0f, {370.0f});
    EXPECT_EQ(Index(), 0);
}

TEST_F(SteeringTest, TwoFingersAreIgnoredEvenTheirPress) {
    Start();
    Swipe(400.0f, {450.0f}, 2);
    EXPECT_EQ(Index(), 1);
    // The press was not read with two fingers down: lifting the second one mid-drag starts no swipe.
    eng::Input::SetTouchCount(2);
    eng::Input::SetPointer(true, {270.0f, 400.0f});
    scene->Frame();
    eng::Input::SetTouchCount(1);
    eng::Input::SetPointer(true, {270.0f, 460.0f});
    scene->Frame();
    EXPECT_EQ(Index(), 1);
    eng::Input::SetPointer(false, {270.0f, 460.0f});
    scene->Frame();
}

TEST_F(SteeringTest, NoSteeringBeforeTheFirstStartNorInItsFirstSecond) {
    Swipe(400.0f, {450.0f});
    EXPECT_FALSE(gm->inControl);
    gm->StartGame();
    Run(0.5f);
    Swipe(400.0f, {450.0f});
    EXPECT_EQ(Index(), 1);
    Run(0.5f);
    EXPECT_TRUE(gm->inControl);
    Swipe(400.0f, {450.0f});
    EXPECT_EQ(Index(), 2);
}

}  // namespace
}  // namespace gametest
