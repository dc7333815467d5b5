#pragma once
// A scene with one object to animate, driven frame by frame. Code run between two Frame() calls
// stands for code run in Update (before that frame's Tweens stage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace tweentest {

// A component with plain values to animate through getters and setters.
struct Gauge : eng::Component {
    float level = 0.0f;
    eng::Rgba tint = eng::Rgba::White();
    float Level() const { return level; }
    void SetLevel(float v) { level = v; }
};

class TweenFixture : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }
    float Y() const { return tr.localPosition().y; }

    eng::Scene scene;
    eng::GameObject& go = scene.CreateObject("target");
    eng::Transform& tr = go.transform();
    std::vector<std::string> log;
};

}  // namespace tweentest
