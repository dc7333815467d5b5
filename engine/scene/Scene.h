#pragma once
// Scene: owns every object of the running game and runs the frame.
//
// One frame (Frame()):
//   1. systems of the Input stage (pointer and keys sampled for this frame)
//   2. Start of components that became active since the last frame, then Update of every active,
//      enabled component that overrides Update, in the order they were enabled
//   3. systems of the Tweens stage (tweens, delayed calls, timed routines)
//   4. systems of the Physics stage (one step of 1/60 s, then trigger and collision callbacks)
//   5. deferred destruction
//   6. systems of the Render stage: their Step (what the simulation needs of them: visibility
//      hooks), then, when drawing, their Draw
// Nothing in a frame blocks; game time advances by exactly 1/60 s per frame (eng::Time).
//
// Frame() is Step() (1 to 6 without the drawing) then Draw(). A windowed loop that keeps game time on
// the wall clock runs as many Step()s as real time asks for and one Draw() per shown frame; Draw()
// changes nothing the simulation reads, so a run is the same step for step however it is drawn.
// Paused (SetPaused), the world stands still, as a phone's game does behind a full-screen ad: a
// frame runs the Input stage, the starts, the Update of only the components that run while paused
// (Component::RunsWhilePaused), deferred destruction and the Render stage; the Tweens and Physics
// stages do not run, so tweens, delayed calls, routines and bodies keep their state. Game time and
// the frame count still advance; the world's own clock (worldStepCount) does not.
//
// Structural changes are safe at any point: objects created during a frame get their Start at the
// next frame's step 2; Destroy marks now and frees at step 5; DestroyImmediate frees now and every
// handle to the subtree reads empty at once.
//
// Templates: CreateTemplate makes a root outside the live scene. A template tree is never active,
// its components never awake; Instantiate copies it into the live scene (the copy's root is named
// "<name>(Clone)", handles inside the copied subtree point to the copies) and wakes the copy.
//
// Presented: whether anything shows the scene to a player (a window, a screenshot). A headless run
// turns it off before the first frame; work whose only effect is what a player sees (the poses an
// animator writes, the arm IK) is then skipped. Nothing the game decides may read that work's
// results: no collider, trigger, visibility watch or game rule hangs on an animated or IK-posed bone.
//
// Only one scene exists at a time (Scene::Current()). Destroying the scene destroys every object,
// so controllers that keep a static instance clear it in OnDestroy.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace eng {

enum class FrameStage { Input, Tweens, Physics, Render, Count };

// A per-scene service stepped at one stage of every frame (tweens, physics, rendering, input).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual FrameStage stage() const = 0;
    virtual void Step() = 0;
    // Render-stage systems: draws the scene as it is after the last Step(), `blend` (0..1) of the
    // way from the poses of the step before it (see RenderSystem). Must not change the simulation.
    virtual void Draw(float /*blend*/) {}
    // Render-stage systems: does ahead, on the caller's thread, the work on the CPU that drawing
    // what the scene shows now would do first (painting its textures, their mip chains), so that
    // the first Draw only uploads (a worker prepares the first frame while the window opens).
    // Must not change the simulation or what is drawn.
    virtual void PrepareDraw() {}
    // Lower runs first among systems of the same stage.
    virtual int order() const { return 0; }
};

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene being run, or nullptr.
    static Scene* Current() { return current_; }

    // Runs one frame (see the top of this file): Step() then Draw(1).
    void Frame();
    // One simulation step of 1/60 s, drawing left out.
    void Step();
    // Draws the scene (Render-stage systems' Draw) without advancing it.
    void Draw(float blend);
    // The Render-stage systems' PrepareDraw: the CPU side of a first Draw, done ahead.
    void PrepareDraw();
    long long frameCount() const { return frames_; }
    // Steps in which the world moved (its Tweens and Physics stages ran): frames not paused. What
    // is timed on the world's tweens or bodies reads this, not the frame count, to keep in step with
    // them across a pause.
    long long worldStepCount() const { return worldSteps_; }
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // See the top of this file. On by default (tests look at poses); set before the first frame.
    bool presented() const { return presented_; }
    void SetPresented(bool presented) { presented_ = presented; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A root of a template tree (see the top of this file).
    GameObject& CreateTemplate(std::string name);

    // Deep copy of `original` (usually a template) into the live scene under `parent` (nullptr: a
    // root), keeping the original's local pose; the copy's root is named with "(Clone)".
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // As above, then places the copy at a world position and rotation.
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

    // Destroys at the end of the frame (step 5). Asking twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys now: OnDisable/OnDestroy run, the objects are freed, handles read empty.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t i) const { return *roots_[i]; }
    // First root or descendant with the name (templates excluded), or nullptr. Set-up only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // The system of type T, made on first use with T(Scene&). Systems live as long as the scene and
    // are stepped in their stage, in order().
    template <class T>
    T& System() {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The watched transforms (see Transform::Watch) that changed since the last call, each once, in
    // the order of their first change; objects destroyed in between are left out. `out` is cleared
    // first, and the list starts anew. The pointers are valid until an object is next destroyed:
    // use them at once. Meant for one consumer per scene (the physics world).
    void TakeChangedTransforms(std::vector<Transform*>& out);

    // Counters for tests and benchmarks.
    std::size_t liveObjectCount() const { return liveObjects_; }
    std::size_t updatingComponentCount() const { return updatables_.size() - updatableHoles_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void RunStage(FrameStage stage);
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    // Bookkeeping called by components as they become active or inactive.
    void OnComponentActivated(Component& c);
    void OnComponentDeactivated(Component& c);

    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Reattach(std::unique_ptr<GameObject> object, GameObject* parent, std::size_t index);
    void MarkDestroyPending(GameObject& object);
    void DestroyTree(GameObject& object);
    void CopyTree(const GameObject& src, GameObject& dst,
                  std::unordered_map<const Anchor*, AnchorRef>& map, bool isRoot);

    static inline Scene* current_ = nullptr;
    bool paused_ = false;

    // Declared before the objects, so it outlives them (an object leaving the scene clears its entry).
    std::vector<Transform*> changed_;  // watched transforms changed since the last take; holes for destroyed ones
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> updatables_;
    std::size_t updatableHoles_ = 0;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroyObjects_;
    std::vector<Handle<Component>> pendingDestroyComponents_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemsByType_;
    std::array<std::vector<SceneSystem*>, static_cast<std::size_t>(FrameStage::Count)> stages_;
    std::size_t liveObjects_ = 0;
    long long frames_ = 0;
    long long worldSteps_ = 0;
    bool presented_ = true;
    bool updating_ = false;
    bool tearingDown_ = false;
};

}  // namespace eng
