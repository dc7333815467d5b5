// The hand mid-run, drawn by the GL renderer: level 1 of the real content, started and left to run,
// then a frame is read back, saved as a PNG to look at and checked: the arm and hand fill their part
// of the view in skin tones, the shelves and the room show around them, and items are in the air.
//
// Runs wherever a GL 3.3 / ES 3.0 context can be made: under X (xvfb-run in CTest, see
// tests/CMakeLists.txt) or with SDL's offscreen driver and Mesa. Without either it is skipped,
// unless PLINKORA_REQUIRE_DISPLAY is set (the xvfb run), where that is a failure.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "HandRunFixture.h"
#include "engine/render/GlBackend.h"
#include "tests/support/GlTestWindow.h"

namespace contenttest {
namespace {

struct Px {
    int r, g, b;
};

class HandScreenshotTest : public HandRunFixture {};

// The skin's tones under the toon light: warm, red above green above blue, not too dark.
bool SkinTone(Px p) { return p.r > 150 && p.r > p.g + 12 && p.g > p.b + 8 && p.b > 50 && p.r - p.b < 150; }

TEST_F(HandScreenshotTest, MidRunTheArmReachesIntoTheShelfWhileItemsFall) {
    // The window pauses leak checks while it lives; the same run is leak-checked headless by
    // HandRunTest.
    testsupport::GlTestWindow testWindow;
    if (!testWindow.Open(540, 960, testsupport::GlTestWindow::Driver::system)) {
        if (std::getenv("PLINKORA_REQUIRE_DISPLAY") != nullptr) FAIL() << testWindow.error();
        GTEST_SKIP() << testWindow.error();
    }
    eng::Window& window = *testWindow.get();
    const int w = window.drawableWidth(), h = window.drawableHeight();
    eng::Screen::SetSize(w, h);

    std::vector<std::uint8_t> px;
    int airborne = 0;
    {
        std::string error;
        auto backend = eng::GlBackend::Create(&error);
        ASSERT_TRUE(backend) << error;
        ASSERT_TRUE(backend->SetOffscreenTarget(w, h));
        eng::GlBackend* gl = backend.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(backend));
        Build();
        scene->Frame();
        gm->StartGame();
        Run(5.5f);
        for (game::DropItem* d : Items())
            if (d->dropped && !d->used) ++airborne;
        px = gl->ReadPixels(w, h);
        const std::string path =
            std::string(PLINKORA_BINARY_DIR) + "/hand-run-screenshot-" + window.videoDriver() + ".png";
        EXPECT_TRUE(eng::WritePng(path, w, h, px, &error)) << error;
        std::printf("hand mid-run screenshot: %s\n", path.c_str());
        scene.reset();
    }
    EXPECT_GT(airborne, 0) << "items knocked off and still falling";

    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return Px{px[i], px[i + 1], px[i + 2]};
    };
    int skin = 0, skinLeft = 0, skinRight = 0;
    std::set<int> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px p = at(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
            if (!SkinTone(p)) continue;
            ++skin;
            (x < w / 2 ? skinLeft : skinRight)++;
        }
    const int total = w * h;
    EXPECT_GT(skin, total / 25) << "the arm and hand take a real part of the view";
    EXPECT_LT(skin, total / 2) << "and leave the shelves to be seen";
    EXPECT_GT(skinLeft, 0) << "the arm comes in from the side";
    EXPECT_GT(skinRight, 0) << "and the hand reaches across into the shelf";
    EXPECT_GT(colours.size(), 200u) << "a lit scene, not a flat fill";
}

}  // namespace
}  // namespace contenttest
