#pragma once
// AudioSystem: the scene's link to its sound output. Add it with scene.System<eng::AudioSystem>()
// and Attach the program's AudioDevice; it then advances the device once per frame, at the end of
// the Tweens stage (after delayed calls and tweens have asked for their sounds), by the frame's
// game time. A scene with no device attached plays nothing and costs nothing.
//
// The device is not owned: it outlives the scene (AudioDevice.h). Detaching, or destroying the
// scene, stops every channel so that nothing keeps sounding from a scene that is gone.
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Scene.h"

namespace eng {

class AudioSystem final : public SceneSystem {
public:
    explicit AudioSystem(Scene& /*scene*/) {}
    ~AudioSystem() override { Attach(nullptr); }

    FrameStage stage() const override { return FrameStage::Tweens; }
    int order() const override { return 1000; }
    void Step() override;

    void Attach(AudioDevice* device);
    AudioDevice* device() const { return device_; }

    // The global audio pause (every sound of the program); nothing without a device.
    void SetPaused(bool paused);
    bool paused() const { return device_ != nullptr && device_->paused(); }

private:
    AudioDevice* device_ = nullptr;
};

}  // namespace eng
