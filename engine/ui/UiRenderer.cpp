#include "engine/ui/UiRenderer.h"

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace eng {

UiRenderer::UiRenderer(Scene& scene) : scene_(scene) {}
UiRenderer::~UiRenderer() = default;

const Material& UiRenderer::MaterialFor(const TexturePtr& texture) {
    const Texture* key = texture.get();
    if (auto used = usedMaterials_.find(key); used != usedMaterials_.end()) return *used->second;
    MaterialPtr m;
    if (auto old = materials_.find(key); old != materials_.end()) {
        m = old->second;
    } else {
        m = Material::Transparent(Rgba::White(), "interface");
        m->SetMainTexture(texture ? texture : Texture::White());
    }
    return *usedMaterials_.emplace(key, std::move(m)).first->second;
}

void UiRenderer::Draw(float /*blend*/) {
    lastDrawCalls_ = 0;
    auto* render = scene_.FindSystem<RenderSystem>();
    auto* ui = scene_.FindSystem<UiSystem>();
    if (!render || !ui || render->backend().isNull()) return;
    ui->BuildDrawList(list_);

    // Materials live while their texture is drawn; the ones not used this frame are let go (and
    // with them their hold on the texture).
    usedMaterials_.clear();
    batches_.clear();
    instances_.assign(1, InstanceData::Make(Mat4(1.0f), Rgba::White()));
    const auto& vertices = list_.vertices();
    const auto& indices = list_.indices();
    for (std::size_t i = 0; i < list_.batches().size(); ++i) {
        const UiBatch& b = list_.batches()[i];
        if (meshes_.size() <= i) {
            meshes_.push_back(std::make_unique<Mesh>());
            meshes_.back()->SetDynamic(true);
            meshes_.back()->SetName("interface");
        }
        MeshData data;
        data.vertices.reserve(b.vertexCount);
        for (std::uint32_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; ++v) {
            Vertex out;
            out.position = {vertices[v].position, 0.0f};
            out.normal = {0.0f, 0.0f, -1.0f};
            out.uv = vertices[v].uv;
            out.color = vertices[v].color;
            data.vertices.push_back(out);
        }
        data.indices.reserve(b.indexCount);
        for (std::uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
            data.indices.push_back(indices[k] - b.firstVertex);
        meshes_[i]->SetData(std::move(data));
        DrawBatch d;
        d.mesh = meshes_[i].get();
        d.material = &MaterialFor(b.texture);
        d.firstInstance = 0;
        d.instanceCount = 1;
        batches_.push_back(d);
    }
    materials_.swap(usedMaterials_);
    if (batches_.empty()) return;

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    ViewSetup view;
    view.projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    view.viewProjection = view.projection;
    view.viewport = {0, 0, Screen::width(), Screen::height()};
    view.clearColor = false;
    view.clearDepth = true;
    view.overlay = true;
    render->backend().DrawView(view, instances_, batches_);
    lastDrawCalls_ = static_cast<int>(batches_.size());
}

}  // namespace eng
