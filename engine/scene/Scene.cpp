/*
 * Owns the object tree and the systems, and drives both through a fixed frame: input, starts,
 * updates, tweens, physics, deferred destruction, then the render stage. Activation feeds this
 * loop: a component that wakes is entered in updatables_ and pendingStart_, and Update is held
 * back until its start has run. Instantiate builds a sleeping copy, redirects its handles and only
 * then wakes it. Destroy merely marks and queues, while DestroyImmediate runs the hooks, empties
 * the handles and frees the memory. Queues that outlive a call hold Handles, so entries whose
 * object has gone read as null.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/FrameTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

Scene::Scene() {
    assert(current_ == nullptr && "only one scene exists at a time");
    current_ = this;
    Time::MarkLevelLoaded();
}

Scene::~Scene() {
    tearingDown_ = true;
    // Objects first (their OnDestroy may still talk to systems), newest roots first.
    while (!roots_.empty()) DestroyImmediate(*roots_.back());
    templates_.clear();  // template components never awoke: nothing to call
    // The queues and look-up lists go before systems_, because stages_ and systemsByType_ hold raw
    // pointers into it.
    pendingStart_.clear();
    pendingDestroyObjects_.clear();
    pendingDestroyComponents_.clear();
    for (auto& s : stages_) s.clear();
    systemsByType_.clear();
    while (!systems_.empty()) systems_.pop_back();  // newest system first
    if (current_ == this) current_ = nullptr;
}

// upper_bound places a system after those of equal order, so ties run in the order they were
// added: with orders 0, 10, 20 a new 10 goes to index 2. Adding a second system of one type
// redirects the type look-up to it, but both keep running.
void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem* raw = system.get();
    systems_.push_back(std::move(system));
    systemsByType_[type] = raw;
    auto& list = stages_[static_cast<std::size_t>(raw->stage())];
    auto at = std::upper_bound(list.begin(), list.end(), raw,
                               [](const SceneSystem* a, const SceneSystem* b) { return a->order() < b->order(); });
    list.insert(at, raw);
}

void Scene::RunStage(FrameStage stage) {
    auto& list = stages_[static_cast<std::size_t>(stage)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Step();
}

void Scene::Frame() {
    Step();
    Draw(1.0f);
}

// Starts run before updates, so a component activated during input can update in the same frame.
// Pausing skips tweens, physics and the worldSteps_ count, but destruction, the render stage and
// the frame count go on. Destruction comes after physics and before rendering, so objects
// destroyed during updates are gone when the render stage steps.
void Scene::Step() {
    RunStage(FrameStage::Input);
    RunStarts();
    RunUpdates();
    if (!paused_) {
        RunStage(FrameStage::Tweens);
        RunStage(FrameStage::Physics);
        ++worldSteps_;
    }
    FlushDestroyed();
    RunStage(FrameStage::Render);
    ++frames_;
    Time::AdvanceFrame();
}

void Scene::Draw(float blend) {
    auto& list = stages_[static_cast<std::size_t>(FrameStage::Render)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Draw(blend);
}

void Scene::PrepareDraw() {
    auto& list = stages_[static_cast<std::size_t>(FrameStage::Render)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->PrepareDraw();
}

void Scene::RunStarts() {
    // Starts may activate more components; those start in this same pass.
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch;
        // Swapping the queue out lets Start append to pendingStart_ without disturbing this loop;
        // the outer loop picks the additions up.
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.get();
            // A component switched off before its turn is dropped here and queued again when it
            // next activates. One that was queued twice is stopped by started_ the second time.
            if (!c || c->started_ || !c->active_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    updating_ = true;
    // Walked by index because Update may activate components and regrow the list. Those that still
    // have to start are reached at the end of this pass but skipped, and get their first Update
    // after the next start pass.
    for (std::size_t i = 0; i < updatables_.size(); ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && (!paused_ || c->RunsWhilePaused())) c->Update();
    }
    updating_ = false;
    // Closes the holes left by deactivation while keeping the update order. [A, null, C] becomes
    // [A, C], and C's slot changes from 2 to 1; the slot must follow the move, or a later
    // deactivation would clear another component's entry.
    if (updatableHoles_ > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < updatables_.size(); ++r) {
            if (!updatables_[r]) continue;
            updatables_[r]->updateSlot_ = static_cast<std::uint32_t>(w);
            updatables_[w++] = updatables_[r];
        }
        updatables_.resize(w);
        updatableHoles_ = 0;
    }
}

void Scene::OnComponentActivated(Component& c) {
    // UINT32_MAX means the component is not in the update list, so it cannot be entered twice.
    if (c.wantsUpdate_ && c.updateSlot_ == UINT32_MAX) {
        c.updateSlot_ = static_cast<std::uint32_t>(updatables_.size());
        updatables_.push_back(&c);
    }
    if (c.started_) return;
    // Only a component with a Start or an Update waits for the start pass: for the others starting
    // is not observable, and a shop full of colliders and renderers would queue thousands.
    if (c.wantsStart_ || c.wantsUpdate_)
        pendingStart_.emplace_back(&c);
    else
        c.started_ = true;
}

void Scene::OnComponentDeactivated(Component& c) {
    if (c.updateSlot_ != UINT32_MAX) {
        // Leaves a hole instead of erasing, so the other components' slots stay right and a
        // running update pass does not skip anyone. RunUpdates removes the holes afterwards.
        updatables_[c.updateSlot_] = nullptr;
        c.updateSlot_ = UINT32_MAX;
        ++updatableHoles_;
    }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    Reattach(std::move(obj), parent, parent ? parent->childCount() : roots_.size());
    ref.RefreshActive();
    return ref;
}

// Needs no RefreshActive: an object begins with activeInHierarchy_ false, and the template flag
// keeps it so.
GameObject& Scene::CreateTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    obj->isTemplate_ = true;
    GameObject& ref = *obj;
    templates_.push_back(std::move(obj));
    return ref;
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
    // The owning list is chosen from the parent and the template flag, so both must still describe
    // where the object is when this is called.
    auto& list = object.parent_ ? object.parent_->children_ : (object.isTemplate_ ? templates_ : roots_);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    assert(it != list.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}


// Takes ownership and links the object in, but runs no activation hooks; the caller follows with
// RefreshActive. Without a parent, the object's own template flag decides between templates_ and
// roots_.
void Scene::Reattach(std::unique_ptr<GameObject> object, GameObject* parent, std::size_t index) {
    GameObject& ref = *object;
    ref.parent_ = parent;
    const bool isTemplate = parent ? parent->isTemplate_ : ref.isTemplate_;
    if (parent) {
        ref.isTemplate_ = isTemplate;
    }
    // A subtree moved into or out of a template takes the template flag of its new place.
    struct Flag {
        static void Set(GameObject& g, bool t) {
            g.isTemplate_ = t;
            for (auto& c : g.children_) Set(*c, t);
        }
    };
    Flag::Set(ref, isTemplate);
    auto& list = parent ? parent->children_ : (isTemplate ? templates_ : roots_);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    // The parent may have changed, so transform values worked out under the old one no longer
    // hold.
    ref.transform_.MarkDirty();
}

void Scene::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(changed_);  // the consumer's old buffer becomes the new, empty list
    std::size_t kept = 0;
    for (Transform* t : out) {
        if (!t) continue;  // destroyed while listed
        // Once unlisted, the transform can be listed again by its next change. Its destructor also
        // no longer clears an entry for it, so the pointers handed out must be used before their
        // objects are freed.
        t->changedSlot_ = Transform::kNotListed;
        out[kept++] = t;
    }
    out.resize(kept);
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->destroyed_) continue;
        if (r->name_ == name) return r.get();
        if (GameObject* g = r->FindDescendant(name)) return g;
    }
    return nullptr;
}

static void CollectTagged(GameObject& g, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    // Tests the pending flag, so a whole subtree drops out of tag searches as soon as Destroy is
    // asked for it, while Find passes over an object only once it is really destroyed.
    if (g.destroyPending()) return;
    if (g.CompareTag(tag)) {
        out.push_back(&g);
        if (firstOnly) return;
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) {
        CollectTagged(g.child(i), tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) {
        CollectTagged(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) CollectTagged(*r, tag, out, false);
    return out;
}

// ---- Instantiate ------------------------------------------------------------------------------

void Scene::CopyTree(const GameObject& src, GameObject& dst,
                     std::unordered_map<const Anchor*, AnchorRef>& map, bool isRoot) {
    if (isRoot)
        dst.name_ = src.name_.str() + "(Clone)";
    else
        dst.name_ = src.name_;
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.CopyLocalFrom(src.transform_);
    // Only what something refers to has an anchor; only that needs remapping.
    if (const Anchor* a = src.existingAnchor()) map[a] = dst.anchor();
    if (const Anchor* a = src.transform_.existingAnchor()) map[a] = dst.transform_.anchor();
    dst.components_.reserve(src.components_.size());  // copies are many: no slack, no regrowth
    dst.children_.reserve(src.children_.size());
    for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        // Copies through the function AddComponent stored, which knows the concrete type. The copy
        // does not pass through AddComponent itself, so its owner, clone function and wants flags
        // are filled in here.
        std::unique_ptr<Component> copy = c->clone_(*c);
        copy->go_ = &dst;
        copy->clone_ = c->clone_;
        copy->wantsUpdate_ = c->wantsUpdate_;
        copy->wantsStart_ = c->wantsStart_;
        copy->wantsStay_ = c->wantsStay_;
        if (const Anchor* a = c->existingAnchor()) map[a] = copy->anchor();
        dst.components_.push_back(std::move(copy));
    }
    for (const auto& ch : src.children_) {
        if (ch->destroyed_) continue;
        auto child = std::make_unique<GameObject>(*this, std::string());
        child->parent_ = &dst;
        child->isTemplate_ = dst.isTemplate_;
        GameObject& ref = *child;
        dst.children_.push_back(std::move(child));
        CopyTree(*ch, ref, map, false);
    }
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    trace::Note("instantiate", original.name());
    auto root = std::make_unique<GameObject>(*this, std::string());
    GameObject& ref = *root;
    ref.isTemplate_ = true;  // stays asleep until the copy is complete and remapped
    {
        // Say a shelf's component holds a handle to the shelf's child. The copied handle first
        // shares the old child's anchor; Remap finds that anchor in the map and swaps in the new
        // child's. A handle to something outside the subtree has no entry and keeps its target.
        // The scope ends before any hook runs, so handles copied by hooks are not recorded.
        CloneContext context;
        std::unordered_map<const Anchor*, AnchorRef> map;
        CopyTree(original, ref, map, true);
        context.Remap(map);
    }
    // Must be cleared before Reattach, which would otherwise file a parentless copy under
    // templates_. Reattach then carries the cleared flag down to the copied children.
    ref.isTemplate_ = false;
    Reattach(std::move(root), parent, parent ? parent->childCount() : roots_.size());
    ref.RefreshActive();
    return ref;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    // Place the copy before it wakes, so Awake already sees its final pose.
    trace::Note("instantiate", original.name());
    auto root = std::make_unique<GameObject>(*this, std::string());
    GameObject& ref = *root;
    ref.isTemplate_ = true;
    {
        CloneContext context;
        std::unordered_map<const Anchor*, AnchorRef> map;
        CopyTree(original, ref, map, true);
        context.Remap(map);
    }
    ref.isTemplate_ = false;
    Reattach(std::move(root), parent, parent ? parent->childCount() : roots_.size());
    // Set after Reattach, so the parent is already in place, and it replaces the pose copied from
    // the original.
    ref.transform_.SetPositionAndRotation(position, rotation);
    ref.RefreshActive();
    return ref;
}

// ---- Destroy ----------------------------------------------------------------------------------

void Scene::MarkDestroyPending(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    for (auto& ch : object.children_) MarkDestroyPending(*ch);
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    MarkDestroyPending(object);
    pendingDestroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingDestroyComponents_.emplace_back(&component);
}

void Scene::FlushDestroyed() {
    // Repeats because a hook may ask for more destruction. Each queue is swapped into a local
    // first, so such requests go to the next round. If a child and then its parent were queued,
    // the parent's turn comes after the child is freed; in the opposite order the child's handle
    // reads null.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(pendingDestroyComponents_);
        for (auto& h : comps)
            if (Component* c = h.get()) DestroyImmediate(*c);
        std::vector<Handle<GameObject>> objs;
        objs.swap(pendingDestroyObjects_);
        for (auto& h : objs)
            if (GameObject* g = h.get()) DestroyImmediate(*g);
    }
}

// Runs the disable and destroy hooks of a subtree (parents before children) and clears its anchors.
void Scene::DestroyTree(GameObject& g) {
    g.destroyPending_ = true;
    // Set before any hook, so a hook that calls DestroyImmediate on this object returns at once.
    g.destroyed_ = true;
    const bool wasActive = g.activeInHierarchy_;
    g.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        c.destroyPending_ = true;
        if (c.active_) {
            c.active_ = false;
            // Takes the component out of updatables_, which holds raw pointers, before its memory
            // goes.
            OnComponentDeactivated(c);
            c.OnDisable();
        }
    }
    (void)wasActive;
    // A second pass, so every component here has been disabled before the first OnDestroy. One
    // that never awoke gets no OnDestroy.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
    }
    for (std::size_t i = 0; i < g.children_.size(); ++i) DestroyTree(*g.children_[i]);
    // Anchors are released last, so handles to this object still work inside its own hooks and
    // those of its descendants. The memory itself lasts until DestroyImmediate frees the root of
    // the subtree.
    for (auto& c : g.components_) c->ReleaseAnchor();
    g.transform_.ReleaseAnchor();
    g.ReleaseAnchor();
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.destroyed_) return;
    DestroyTree(object);
    // Hooks above may have moved the object; detach it from wherever it is now and free it.
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

// Follows the same order as DestroyTree for a single component: disable, destroy hook, release the
// anchor. The erase then frees it, so the caller's reference is dead on return.
void Scene::DestroyImmediate(Component& component) {
    if (component.destroyed_) return;
    component.destroyPending_ = true;
    if (component.active_) {
        component.active_ = false;
        OnComponentDeactivated(component);
        component.OnDisable();
    }
    component.destroyed_ = true;
    if (component.awoken_) component.OnDestroy();
    component.ReleaseAnchor();
    GameObject& g = *component.go_;
    auto it = std::find_if(g.components_.begin(), g.components_.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it != g.components_.end()) g.components_.erase(it);
}

}  // namespace eng
