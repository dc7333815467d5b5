#pragma once
// FovByAspect: sets the field of view of its object's camera from an authored table of screen
// aspects, so the shelves fill the view on a tall phone, a tablet and a wide desktop window alike.
//
// Each time it is enabled (and again whenever the screen changes size, as a desktop window does
// when it is resized or turned): a = truncate(100 * screen height / screen width) / 100; the first
// entry of `data` whose aspect lies within aspectError of a gives the field of view; with none, the
// field of view stays as it is. An orthographic camera is left alone with a warning.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Camera;
}

namespace game {

struct FovAspectData {
    std::string name;   // a label, not read by the game ("phone 9:19.5")
    float aspect = 0;   // screen height / screen width
    float fov = 60;     // vertical field of view, degrees
};

class FovByAspect : public eng::Component {
public:
    static constexpr float aspectError = 0.05f;

    std::vector<FovAspectData> data;  // authored

    void OnEnable() override;
    void Update() override;

    // The screen aspect as the table reads it: height / width, truncated to hundredths.
    static float ScreenAspect(int width, int height);
    // The field of view the table gives `camera` on today's screen, or `fallback` when the camera
    // has no table or the table no entry for this screen. The hand rig's resets and its finish zoom
    // go through this, so a set-up does not undo the table.
    static float FovFor(const eng::Camera& camera, float fallback);

private:
    // The matching entry for a screen, or null.
    const FovAspectData* Match(int width, int height) const;
    void Apply();
    int seenWidth_ = 0;
    int seenHeight_ = 0;
};

}  // namespace game
