#pragma once
// InputSystem: latches Input at the Input stage of every frame (before any Start or Update), so every
// component of a frame reads the same pointer and keys. Add it to a scene with
// scene.System<eng::InputSystem>(); the window or a script feeds Input between frames.
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"

namespace eng {

class InputSystem final : public SceneSystem {
public:
    explicit InputSystem(Scene& /*scene*/) {}
    FrameStage stage() const override { return FrameStage::Input; }
    void Step() override { Input::BeginFrame(); }
};

}  // namespace eng
