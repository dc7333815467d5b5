// The window and Screen: making a window writes nothing that other threads read (the game builds
// its scene on a worker while its window opens, and the build reads Screen); Screen hears of the
// window's size from its first PollEvents on.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "tests/support/GlTestWindow.h"

namespace {

using eng::Screen;

TEST(Window, ScreenHearsOfTheWindowsSizeFromItsFirstPollEventsNotWhileItIsMade) {
    Screen::SetSize(300, 200);  // what a worker building a scene reads meanwhile
    testsupport::GlTestWindow window;
    if (!window.Open(64, 48)) GTEST_SKIP() << "no GL window: " << window.error();
    EXPECT_EQ(window->drawableWidth(), 64);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 200);

    EXPECT_TRUE(window->PollEvents());
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(Screen::height(), 48);
    window.Close();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
