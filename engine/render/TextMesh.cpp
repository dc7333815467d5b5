#include "engine/render/TextMesh.h"

#include <map>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace eng {

MaterialPtr TextMesh::DefaultMaterial(const FontPtr& font) {
    // One per font, kept for the run (fonts live as long).
    static std::map<const Font*, MaterialPtr> cache;
    if (!font) return nullptr;
    MaterialPtr& m = cache[font.get()];
    if (!m) {
        m = Material::Transparent(Rgba::White(), "text");
        m->SetMainTexture(font->atlas());
    }
    return m;
}

TextMesh::TextMesh() : font_(Font::Default()), mesh_(std::make_shared<Mesh>()) {
    mesh_->SetDynamic(true);
    SetSharedMaterial(DefaultMaterial(font_));
}

TextMesh::TextMesh(std::string text) : TextMesh() { text_ = std::move(text); }

TextMesh::TextMesh(const TextMesh& o)
    : Renderer(o), text_(o.text_), font_(o.font_), characterSize_(o.characterSize_), fontSize_(o.fontSize_),
      anchor_(o.anchor_), alignment_(o.alignment_), lineSpacing_(o.lineSpacing_), mesh_(std::make_shared<Mesh>()) {
    mesh_->SetDynamic(true);
}

void TextMesh::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

void TextMesh::SetFont(FontPtr f) {
    if (f == font_) return;
    if (!hasOwnMaterial() && sharedMaterial() == DefaultMaterial(font_)) SetSharedMaterial(DefaultMaterial(f));
    else if (hasOwnMaterial() && f) material()->SetMainTexture(f->atlas());
    font_ = std::move(f);
    dirty_ = true;
}

void TextMesh::SetCharacterSize(float s) {
    characterSize_ = s;
    dirty_ = true;
}
void TextMesh::SetFontSize(int s) {
    fontSize_ = s;
    dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor a) {
    anchor_ = a;
    dirty_ = true;
}
void TextMesh::SetAlignment(TextAlignment a) {
    alignment_ = a;
    dirty_ = true;
}
void TextMesh::SetLineSpacing(float s) {
    lineSpacing_ = s;
    dirty_ = true;
}

void TextMesh::Rebuild() const {
    dirty_ = false;
    MeshData d;
    localBounds_ = Bounds{};
    if (font_ && !text_.empty()) {
        TextLayoutOptions o;
        o.size = LineHeight();
        o.alignment = alignment_;
        o.lineSpacing = lineSpacing_;
        const TextLayout layout = font_->Layout(text_, o);
        // Move the block so that the anchor point sits on the object's origin.
        const int a = static_cast<int>(anchor_);
        const float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
        const float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
        const Vec2 shift(-(layout.min.x + fx * layout.size().x), -(layout.min.y + fy * layout.size().y));
        for (const GlyphQuad& q : layout.quads) {
            const auto base = static_cast<std::uint32_t>(d.vertices.size());
            const Vec2 p0 = q.min + shift, p1 = q.max + shift;
            const Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
            const Vec2 uvs[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
            for (int k = 0; k < 4; ++k) {
                Vertex v;
                v.position = {corners[k].x, corners[k].y, 0.0f};
                v.normal = {0.0f, 0.0f, -1.0f};
                v.uv = uvs[k];
                d.vertices.push_back(v);
            }
            // Facing -z: clockwise seen from -z in these right-handed coordinates is 0, 2, 1.
            d.indices.insert(d.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        if (!layout.quads.empty()) {
            localBounds_.Encapsulate(Vec3(layout.min + shift, 0.0f));
            localBounds_.Encapsulate(Vec3(layout.max + shift, 0.0f));
        }
    }
    mesh_->SetData(std::move(d));
}

const Bounds& TextMesh::localBounds() const {
    if (dirty_) Rebuild();
    return localBounds_;
}

Bounds TextMesh::worldBounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

void TextMesh::PrepareFrame() {
    if (dirty_) Rebuild();
}

void TextMesh::CollectDraws(const CameraView& /*view*/, DrawList& list) {
    if (!mesh_->data().indices.empty()) list.Add(*this, *mesh_, transform().localToWorldMatrix(), tint_);
}

}  // namespace eng
