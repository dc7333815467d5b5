#pragma once
// ClipPlayer: plays one named clip at a time on the object tree below its own object, for props
// and interface pieces that need no state machine (a bobbing prop, a reward pop-up's flourish).
//
// - Play(name) starts the clip from time 0, replacing any clip playing; the pose is first written
//   by the next Update. Stop() stops where it is and leaves the pose as it was last written.
// - Each Update advances by Time::deltaTime() * speed (below 0 counts as 0) and writes the clip's
//   own channels only (no blending, no rest pose: what the clip does not animate is left alone).
// - A clip that does not loop writes its last pose, stops, and raises OnClipEnd; a looping clip
//   plays until stopped.
// - playOnStart names a clip started at Start (for props that animate from the moment they exist).
//
// Bindings follow the same rules as the Animator's (ClipBindings.h): made on first use, copied by
// Instantiate with the handles remapped to the copied objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBindings.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {

class ClipPlayer : public Component {
public:
    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer&) = default;

    // Adds a clip under its own name; a clip of the same name is replaced (and stopped if playing).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasClip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // False, logged, for an unknown name (nothing changes then).
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The clip playing or last played ("" if none), and its time in seconds.
    const std::string& currentClipName() const;
    float time() const { return time_; }

    float speed = 1.0f;
    std::string playOnStart;

    // The clip's name, raised after its last pose is written. Listeners may play another clip.
    Event<const std::string&> OnClipEnd;

    // Steps by `deltaSeconds` (before speed) and writes the pose; Update calls it.
    void Advance(float deltaSeconds);
    void Rebind();

    void Start() override;
    void Update() override;

private:
    void BuildLayout();

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    ClipBindings bindings_;
    int playing_ = -1;
    int last_ = -1;
    float time_ = 0.0f;
};

}  // namespace eng
