/*
 * Keeps a list of uniquely named clips and drives one of them through its own ClipBindings. The
 * list and the bindings share indices, so every change to the list rebuilds the layout. Play just
 * selects a clip and resets the time; Advance binds when needed, moves the time, writes the pose
 * and detects the end.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {
// currentClipName returns a reference, so the empty result needs an object that outlives the call.
const std::string kNone;
}

// Clearing also drops targets and rest poses, so the next Advance binds again and records them
// afresh.
void ClipPlayer::BuildLayout() {
    bindings_.Clear();
    for (const auto& c : clips_) bindings_.AddClip(c);  // indices match clips_
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i]->name() == clip->name()) {
            // last_ stays valid, as the replacement has the same index and name.
            if (playing_ == static_cast<int>(i)) playing_ = -1;
            clips_[i] = std::move(clip);
            BuildLayout();
            return;
        }
    }
    clips_.push_back(std::move(clip));
    BuildLayout();
}

bool ClipPlayer::HasClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return true;
    return false;
}

bool ClipPlayer::Play(std::string_view name) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i]->name() == name) {
            playing_ = last_ = static_cast<int>(i);
            time_ = 0.0f;
            return true;
        }
    }
    spdlog::warn("clip player on '{}': no clip '{}'", gameObject().name(), name);
    return false;
}

void ClipPlayer::Stop() { playing_ = -1; }

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)]->name() == name;
}

const std::string& ClipPlayer::currentClipName() const {
    return last_ >= 0 ? clips_[static_cast<std::size_t>(last_)]->name() : kNone;
}

void ClipPlayer::Rebind() { bindings_.Bind(gameObject()); }

void ClipPlayer::Start() {
    if (!playOnStart.empty()) Play(playOnStart);
}

void ClipPlayer::Update() { Advance(Time::deltaTime()); }

void ClipPlayer::Advance(float deltaSeconds) {
    if (playing_ < 0) return;
    if (!bindings_.bound()) Rebind();
    const float scaled = deltaSeconds * speed;
    time_ += scaled > 0.0f ? scaled : 0.0f;  // also NaN
    const std::size_t i = static_cast<std::size_t>(playing_);
    const AnimationClip& clip = *clips_[i];
    bindings_.WriteClip(i, time_);
    if (!clip.loop() && time_ >= clip.length()) {
        // Cleared before the event, so that a Play made by a listener is not undone afterwards.
        playing_ = -1;
        // Copied because a listener may replace this clip through AddClip, which could free the
        // clip that owns the name.
        const std::string name = clip.name();
        OnClipEnd.Raise(name);
    }
}

}  // namespace eng
