/*
 * Turns the interface's draw list into one mesh and one material per batch and sends them to the
 * backend as a single view. Meshes are matched to batches by position in the list and materials by
 * texture, and both carry over between frames. Draw fills list_ first, because Holds and Build
 * read the batch's vertices and indices from it.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace eng {

UiRenderer::UiRenderer(Scene& scene) : scene_(scene) {}
UiRenderer::~UiRenderer() = default;

// Looks among this frame's materials, then last frame's, and creates one only if both miss. A null
// texture is a key of its own and draws with the white texture. The material is held by pointer,
// so the returned reference survives the later swap of the maps.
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

bool UiRenderer::Holds(const Mesh& mesh, const UiBatch& b) const {
    const MeshData& d = mesh.data();
    // Equal sizes also keep the loops below inside the mesh's arrays.
    if (d.vertices.size() != b.vertexCount || d.indices.size() != b.indexCount) return false;
    const auto& vertices = list_.vertices();
    const auto& indices = list_.indices();
    for (std::uint32_t k = 0; k < b.vertexCount; ++k) {
        const UiVertex& v = vertices[b.firstVertex + k];
        const Vertex& held = d.vertices[k];
        // Depth is not compared because Build always writes 0.
        if (held.position.x != v.position.x || held.position.y != v.position.y || held.uv != v.uv ||
            !(held.color == v.color))
            return false;
    }
    for (std::uint32_t k = 0; k < b.indexCount; ++k)
        if (d.indices[k] != indices[b.firstIndex + k] - b.firstVertex) return false;
    return true;
}

MeshData UiRenderer::Build(const UiBatch& b) const {
    const auto& vertices = list_.vertices();
    const auto& indices = list_.indices();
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
    // Indices in the list count from its start, those of a mesh from its own first vertex: with
    // firstVertex 8, 8, 9, 10 become 0, 1, 2.
    for (std::uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
        data.indices.push_back(indices[k] - b.firstVertex);
    return data;
}

void UiRenderer::PrepareDraw() {
    auto* ui = scene_.FindSystem<UiSystem>();
    if (!ui) return;
    // A local list, so that list_ and the state kept for Draw are left alone.
    UiDrawList list;
    ui->BuildDrawList(list);
    for (const UiBatch& b : list.batches())
        if (b.texture) b.texture->Prepare();
}

void UiRenderer::Draw(float /*blend*/) {
    // Reset before the early returns, so a frame that draws nothing reports 0.
    lastDrawCalls_ = 0;
    auto* render = scene_.FindSystem<RenderSystem>();
    auto* ui = scene_.FindSystem<UiSystem>();
    if (!render || !ui || render->backend().isNull()) return;
    ui->BuildDrawList(list_);

    // Materials live while their texture is drawn; the ones not used this frame are let go (and
    // with them their hold on the texture).
    usedMaterials_.clear();
    batches_.clear();
    // One identity, white instance serves every batch, as positions are already in pixels and
    // colours are in the vertices.
    instances_.assign(1, InstanceData::Make(Mat4(1.0f), Rgba::White()));
    for (std::size_t i = 0; i < list_.batches().size(); ++i) {
        const UiBatch& b = list_.batches()[i];
        // Grows to the largest number of batches seen; spare meshes stay for later frames. A batch
        // inserted early shifts those after it onto other meshes, which are then refilled if they
        // differ.
        if (meshes_.size() <= i) {
            meshes_.push_back(std::make_unique<Mesh>());
            meshes_.back()->SetDynamic(true);
            meshes_.back()->SetName("interface");
        }
        // A batch unchanged since the last frame (most of the interface, most frames) keeps its
        // mesh and with it the GPU copy: nothing is uploaded again.
        if (!Holds(*meshes_[i], b)) meshes_[i]->SetData(Build(b));
        DrawBatch d;
        d.mesh = meshes_[i].get();
        d.material = &MaterialFor(b.texture);
        d.firstInstance = 0;
        d.instanceCount = 1;
        batches_.push_back(d);
    }
    // Done before the empty check, so materials are also let go once the interface has nothing to
    // draw.
    materials_.swap(usedMaterials_);
    if (batches_.empty()) return;

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    ViewSetup view;
    view.projection = glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f);
    view.viewProjection = view.projection;
    view.viewport = {0, 0, Screen::width(), Screen::height()};
    // Keeps the picture already drawn underneath.
    view.clearColor = false;
    view.clearDepth = true;
    view.overlay = true;
    render->backend().DrawView(view, instances_, batches_);
    lastDrawCalls_ = static_cast<int>(batches_.size());
}

}  // namespace eng
