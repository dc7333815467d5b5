// The menu's view at launch: the camera stands behind the start of the track, and wherever it looks,
// over the whole screen of a portrait window (the game's own, a tall phone's, a tablet's), it sees
// the shop's floor, walls or ceiling, never past the shop's edge into the background colour (but
// for the aisle's vanishing point, far down the track).
#include "ScenarioFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"

namespace {

using scenario::Scenario;

struct Box {
    eng::Vec3 lo, hi;
};

// The shell of every placed room section (floor, walls, ceiling and whatever the section places
// around them), as world boxes: the room's parts are unit boxes scaled, never turned.
void CollectShell(const eng::Transform& t, std::vector<Box>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    const std::string& name = t.gameObject().name();
    if (name == "floor" || name == "wallLeft" || name == "wallRight" || name == "ceiling") {
        const eng::Vec3 half = 0.5f * t.lossyScale();
        out.push_back({t.position() - half, t.position() + half});
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) CollectShell(t.GetChild(i), out);
}

// Where the ray enters the box: its distance and the axis of the face it enters through (-1 when
// it starts inside). False when it misses.
bool Enter(const eng::Ray& r, const Box& b, float& t, int& axis) {
    float tMin = 0.0f, tMax = 1e6f;
    axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(r.direction[a]) < 1e-8f) {
            if (r.origin[a] < b.lo[a] || r.origin[a] > b.hi[a]) return false;
            continue;
        }
        float t0 = (b.lo[a] - r.origin[a]) / r.direction[a];
        float t1 = (b.hi[a] - r.origin[a]) / r.direction[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tMin) {
            tMin = t0;
            axis = a;
        }
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    t = tMin;
    return true;
}

// The first piece of the shell the ray meets is met through a long face: a floor from above, a wall
// from the aisle, a ceiling from below. A face across the track is the shop's cut edge, and meeting
// nothing is looking out of the shop.
bool SeesShopAlong(const eng::Ray& r, const std::vector<Box>& shell) {
    float best = 1e9f;
    int bestAxis = 2;
    for (const Box& b : shell) {
        float t = 0.0f;
        int axis = -1;
        if (Enter(r, b, t, axis) && t < best) {
            best = t;
            bestAxis = axis;
        }
    }
    return bestAxis != 2;
}

// The camera looks down the aisle: straight along it, at the horizon, the view reaches past the
// shop built so far (the first room and the section after it), where the next room is built
// before the hand gets there. Only that speck may show the background.
bool AtTheAislesVanishingPoint(const eng::Ray& r) {
    const eng::Vec3 d = glm::normalize(r.direction);
    return d.z > 0.95f && std::fabs(d.y) < std::sin(3.0f * eng::kDeg2Rad);
}

TEST_F(Scenario, TheMenusViewSeesTheShopWholeToTheScreensEdges) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 2400}, Size{768, 1024}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::vector<std::string> escapes;
        bool looked = false;
        app::Options o;
        o.seconds = 0.5;
        Play(o, {}, "events.jsonl", [&] {
            if (looked || !game::Player::instance || !game::Player::instance->camMain || !game::GameManager::instance)
                return;
            looked = true;
            std::vector<Box> shell;
            for (std::size_t i = 0; i < game::GameManager::instance->container->childCount(); ++i)
                CollectShell(game::GameManager::instance->container->GetChild(i), shell);
            const int w = eng::Screen::width(), h = eng::Screen::height();
            eng::Screen::SetSize(size.width, size.height);
            const eng::Camera& cam = *game::Player::instance->camMain;
            // Points along the screen's four edges and across its middle.
            for (int i = 0; i <= 10; ++i) {
                const float f = static_cast<float>(i) / 10.0f;
                for (const eng::Vec2 v : {eng::Vec2(f, 0.0f), eng::Vec2(f, 1.0f), eng::Vec2(0.0f, f), eng::Vec2(1.0f, f),
                                          eng::Vec2(f, 0.5f)}) {
                    const eng::Ray ray = cam.ScreenPointToRay({v.x * static_cast<float>(size.width),
                                                               v.y * static_cast<float>(size.height)});
                    if (!SeesShopAlong(ray, shell) && !AtTheAislesVanishingPoint(ray)) escapes.push_back("(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")");
                }
            }
            eng::Screen::SetSize(w, h);
        });
        ASSERT_TRUE(looked);
        EXPECT_TRUE(escapes.empty()) << "looks out of the shop at viewport points " << escapes.size() << ", first "
                                     << (escapes.empty() ? "" : escapes.front());
    }
}

}  // namespace
