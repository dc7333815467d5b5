#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"

namespace {

using eng::Camera;
using eng::GameObject;
using eng::Material;
using eng::MeshRenderer;
using eng::RenderSystem;
using eng::Vec3;

// A backend that draws nothing but counts as a drawing one, keeping what it was given.
struct RecordingBackend final : eng::RenderBackend {
    const char* name() const override { return "recording"; }
    void DrawView(const eng::ViewSetup& v, const std::vector<eng::InstanceData>& instances,
                  const std::vector<eng::DrawBatch>& batches) override {
        RenderBackend::DrawView(v, instances, batches);
        views.push_back(v);
        lastBatches = batches;
        lastInstances = instances;
    }
    std::vector<eng::ViewSetup> views;
    std::vector<eng::DrawBatch> lastBatches;
    std::vector<eng::InstanceData> lastInstances;
};

std::vector<std::string> gEvents;

struct VisibilityProbe : eng::Component {
    std::string id;
    bool hideParentWhenInvisible = false;
    eng::Handle<eng::Component> unwatchWhenInvisible;  // asks the render system to forget this one
    void Awake() override { scene().System<RenderSystem>().WatchVisibility(*this); }
    void OnBecameInvisible() override {
        gEvents.push_back(id + " invisible");
        if (hideParentWhenInvisible && gameObject().parent()) gameObject().parent()->SetActive(false);
        if (eng::Component* c = unwatchWhenInvisible.get()) scene().System<RenderSystem>().UnwatchVisibility(*c);
    }
    void OnBecameVisible() override { gEvents.push_back(id + " visible"); }
};

class RenderSystemTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        gEvents.clear();
        eng::Screen::SetSize(540, 960);
        if (GetParam()) {
            auto b = std::make_unique<RecordingBackend>();
            recorder = b.get();
            scene.System<RenderSystem>().SetBackend(std::move(b));
        }
        GameObject& camGo = scene.CreateObject("camera");
        camera = &camGo.AddComponent<Camera>();
        camera->SetClipPlanes(0.3f, 50.0f);
    }
    GameObject& MakeItem(const std::string& name, const Vec3& pos, eng::MaterialPtr mat, GameObject* parent = nullptr) {
        GameObject& go = scene.CreateObject(name, parent);
        go.transform().SetPosition(pos);
        go.AddComponent<MeshRenderer>(mesh, std::move(mat));
        return go;
    }
    eng::Scene scene;
    Camera* camera = nullptr;
    RecordingBackend* recorder = nullptr;
    eng::MeshPtr mesh = std::make_shared<eng::Mesh>(eng::shapes::Box({1, 1, 1}));
};

// Textures asked to be painted ahead are painted in the drawn frames after the one that asked, one a
// frame, in the order asked; one gone or shown meanwhile is passed over. Headless none is.
TEST_P(RenderSystemTest, TexturesArePaintedAheadOneADrawnFrameAfterTheAskingOne) {
    std::vector<std::string> painted;
    const auto deferred = [&painted](const std::string& name) {
        return eng::Texture::Deferred(2, 2, [&painted, name] {
            painted.push_back(name);
            return std::vector<std::uint8_t>(16, 255);
        }, name);
    };
    eng::TexturePtr a = deferred("a"), gone = deferred("gone"), shown = deferred("shown"), b = deferred("b"),
                    c = deferred("c");
    RenderSystem& render = scene.System<RenderSystem>();
    for (const eng::TexturePtr& t : {a, gone, shown, b, c}) render.PaintAhead(t);
    gone.reset();
    shown->pixels();  // its first use came first
    std::vector<std::vector<std::string>> perFrame;
    for (int frame = 0; frame < 5; ++frame) {
        scene.Frame();
        perFrame.push_back(painted);
    }
    using Names = std::vector<std::string>;
    if (GetParam())
        EXPECT_EQ(perFrame, (std::vector<Names>{{"shown"}, {"shown", "a"}, {"shown", "a", "b"},
                                                {"shown", "a", "b", "c"}, {"shown", "a", "b", "c"}}));
    else
        EXPECT_EQ(perFrame, std::vector<Names>(5, Names{"shown"}));
}

// Runs with the null backend (headless) and with a drawing one: the events must be the same.
TEST_P(RenderSystemTest, LeavingEveryCameraRaisesInvisibleOnceAndOnlyAfterBeingSeen) {
    auto mat = Material::Toon(eng::Rgba::Red());
    GameObject& seen = MakeItem("seen", {0, 0, 10}, mat);
    seen.AddComponent<VisibilityProbe>().id = "seen";
    GameObject& never = MakeItem("never", {0, 0, -10}, mat);
    never.AddComponent<VisibilityProbe>().id = "never";
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"seen visible"}));
    seen.transform().SetPosition({0, 0, -5});  // now behind the camera
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"seen visible", "seen invisible"}));

    // With a second camera looking back, leaving the first camera's view is not enough.
    gEvents.clear();
    GameObject& back = scene.CreateObject("back camera");
    back.transform().SetEulerAngles({0, 180, 0});
    back.AddComponent<Camera>();
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"seen visible", "never visible"}));
    gEvents.clear();
    seen.transform().SetPosition({0, 0, 10});
    scene.Frame();
    EXPECT_TRUE(gEvents.empty());
    back.SetActive(false);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"never invisible"}));
}

TEST_P(RenderSystemTest, CullingMaskAndInactiveWatchersCount) {
    auto mat = Material::Toon(eng::Rgba::White());
    GameObject& item = MakeItem("item", {0, 0, 10}, mat);
    auto& probe = item.AddComponent<VisibilityProbe>();
    probe.id = "item";
    scene.Frame();
    item.SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible", "item invisible"}));
    // An inactive watcher hears nothing and starts again from "not seen".
    gEvents.clear();
    camera->SetCullingMask(~0u);
    probe.SetEnabled(false);
    scene.Frame();
    item.transform().SetPosition({0, 0, -10});
    probe.SetEnabled(true);
    scene.Frame();
    EXPECT_TRUE(gEvents.empty());
}

// What decides "seen" follows the object's renderers as they come and go after watching began.
TEST_P(RenderSystemTest, RenderersAddedOrRemovedAfterWatchingCount) {
    auto mat = Material::Toon(eng::Rgba::White());
    GameObject& item = scene.CreateObject("item");
    item.transform().SetPosition({0, 0, 10});
    item.AddComponent<VisibilityProbe>().id = "item";
    scene.Frame();
    EXPECT_TRUE(gEvents.empty()) << "nothing to see yet";
    GameObject& look = item.CreateChild("look");
    auto& shown = look.AddComponent<MeshRenderer>(mesh, mat);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible"}));
    shown.SetEnabled(false);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible", "item invisible"}));
    // A renderer of its own takes over from the children's.
    gEvents.clear();
    auto& own = item.AddComponent<MeshRenderer>(mesh, mat);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible"}));
    shown.SetEnabled(true);
    own.SetEnabled(false);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible", "item invisible"})) << "the child no longer counts";
    scene.DestroyImmediate(own);
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"item visible", "item invisible", "item visible"}))
        << "seen through its child again";
}

// A renderer's world bounds follow its object, its ancestors, a copy's own place and a new mesh.
TEST_P(RenderSystemTest, WorldBoundsFollowMovesCopiesAndMeshes) {
    auto mat = Material::Toon(eng::Rgba::White());
    GameObject& stand = scene.CreateObject("stand");
    GameObject& box = MakeItem("box", {0, 0, 10}, mat, &stand);
    const MeshRenderer& r = *box.GetComponent<MeshRenderer>();
    EXPECT_EQ(r.worldBounds().center(), Vec3(0, 0, 10));
    stand.transform().SetPosition({0, 2, 0});  // the parent moves
    EXPECT_EQ(r.worldBounds().center(), Vec3(0, 2, 10));
    box.transform().SetLocalScale(Vec3(3.0f));
    EXPECT_NEAR(r.worldBounds().extents().x, 1.5f, 1e-5f);
    GameObject& copy = scene.Instantiate(box, {5, 0, 0}, eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->worldBounds().center(), Vec3(5, 0, 0));
    box.GetComponent<MeshRenderer>()->SetMesh(std::make_shared<eng::Mesh>(eng::shapes::Box({1, 4, 1})));
    EXPECT_NEAR(r.worldBounds().extents().y, 6.0f, 1e-5f);
}

TEST_P(RenderSystemTest, AHookMayDeactivateTheWatchedTree) {
    auto mat = Material::Toon(eng::Rgba::White());
    GameObject& stand = scene.CreateObject("stand");
    GameObject& a = MakeItem("a", {0, 0, 10}, mat, &stand);
    GameObject& b = MakeItem("b", {0.5f, 0, 10}, mat, &stand);
    for (GameObject* g : {&a, &b}) {
        auto& p = g->AddComponent<VisibilityProbe>();
        p.id = g->name();
        p.hideParentWhenInvisible = true;
    }
    scene.Frame();
    stand.transform().SetPosition({0, 0, -30});
    scene.Frame();
    EXPECT_FALSE(stand.activeSelf());
    // a's hook hid the stand first, so b (no longer active) is not called.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a visible", "b visible", "a invisible"}));
}

// A hook may end watches, its own or another's: one ended is not called again, not even for a change
// of the same frame, and the others go on.
TEST_P(RenderSystemTest, AHookMayEndWatches) {
    auto mat = Material::Toon(eng::Rgba::White());
    GameObject& stand = scene.CreateObject("stand");
    std::vector<VisibilityProbe*> probes;
    for (const char* id : {"a", "b", "c"}) {
        GameObject& g = MakeItem(id, {0, 0, 10}, mat, &stand);
        probes.push_back(&g.AddComponent<VisibilityProbe>());
        probes.back()->id = id;
    }
    probes[0]->unwatchWhenInvisible = probes[0];
    probes[1]->unwatchWhenInvisible = probes[2];
    RenderSystem& rs = scene.System<RenderSystem>();
    EXPECT_EQ(rs.watchCount(), 3u);
    scene.Frame();
    stand.transform().SetPosition({0, 0, -30});
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a visible", "b visible", "c visible", "a invisible", "b invisible"}));
    EXPECT_EQ(rs.watchCount(), 1u);
    gEvents.clear();
    stand.transform().SetPosition({0, 0, 10});
    scene.Frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b visible"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderSystemTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Drawing" : "Headless"; });

class BatchingTest : public RenderSystemTest {};

TEST_P(BatchingTest, DrawCallsGrowWithMaterialsNotObjects) {
    // Three materials that really differ (their shadow colours), and for each one a copy that
    // differs only in "_Color" (as a renderer's own material recoloured): three draws.
    std::vector<eng::MaterialPtr> mats;
    for (int i = 0; i < 3; ++i) {
        mats.push_back(Material::Toon(eng::Rgba::White()));
        mats.back()->SetColor("_SColor", eng::Rgba(0.2f * static_cast<float>(i), 0.5f, 0.5f));
        mats.push_back(mats.back()->Clone());
        mats.back()->SetColor(eng::Rgba(1, 0, 0));
    }
    for (int i = 0; i < 300; ++i)
        MakeItem("item", {static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10 % 10) - 5.0f, 30},
                 mats[static_cast<std::size_t>(i % 6)]);
    scene.Frame();
    const auto& stats = scene.System<RenderSystem>().lastFrame();
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.instances, 300);
    // The colour travels with each instance.
    ASSERT_EQ(recorder->lastInstances.size(), 300u);
    int red = 0;
    for (const auto& inst : recorder->lastInstances) red += inst.tint[1] == 0.0f ? 1 : 0;
    EXPECT_EQ(red, 150);
    // Off-screen objects are culled, not drawn.
    MakeItem("behind", {0, 0, -10}, mats[0]);
    scene.Frame();
    EXPECT_EQ(scene.System<RenderSystem>().lastFrame().instances, 300);
}

TEST_P(BatchingTest, TransparentThingsSortByLayerOrderThenFarFirst) {
    eng::SortingLayers::Reset();
    eng::SortingLayers::Add("Back");
    eng::SortingLayers::Add("Front");
    struct Placement {
        std::string name;
        std::string layer;
        int order;
        float z;
    };
    const Placement placements[] = {{"front-near", "Front", 0, 5}, {"back-far", "Back", 0, 20}, {"back-near", "Back", 0, 6},
                          {"back-order", "Back", 3, 30}, {"default", "Default", 9, 7}};
    std::vector<eng::MaterialPtr> mats;
    for (const Placement& s : placements) {
        mats.push_back(Material::Transparent(eng::Rgba(1, 1, 1, 0.5f), s.name));
        mats.back()->SetFloat("_Id", static_cast<float>(mats.size()));  // no two of them batch
        GameObject& g = MakeItem(s.name, {0, 0, s.z}, mats.back());
        g.GetComponent<MeshRenderer>()->SetSortingLayerName(s.layer);
        g.GetComponent<MeshRenderer>()->SetSortingOrder(s.order);
    }
    GameObject& opaque = MakeItem("opaque", {0, 0, 40}, Material::Toon(eng::Rgba::White(), "opaque"));
    (void)opaque;
    scene.Frame();
    std::vector<std::string> order;
    for (const auto& b : recorder->lastBatches) order.push_back(b.material->name());
    EXPECT_EQ(order, (std::vector<std::string>{"opaque", "default", "back-far", "back-near", "back-order", "front-near"}));
    eng::SortingLayers::Reset();
}

TEST_P(BatchingTest, OpaqueBatchesAndTheirInstancesGoNearestFirst) {
    auto wall = Material::Toon(eng::Rgba::White(), "wall");
    wall->SetColor("_SColor", eng::Rgba(0.1f, 0.1f, 0.1f));
    auto items = Material::Toon(eng::Rgba::White(), "items");
    auto redItems = Material::Toon(eng::Rgba::Red(), "red items");  // the same batch as `items`
    MakeItem("wall", {0, 0, 40}, wall);
    MakeItem("item", {0, 0, 30}, items);
    MakeItem("item", {1, 0, 5}, redItems);
    MakeItem("item", {-1, 0, 20}, items);
    MakeItem("item", {2, 0, 10}, redItems);
    camera->SetUseOcclusionCulling(false);  // the near boxes hide some of the far ones
    scene.Frame();
    ASSERT_EQ(recorder->lastBatches.size(), 2u);
    EXPECT_EQ(recorder->lastBatches[0].material->name(), "red items");
    EXPECT_EQ(recorder->lastBatches[0].instanceCount, 4u);
    EXPECT_EQ(recorder->lastBatches[1].material->name(), "wall");
    std::vector<float> depths;
    for (std::uint32_t i = 0; i < 4; ++i)
        depths.push_back(recorder->lastInstances[recorder->lastBatches[0].firstInstance + i].model[11]);
    EXPECT_EQ(depths, (std::vector<float>{5, 10, 20, 30}));
}

TEST_P(BatchingTest, WhatASolidBoxHidesIsNotDrawnAndWhatIsDrawnKeepsItsOrder) {
    // A wall on the left at z = 2; behind it, in its shadow, a ball nearer than anything on the right.
    // On the right a can (z = 5), then a second ball (z = 6), both in view.
    auto wallMat = Material::Toon(eng::Rgba::White(), "wall");
    auto ballMesh = std::make_shared<eng::Mesh>(eng::shapes::Sphere(0.2f), "ball");
    GameObject& wall = MakeItem("wall", {-0.7f, 0, 2}, wallMat);
    wall.transform().SetLocalScale({1, 2, 0.2f});
    GameObject& hidden = scene.CreateObject("hidden ball");
    hidden.transform().SetPosition({-0.9f, 0, 4});
    hidden.AddComponent<MeshRenderer>(ballMesh, Material::Toon(eng::Rgba::Red(), "balls"));
    GameObject& can = scene.CreateObject("can");
    can.transform().SetPosition({0.8f, 0, 5});
    can.AddComponent<MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Cylinder(0.2f, 0.4f)),
                                   Material::Toon(eng::Rgba(0, 1, 0), "can"));
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({0.8f, 0, 6});
    ball.AddComponent<MeshRenderer>(ballMesh, hidden.GetComponent<MeshRenderer>()->sharedMaterial());

    const auto drawn = [&] {
        scene.Frame();
        std::vector<std::string> names;
        for (const eng::DrawBatch& b : recorder->lastBatches)
            names.push_back(b.material->name() + " x" + std::to_string(b.instanceCount));
        return names;
    };
    // The balls' batch keeps the place its nearest ball gives it, drawn or not: which of two surfaces
    // at one depth shows stays the same.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall x1", "balls x1", "can x1"}));
    EXPECT_EQ(recorder->lastInstances[recorder->lastBatches[1].firstInstance].model[3], 0.8f);  // the ball in view
    camera->SetUseOcclusionCulling(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall x1", "balls x2", "can x1"}));
    camera->SetUseOcclusionCulling(true);
    // A wall that does not hide: see-through, outlined only, or with a hole (a ball is no box).
    wallMat->SetRenderQueue(eng::kQueueTransparent);
    EXPECT_EQ(drawn().size(), 3u);
    EXPECT_EQ(recorder->lastBatches[0].material->name(), "balls");
    EXPECT_EQ(recorder->lastBatches[0].instanceCount, 2u);
    wallMat->SetRenderQueue(eng::kQueueOpaque);
    wall.GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(eng::Shader::Outline(), "wall"));
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall x1", "balls x2", "can x1"}));
    wall.GetComponent<MeshRenderer>()->SetSharedMaterial(wallMat);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"wall x1", "balls x1", "can x1"}));
    // Moving between two steps, a ball is drawn where its bounds do not say: drawn.
    scene.System<RenderSystem>().RememberPoses();
    hidden.transform().SetPosition({-0.9f, 0, 4.01f});
    scene.Step();
    scene.Draw(0.5f);
    EXPECT_EQ(recorder->lastBatches[1].instanceCount, 2u);
}

TEST_P(BatchingTest, LevelsOfDetailFollowTheSizeOnScreen) {
    auto fine = std::make_shared<eng::Mesh>(eng::shapes::Sphere(0.5f, 12, 24));
    auto coarse = std::make_shared<eng::Mesh>(eng::shapes::Sphere(0.5f, 4, 8));
    GameObject& go = scene.CreateObject("apple");
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetLods({{fine, 0.1f}, {coarse, 0.0f}});
    r.SetSharedMaterial(Material::Toon(eng::Rgba::Red()));
    EXPECT_EQ(r.mesh(), fine);
    // The bounding sphere of the unit box around the mesh (diameter sqrt 3) at distance d covers
    // sqrt(3) / (2 d tan 30deg) = 1.5 / d of the view's height: the fine mesh up to d = 15.
    const struct {
        float distance;
        const eng::Mesh* expected;
    } cases[] = {{3.0f, fine.get()}, {14.5f, fine.get()}, {15.5f, coarse.get()}, {40.0f, coarse.get()}};
    for (const auto& c : cases) {
        go.transform().SetPosition({0, 0, c.distance});
        scene.Frame();
        ASSERT_EQ(recorder->lastBatches.size(), 1u);
        EXPECT_EQ(recorder->lastBatches[0].mesh, c.expected) << c.distance;
    }
}

// A frame drawn between two steps shows moving things part of the way from the step before the last
// to the last; what the simulation reads (the transforms, the bounds) stays as the steps left it.
TEST_P(BatchingTest, PosesDrawnBetweenStepsAreBlendedAndJumpsAreNot) {
    GameObject& walker = MakeItem("walker", {0, 0, 10}, Material::Toon(eng::Rgba::Red()));
    GameObject& jumper = MakeItem("jumper", {2, 0, 10}, Material::Toon(eng::Rgba(0, 0, 1)));
    auto& render = scene.System<RenderSystem>();
    scene.Step();
    render.RememberPoses();
    walker.transform().SetPosition({0.4f, 0, 10});
    jumper.transform().SetPosition({2, 5, 30});  // put somewhere else: no sweep across the screen
    camera->transform().SetPosition({0, 0.2f, 0});
    scene.Step();
    MakeItem("newcomer", {-2, 0, 10}, Material::Toon(eng::Rgba(0, 1, 0)));  // nothing to blend from
    scene.Draw(0.25f);
    ASSERT_EQ(recorder->lastInstances.size(), 3u);
    std::vector<Vec3> drawn;
    for (const auto& inst : recorder->lastInstances) drawn.emplace_back(inst.model[3], inst.model[7], inst.model[11]);
    const auto has = [&](Vec3 p) {
        return std::any_of(drawn.begin(), drawn.end(), [&](Vec3 d) { return glm::length(d - p) < 1e-5f; });
    };
    EXPECT_TRUE(has({0.1f, 0, 10}));  // a quarter of the way
    EXPECT_TRUE(has({2, 5, 30}));
    EXPECT_TRUE(has({-2, 0, 10}));
    EXPECT_NEAR(recorder->views.back().cameraPosition.y, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(walker.transform().position().x, 0.4f);
    EXPECT_FLOAT_EQ(walker.GetComponent<MeshRenderer>()->worldBounds().center().x, 0.4f);
    // A whole step's draw is the last step itself.
    scene.Draw(1.0f);
    EXPECT_TRUE(std::any_of(recorder->lastInstances.begin(), recorder->lastInstances.end(),
                            [](const eng::InstanceData& i) { return std::abs(i.model[3] - 0.4f) < 1e-6f; }));
}

INSTANTIATE_TEST_SUITE_P(Drawing, BatchingTest, ::testing::Values(true));

TEST(Materials, SharedMaterialIsOneObjectAndOwnInstancesStayLocal) {
    eng::Scene scene;
    auto shared = Material::Toon(eng::Rgba::White(), "matWall");
    auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box({1, 1, 1}));
    GameObject& tpl = scene.CreateTemplate("tag");
    tpl.AddComponent<MeshRenderer>(mesh, shared);
    auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>(mesh, shared);
    GameObject& copy = scene.Instantiate(tpl);
    auto& b = *copy.GetComponent<MeshRenderer>();

    shared->SetColor("_SColor", eng::Rgba::Hex(0x112233));
    EXPECT_EQ(a.sharedMaterial()->GetColor("_SColor"), eng::Rgba::Hex(0x112233));
    EXPECT_EQ(b.sharedMaterial().get(), shared.get());

    // Its own copy: made once, kept, and independent of the shared one from then on.
    const eng::MaterialPtr own = b.material();
    EXPECT_NE(own.get(), shared.get());
    EXPECT_EQ(b.material().get(), own.get());
    EXPECT_EQ(b.sharedMaterial().get(), own.get());
    own->SetColor(eng::Rgba::Red());
    shared->SetColor(eng::Rgba::Hex(0x00ff00));
    EXPECT_EQ(own->color(), eng::Rgba::Red());
    EXPECT_EQ(own->GetColor("_SColor"), eng::Rgba::Hex(0x112233));
    EXPECT_EQ(a.sharedMaterial()->color(), eng::Rgba::Hex(0x00ff00));
}

TEST(Materials, NamedPropertiesWithDefaultsAndTiling) {
    Material m;  // toon
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_HColor"));
    EXPECT_TRUE(m.HasProperty("_SColor"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTextureScale(), eng::Vec2(1, 1));
    auto tex = eng::Texture::Checker(8, 2, eng::Rgba::White(), eng::Rgba::Black());
    m.SetTexture("_MainTex", tex);
    m.SetTextureScale("_MainTex", {4, 2});
    EXPECT_EQ(m.GetTexture("_MainTex"), tex);
    EXPECT_EQ(m.GetTextureScale("_MainTex"), eng::Vec2(4, 2));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    EXPECT_EQ(m.GetColor("_Glow"), eng::Rgba::White());
    m.SetFloat("_Glow", 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 2.0f);
    EXPECT_FALSE(m.transparent());
    EXPECT_TRUE(Material::Transparent(eng::Rgba::White())->transparent());
}

}  // namespace
