/*
 * Turns the registered renderers, cameras and lights into sorted, batched draws, and tells
 * watching components when they come into or leave view. Draw blends poses between the remembered
 * step and the current one, then for each camera culls, collects into the DrawList, builds batches
 * and hands them to the backend. Step does the per-step work, with visibility tested on current
 * poses and not on blended ones. The list, the occluders and the scratch vectors are shared by all
 * cameras and refilled for each, so cameras are drawn one at a time.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTrace.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"

namespace eng {

// Gives the sphere's height as a fraction of the view's. With a 60 degree field of view lodFactor
// is 0.866, so radius 1 at distance 10 gives about 0.17. At the eye itself the huge value stands
// for "fills the screen" and avoids dividing by zero.
float CameraView::ScreenHeight(const Vec3& centre, float radius) const {
    if (orthographic) return 2.0f * radius * lodFactor;
    const float d = glm::length(centre - position);
    return d > 1e-4f ? 2.0f * radius * lodFactor / d : 1e9f;
}

// ---------------------------------------------------------------------------------------------
// DrawList

void DrawList::Clear() {
    items_.clear();
    pending_.clear();
}

// The depth is worked out here, so SetCamera must have been called for this view first. Mesh and
// material are kept as plain pointers and must outlive Build and the backend's draw.
void DrawList::Add(const Mesh& mesh, const Material& material, const Mat4& model, const Rgba& tint, int layer,
                   int order, const Vec4& uvRect) {
    const Vec3 pos(model[3]);
    Item it;
    it.mesh = &mesh;
    it.material = &material;
    it.key = material.batchKey();
    it.queue = material.renderQueue();
    it.layer = layer;
    it.order = order;
    // Depth along the view direction, not the straight distance to the eye.
    it.distance = glm::dot(pos - cameraPos_, cameraForward_);
    it.instance = static_cast<std::uint32_t>(pending_.size());
    it.hidden = false;
    items_.push_back(it);
    const Rgba c = material.color();
    pending_.push_back(InstanceData::Make(model, {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a}, uvRect));
}

void DrawList::Add(const Renderer& r, const Mesh& mesh, const Mat4& model, const Rgba& tint, const Vec4& uvRect) {
    // The mesh is added once for each material set, so one call may add several entries or none.
    for (const MaterialPtr& m : r.sharedMaterials())
        if (m) Add(mesh, *m, model, tint, r.sortingLayerID(), r.sortingOrder(), uvRect);
}

// Marks everything added since `first`. The entries stay in the list so that batches form and sort
// just as they would without occlusion; Build leaves out their instances.
void DrawList::Hide(std::size_t first) {
    for (std::size_t i = first; i < items_.size(); ++i) items_[i].hidden = true;
}

void DrawList::Build(std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches) {
    instances.clear();
    batches.clear();
    orderIndex_.resize(items_.size());
    for (std::uint32_t i = 0; i < orderIndex_.size(); ++i) orderIndex_[i] = i;
    // The transparent queues sort by what must look right (layer, order, depth) before what
    // batches well; the opaque ones put shader, key and mesh first. Pointers go through std::less
    // because a plain < between unrelated objects has no guaranteed order.
    std::sort(orderIndex_.begin(), orderIndex_.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= kQueueTransparent) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;  // far first
        } else {
            const Shader* sa = a.material->shader().get();
            const Shader* sb = b.material->shader().get();
            if (sa != sb) return std::less<const Shader*>()(sa, sb);
        }
        if (a.key != b.key) return a.key < b.key;
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        // Within an opaque batch, nearest first too: the depth test then spares the shading of
        // what the first instances hide (one batch can be most of a room's walls and shelves).
        if (a.queue < kQueueTransparent && a.distance != b.distance) return a.distance < b.distance;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        // No two entries share an instance index, so nothing ties and the unstable sort cannot
        // shuffle equal entries from frame to frame.
        return a.instance < b.instance;
    });
    instances.reserve(items_.size());
    nearest_.clear();
    for (std::uint32_t idx : orderIndex_) {
        const Item& it = items_[idx];
        // Only the last batch can grow. If a transparent entry of another kind lies between two
        // alike, the second starts a new batch, which keeps the far-first order.
        if (!batches.empty() && batches.back().mesh == it.mesh &&
            (batches.back().material == it.material || batches.back().material->SameBatch(*it.material))) {
            // Hidden entries count here too, so the order of batches does not change with what is
            // occluded.
            nearest_.back() = std::min(nearest_.back(), it.distance);
        } else {
            DrawBatch b;
            b.mesh = it.mesh;
            b.material = it.material;
            b.firstInstance = static_cast<std::uint32_t>(instances.size());
            b.instanceCount = 0;
            batches.push_back(b);
            nearest_.push_back(it.distance);
        }
        // Skipped only after the batch was chosen: a hidden entry may open or split a batch, but
        // adds no instance to it.
        if (it.hidden) continue;
        ++batches.back().instanceCount;
        instances.push_back(pending_[it.instance]);
    }
    // Opaque batches (all before the transparent ones) go nearest first, so that the depth test
    // spares the shading of what they hide (the floor and the walls come last). Transparent order
    // stays as sorted.
    std::size_t opaque = 0;
    while (opaque < batches.size() && batches[opaque].material->renderQueue() < kQueueTransparent) ++opaque;
    batchOrder_.resize(opaque);
    for (std::size_t i = 0; i < opaque; ++i) batchOrder_[i] = static_cast<std::uint32_t>(i);
    // Batches at equal depth keep their sorted order. Each batch carries its own firstInstance, so
    // the instances need not move with it.
    std::stable_sort(batchOrder_.begin(), batchOrder_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return nearest_[a] < nearest_[b]; });
    reordered_.clear();
    // Gathered in a second vector because writing straight into `batches` would overwrite entries
    // still to be read.
    for (std::uint32_t i : batchOrder_) reordered_.push_back(batches[i]);
    std::copy(reordered_.begin(), reordered_.end(), batches.begin());
    // Batches of hidden entries alone had their place in the order; they draw nothing.
    batches.erase(std::remove_if(batches.begin(), batches.end(), [](const DrawBatch& b) { return b.instanceCount == 0; }),
                  batches.end());
}

// ---------------------------------------------------------------------------------------------
// RenderSystem

RenderSystem::RenderSystem(Scene& scene) : scene_(scene), backend_(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() = default;

// A null argument brings back the null backend, so backend_ can be used everywhere without a
// check.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

// slot_ is the renderer's index in renderers_, with UINT32_MAX for not registered; registering
// twice does nothing. The version tells Seen to gather its renderers again.
void RenderSystem::Register(Renderer& r) {
    if (r.slot_ != UINT32_MAX) return;
    r.slot_ = static_cast<std::uint32_t>(renderers_.size());
    renderers_.push_back(&r);
    ++rendererVersion_;
}

void RenderSystem::Unregister(Renderer& r) {
    // Also checks that the slot really holds this renderer, so one registered with another system
    // is left alone.
    if (r.slot_ == UINT32_MAX || r.slot_ >= renderers_.size() || renderers_[r.slot_] != &r) return;
    Renderer* last = renderers_.back();
    // The last renderer fills the gap, so removal costs the same for any list length: taking B out
    // of A B C D leaves A D C. The order of renderers_ is therefore not the order of registration.
    renderers_[r.slot_] = last;
    last->slot_ = r.slot_;
    renderers_.pop_back();
    // Must come after the last renderer's slot is set, since the two may be the same object.
    r.slot_ = UINT32_MAX;
    ++rendererVersion_;
}

void RenderSystem::Register(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
    if (c.drawsOverInterface()) scene_.System<OverInterfacePass>();
}
void RenderSystem::Unregister(Camera& c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end()); }

void OverInterfacePass::Draw(float blend) {
    // Does nothing in a scene that has no render system.
    if (auto* render = scene_.FindSystem<RenderSystem>()) render->DrawOverInterface(blend);
}
void RenderSystem::Register(Light& l) {
    if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderSystem::Unregister(Light& l) { lights_.erase(std::remove(lights_.begin(), lights_.end(), &l), lights_.end()); }

void RenderSystem::WatchVisibility(Component& c) {
    for (const Watch& w : watches_)
        if (w.component.get() == &c) return;
    // Starts as not seen, so a component already in view gets OnBecameVisible at the next check,
    // and one out of view hears nothing. The version matches no real one, which makes the first
    // Seen gather the renderers.
    watches_.push_back({Handle<Component>(c), false, {}, UINT64_MAX});
}

void RenderSystem::UnwatchVisibility(Component& c) {
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(),
                                  [&](const Watch& w) { return w.component.get() == &c; }),
                   watches_.end());
    // A hook may unwatch a component whose own change is still waiting. Its entry is emptied, not
    // erased, so the loop in NotifyVisibility keeps its place.
    for (Change& ch : changes_)  // not empty only while the hooks run
        if (ch.component.get() == &c) ch.component.Reset();
}

namespace {

// Further than this between two steps is a jump (an object put somewhere else), not motion: it is
// drawn where it is, not swept across the screen. The game's fastest things move a few centimetres
// a step.
constexpr float kTeleportDistance = 1.0f;

}  // namespace

// A blend of 0 gives the remembered pose and 1 the current one. A camera that has no remembered
// pose, or that jumped, is taken where it is now.
CameraView RenderSystem::MakeView(const Camera& c, float blend) const {
    CameraView v;
    v.camera = &c;
    const Transform& t = c.transform();
    v.position = t.position();
    Quat rotation = t.rotation();
    v.view = c.worldToCameraMatrix();
    if (blend < 1.0f) {
        for (const CameraPose& p : cameraPoses_) {
            if (p.camera != &c) continue;
            if (glm::length(v.position - p.position) > kTeleportDistance) break;
            v.position = glm::mix(p.position, v.position, blend);
            rotation = glm::slerp(p.rotation, rotation, blend);
            // As Camera::worldToCameraMatrix, from the blended pose.
            const Mat4 camToWorld = glm::translate(Mat4(1.0f), v.position) * glm::mat4_cast(glm::normalize(rotation));
            // The camera looks along its own +z while view space looks along -z, hence the flip.
            v.view = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
            break;
        }
    }
    v.forward = rotation * Vec3(0, 0, 1);
    v.up = rotation * Vec3(0, 1, 0);
    v.right = rotation * Vec3(1, 0, 0);
    // Built from the blended view, so culling matches what is drawn.
    v.frustum = Frustum::FromMatrix(c.projectionMatrix() * v.view);
    v.orthographic = c.orthographic();
    v.lodFactor = c.orthographic() ? 1.0f / (2.0f * std::max(1e-4f, c.orthographicSize()))
                                   : 1.0f / (2.0f * std::tan(c.fieldOfView() * kDeg2Rad * 0.5f));
    return v;
}

void RenderSystem::RememberPoses() {
    // The stamp marks the renderers covered by this call; one registered later carries an older
    // stamp and is not blended. Zero means that no poses have been taken yet.
    ++poseStamp_;
    for (Renderer* r : renderers_) {
        const Transform& t = r->transform();
        r->rememberedPose_ = t.localToWorldMatrix();
        r->rememberedVersion_ = t.version();
        r->rememberedAt_ = poseStamp_;
    }
    cameraPoses_.clear();
    for (const Camera* c : cameras_) cameraPoses_.push_back({c, c->transform().position(), c->transform().rotation()});
}

void RenderSystem::BlendPoses(float blend) {
    if (blend >= 1.0f || poseStamp_ == 0) return;
    for (Renderer* r : renderers_) {
        if (r->rememberedAt_ != poseStamp_) continue;  // enabled since: drawn where it is
        const Transform& t = r->transform();
        if (t.version() == r->rememberedVersion_) continue;  // not moved
        const Mat4& now = t.localToWorldMatrix();
        const Mat4& before = r->rememberedPose_;
        if (glm::length(Vec3(now[3]) - Vec3(before[3])) > kTeleportDistance) continue;
        // Entry by entry: between two steps 1/60 s apart the turn is small enough that the blend of
        // the two matrices is the blended pose to well under a pixel.
        for (int col = 0; col < 4; ++col) r->blendedPose_[col] = before[col] + (now[col] - before[col]) * blend;
        r->blended_ = true;
        // Listed so that EndBlend clears just these flags.
        blended_.push_back(r);
    }
}

void RenderSystem::SetLight(ViewSetup& s) const {
    const Light* best = nullptr;
    // Below zero, so a light of zero intensity is still chosen over the default one below. On
    // equal power the first registered light wins.
    float bestPower = -1.0f;
    for (const Light* l : lights_) {
        const Rgba c = l->color();
        const float power = l->intensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        if (power > bestPower) {
            bestPower = power;
            best = l;
        }
    }
    if (best) {
        // A light shines along its forward axis, while the shaders want the direction towards it.
        s.lightDirection = -glm::normalize(best->transform().forward());
        const Rgba c = best->color();
        const float i = best->intensity();
        s.lightColor = {c.r * i, c.g * i, c.b * i, 1.0f};
    } else {
        s.lightDirection = glm::normalize(Vec3(-0.4f, 1.0f, -0.6f));
        s.lightColor = Rgba::White();
    }
    s.ambient = ambient_;
}

// Works in two passes: the first finds the renderers in view and gathers their occluders, the
// second collects draws. Hides can be asked only once every occluder is in and Finish has run.
void RenderSystem::DrawCamera(const Camera& cam, float blend, bool overlay) {
    const CameraView view = MakeView(cam, blend);
    list_.Clear();
    list_.SetCamera(view.position, view.forward);
    const bool occlusion = cam.useOcclusionCulling() && !view.orthographic;
    if (occlusion)
        occluders_.Begin(view.position, Occluders::NearReach(cam.nearClipPlane(), cam.fieldOfView(), cam.aspect()));
    seen_.clear();
    for (Renderer* r : renderers_) {
        if (!cam.SeesLayer(r->gameObject().layer())) continue;
        const Bounds b = r->worldBounds();
        if (b.empty() || !view.frustum.ContainsSphere(b.center(), b.radius())) continue;
        // Set by the frustum test alone; a renderer hidden by an occluder still counts as visible.
        r->visible_ = true;
        // The bounds are kept with the renderer so that the second pass need not work them out
        // again.
        seen_.emplace_back(r, b);
        Mat4 model;
        Bounds local;
        if (occlusion && r->OccluderBox(model, local)) occluders_.Add(model, local, r);
    }
    if (occlusion) occluders_.Finish();
    for (const auto& [r, b] : seen_) {
        // Remembers where this renderer's entries begin, so that Hide marks them and no others.
        const std::size_t first = list_.size();
        r->CollectDraws(view, list_);
        // A renderer drawn at a blended pose is not where its bounds say: always drawn.
        if (occlusion && !r->blended_ && occluders_.Hides(b, r)) list_.Hide(first);
    }
    list_.Build(instances_, batches_);

    ViewSetup s;
    s.view = view.view;
    s.projection = cam.projectionMatrix();
    s.viewProjection = s.projection * s.view;
    s.cameraPosition = view.position;
    s.viewport = cam.pixelRect();
    s.clearColor = cam.clearFlags() == CameraClearFlags::SolidColor;
    s.clearDepth = cam.clearFlags() != CameraClearFlags::Nothing;
    s.background = cam.backgroundColor();
    s.overlay = overlay;
    SetLight(s);
    backend_->DrawView(s, instances_, batches_);
}

std::vector<Camera*> RenderSystem::CamerasInDepthOrder(bool overInterface) const {
    std::vector<Camera*> order;
    for (Camera* c : cameras_)
        if (c->drawsOverInterface() == overInterface) order.push_back(c);
    // Cameras of equal depth stay in the order they were registered.
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return order;
}

void RenderSystem::DrawCameras(float blend) {
    backend_->BeginFrame(Screen::width(), Screen::height());
    // Goes by index and reads the size on each turn, so the loop stays valid if PrepareFrame
    // registers a renderer. It runs before the blending, which then sees whatever it moved.
    for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->PrepareFrame();
    for (Renderer* r : renderers_) r->visible_ = false;
    BlendPoses(blend);
    for (const Camera* cam : CamerasInDepthOrder(false)) DrawCamera(*cam, blend, false);
    backend_->EndFrame();
    EndBlend();
}

// The visible flags are not reset here, so these cameras add to what DrawCameras found.
void RenderSystem::DrawOverInterface(float blend) {
    if (backend_->isNull()) return;
    const std::vector<Camera*> order = CamerasInDepthOrder(true);
    if (order.empty()) return;
    BlendPoses(blend);
    for (const Camera* cam : order) DrawCamera(*cam, blend, true);
    EndBlend();
}

void RenderSystem::EndBlend() {
    // Blended poses hold for this draw only (and no pointer is kept past it).
    for (Renderer* r : blended_) r->blended_ = false;
    blended_.clear();
}

// True if one active renderer of the watched object is inside one camera's frustum, on a layer
// that camera sees. Occluders play no part: an object behind a wall still counts as seen.
bool RenderSystem::Seen(Watch& watch) {
    const bool lostOne = std::any_of(watch.renderers.begin(), watch.renderers.end(),
                                     [](const Handle<Renderer>& h) { return !h; });
    // The gathered renderers are reused until one is registered, unregistered or destroyed.
    if (watch.version != rendererVersion_ || lostOne) {
        const GameObject& object = watch.component->gameObject();
        scratch_.clear();
        object.GetComponents(scratch_);
        // The object's own renderers decide; those of its children count only when it has none
        // itself.
        if (scratch_.empty()) scratch_ = object.GetComponentsInChildren<Renderer>();
        watch.renderers.assign(scratch_.begin(), scratch_.end());
        watch.version = rendererVersion_;
    }
    for (const Handle<Renderer>& h : watch.renderers) {
        const Renderer* r = h.get();
        if (!r || !r->isActiveAndEnabled()) continue;
        const Bounds b = r->worldBounds();  // once, whatever the number of cameras
        if (b.empty()) continue;
        if (!viewsMade_) {
            // The views are made once a step, and only in a step that tests something;
            // a camera that sees no layer at all (one kept for its field of view) needs none.
            views_.clear();
            // The visibility test reads only the camera and its frustum.
            for (const Camera* c : cameras_) {
                if (c->cullingMask() == 0u) continue;
                CameraView v;
                v.camera = c;
                v.frustum = Frustum::FromMatrix(c->projectionMatrix() * c->worldToCameraMatrix());
                views_.push_back(v);
            }
            viewsMade_ = true;
        }
        const float radius = b.radius();
        for (const CameraView& v : views_)
            if (v.camera->SeesLayer(r->gameObject().layer()) && v.frustum.ContainsSphere(b.center(), radius))
                return true;
    }
    return false;
}

void RenderSystem::NotifyVisibility() {
    if (watches_.empty()) return;
    // Cameras may have moved since the last step, so the views are made again on first need.
    viewsMade_ = false;
    changes_.clear();
    bool gone = false;
    for (Watch& w : watches_) {
        Component* c = w.component.get();
        if (!c) {
            gone = true;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            // No hook runs for a component that is switched off. Marked as unseen, it gets
            // OnBecameVisible if it is in view once it is on again.
            w.seen = false;
            continue;
        }
        const bool seen = Seen(w);
        if (seen != w.seen) changes_.push_back({w.component, seen});
        w.seen = seen;
    }
    if (gone)
        watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [](const Watch& w) { return !w.component; }),
                       watches_.end());
    // The hooks may deactivate or destroy objects, or watch and unwatch: all bookkeeping is done by
    // now. They never run this again, so the list stays as it is (UnwatchVisibility empties entries).
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        // Looked up again on each turn, because an earlier hook may have destroyed or disabled
        // this component.
        Component* c = changes_[i].component.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (changes_[i].visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
    changes_.clear();
}

void RenderSystem::Step() {
    // AfterStep is skipped when nothing is drawn, but visibility is checked with either backend,
    // so game code that relies on the hooks behaves the same in headless runs.
    if (!backend_->isNull())
        for (std::size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->AfterStep();
    NotifyVisibility();
}

// Covers every registered renderer, in view or not, so that textures are ready before their first
// appearance.
void RenderSystem::PrepareDraw() {
    for (const Renderer* r : renderers_)
        for (const MaterialPtr& m : r->sharedMaterials())
            if (m)
                for (const auto& t : m->textures())
                    if (t.texture) t.texture->Prepare();
}

void RenderSystem::PaintAhead(const TexturePtr& texture) {
    // Stamped with the current frame count, which Draw compares. The queue does not keep the
    // texture alive.
    if (texture && !texture->painted() && !backend_->isNull()) paintAhead_.emplace_back(texture, framesDrawn_);
}

void RenderSystem::Draw(float blend) {
    if (!backend_->isNull()) {
        DrawCameras(blend);
        // The strict comparison makes a texture wait for a later draw than the next one: queued at
        // count 5, it is passed over while the count is 5 and painted at 6. At most one is painted
        // per draw, to spread the cost; entries that need no work are dropped on the way.
        while (!paintAhead_.empty() && paintAhead_.front().second < framesDrawn_) {
            const TexturePtr texture = paintAhead_.front().first.lock();
            paintAhead_.pop_front();
            if (!texture || texture->painted()) continue;  // gone, or shown meanwhile
            texture->Prepare();  // painted, and a mipmapped one's levels worked out
            trace::Note("painted ahead", texture->name());
            break;
        }
        ++framesDrawn_;
        return;
    }
    // With the null backend no camera is drawn from here; the empty frame leaves its counters at
    // zero.
    backend_->BeginFrame(Screen::width(), Screen::height());
    backend_->EndFrame();
}

}  // namespace eng
