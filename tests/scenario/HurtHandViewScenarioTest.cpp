// The hurt hand as the player sees it: through the whole hurt pose after a hit (the flinch held,
// then on its way back) the drawn palm stays inside the view of a portrait and of a landscape
// window, and the camera's sight of it passes clear of the arm's own shoulder and upper arm and of
// the body, which stand between the camera and the hand.
#include "ScenarioFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"

namespace {

using eng::Vec3;
using scenario::Scenario;

// The least distance between the segments p0-p1 and q0-q1.
float SegmentDistance(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    const float c = glm::dot(d1, r), b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    float s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    float t = (b * s + f) / e;
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
    return glm::length((p0 + s * d1) - (q0 + t * d2));
}

// Whether the segment from `from` to `to` passes through the box.
bool SegmentMeetsBox(const Vec3& from, const Vec3& to, const eng::Bounds& box) {
    float tMin = 0.0f, tMax = 1.0f;
    const Vec3 d = to - from;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-8f) {
            if (from[a] < box.min[a] || from[a] > box.max[a]) return false;
            continue;
        }
        float t0 = (box.min[a] - from[a]) / d[a], t1 = (box.max[a] - from[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    return true;
}

const eng::Transform* Find(const eng::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (const eng::Transform* f = Find(t.GetChild(i), name)) return f;
    return nullptr;
}

TEST_F(Scenario, TheHurtHandStaysInViewAndClearOfTheShoulder) {
    presented = true;  // the arm is solved: the drawn hand is where the player sees it
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{720, 1280}, Size{1280, 720}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const int w = eng::Screen::width(), h = eng::Screen::height();
        int lives = -1;
        int frame = 0, hitFrame = -1, looks = 0;
        std::vector<std::string> faults;
        app::Options o;
        o.bot = 0.0f;  // random swipes: it meets an obstacle early (this seed, 15.5 s in)
        o.seed = 5;
        o.seconds = 19.0;
        Play(o, {}, "events.jsonl", [&] {
            ++frame;
            eng::Screen::SetSize(size.width, size.height);  // the cameras pick their view for it
            const game::Player* player = game::Player::instance;
            const game::GameManager* gm = game::GameManager::instance;
            if (!player || !gm || !player->camMain || !player->trSkin) return;
            if (lives >= 0 && gm->life < lives && hitFrame < 0) hitFrame = frame;
            lives = gm->life;
            if (hitFrame < 0) return;
            // 0.45 s in (the flinch reached), 0.8 s (held) and 1.1 s (on the way back: the
            // recovery starts 1 s after the hit).
            const int since = frame - hitFrame;
            if (since != 27 && since != 48 && since != 66) return;
            ++looks;
            const eng::Transform& skin = *player->trSkin;
            const eng::Transform* hand = Find(skin, "R_Hand");
            const eng::Transform* upper = Find(skin, "R_UpperArm");
            const eng::Transform* fore = Find(skin, "R_Forearm");
            const eng::Transform* body = Find(skin, "Body");
            ASSERT_TRUE(hand && upper && fore && body);
            const eng::Camera& cam = *player->camMain;
            const Vec3 eye = cam.transform().position();
            const Vec3 palm = hand->TransformPoint({0.0f, 0.0f, 0.1f});
            const std::string when = std::to_string(since) + " frames after the hit: ";
            const Vec3 v = cam.WorldToViewportPoint(palm);
            if (v.z <= 0.0f || v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.95f)
                faults.push_back(when + "the palm is out of view at (" + std::to_string(v.x) + ", " +
                                 std::to_string(v.y) + ")");
            // The sleeve around the shoulder is 0.115 wide; the sight keeps a little more off the
            // upper arm's axis.
            const float off = SegmentDistance(eye, palm, upper->position(), fore->position());
            if (off < 0.14f) faults.push_back(when + "the sight passes " + std::to_string(off) + " from the upper arm");
            const eng::MeshRenderer* box = body->gameObject().GetComponent<eng::MeshRenderer>();
            ASSERT_TRUE(box);
            if (SegmentMeetsBox(eye, palm, box->worldBounds())) faults.push_back(when + "the body covers the palm");
        });
        eng::Screen::SetSize(w, h);
        ASSERT_GT(hitFrame, 0) << "no obstacle was met";
        EXPECT_EQ(looks, 3);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults.front());
    }
}

}  // namespace
