// A camera drawn over the interface, into the rectangle of an element: the 3D picture of a pop-up.
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/ui/RectViewport.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

// Draws nothing, keeps the views in the order they came.
struct ViewRecorder final : RenderBackend {
    const char* name() const override { return "views"; }
    void DrawView(const ViewSetup& v, const std::vector<InstanceData>& instances,
                  const std::vector<DrawBatch>& batches) override {
        RenderBackend::DrawView(v, instances, batches);
        views.push_back({v, 0});
        for (const DrawBatch& b : batches) views.back().instances += static_cast<int>(b.instanceCount);
    }
    struct View {
        ViewSetup setup;
        int instances;
    };
    std::vector<View> views;
};

class OverInterfaceTest : public UiFixture {};

TEST_F(OverInterfaceTest, DrawnAfterTheInterfaceIntoItsElementAndNeverTheMainCamera) {
    auto backend = std::make_unique<ViewRecorder>();
    ViewRecorder& views = *backend;
    scene.System<RenderSystem>().SetBackend(std::move(backend));
    const MeshPtr box = std::make_shared<Mesh>(shapes::Box({1, 1, 1}));

    // The over-interface camera is enabled first: it still is not the main camera.
    GameObject& overGo = scene.CreateObject("over");
    auto& over = overGo.AddComponent<Camera>();
    over.SetDrawsOverInterface(true);
    over.SetClearFlags(CameraClearFlags::Depth);
    over.SetCullingMask(1u << 5);
    GameObject& mainGo = scene.CreateObject("main");
    auto& main = mainGo.AddComponent<Camera>();
    main.SetCullingMask(~(1u << 5));
    EXPECT_EQ(Camera::main(), &main);

    GameObject& shop = scene.CreateObject("shop");
    shop.transform().SetPosition({0, 0, 6});
    shop.AddComponent<MeshRenderer>(box, Material::Toon(Rgba::White()));
    GameObject& reward = scene.CreateObject("reward");
    reward.SetLayer(5);
    reward.transform().SetPosition({0, 0, 3});
    reward.AddComponent<MeshRenderer>(box, Material::Toon(Rgba::White()));

    GameObject& canvas = MakeCanvas("popUp");
    ImageBox(canvas, "card", {270.0f, 800.0f}, {400.0f, 120.0f});
    GameObject& stage = Box(canvas, "stage", {270.0f, 400.0f}, {500.0f, 300.0f});
    overGo.AddComponent<RectViewport>().target = stage.GetComponent<RectTransform>();

    scene.Frame();
    ASSERT_EQ(views.views.size(), 3u);
    EXPECT_FALSE(views.views[0].setup.overlay) << "the scene first";
    EXPECT_EQ(views.views[0].instances, 1) << "the main camera leaves the reward out";
    EXPECT_TRUE(views.views[1].setup.overlay) << "then the interface";
    const ViewSetup& last = views.views[2].setup;
    EXPECT_TRUE(last.overlay) << "then the camera over it, at full resolution";
    EXPECT_EQ(views.views[2].instances, 1);
    EXPECT_FALSE(last.clearColor);
    EXPECT_TRUE(last.clearDepth);
    EXPECT_EQ(last.viewport, (PixelRect{20, 250, 500, 300}));

    // A screen too low for the element: the view is cut at its top edge. A camera no longer over the interface joins the scene.
    Screen::SetSize(960, 540);
    views.views.clear();
    scene.Frame();
    ASSERT_EQ(views.views.size(), 3u);
    EXPECT_EQ(views.views[2].setup.viewport, (PixelRect{20, 250, 500, 290})) << "kept on the screen";
    over.SetDrawsOverInterface(false);
    views.views.clear();
    scene.Frame();
    ASSERT_EQ(views.views.size(), 3u);
    EXPECT_FALSE(views.views[0].setup.overlay);
    EXPECT_FALSE(views.views[1].setup.overlay);
    EXPECT_TRUE(views.views[2].setup.overlay) << "the interface last";
}

}  // namespace
}  // namespace uitest
