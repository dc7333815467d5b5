/*
 * Lays a string out into glyph boxes around an anchor point and submits one stretched quad per
 * box. The setters only store a value and raise dirty_; whichever of frame preparation, a bounds
 * read or the draw pass comes first then runs Rebuild(), which refills glyphs_ and localBounds_
 * together. Materials follow the font, because the glyph rectangles only make sense on that font's
 * atlas.
 */
#include "engine/render/TextMesh.h"

#include <map>

#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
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

TextMesh::TextMesh() : font_(Font::Default()) { SetSharedMaterial(DefaultMaterial(font_)); }

TextMesh::TextMesh(std::string text) : TextMesh() { text_ = std::move(text); }

TextMesh::TextMesh(const TextMesh& o)
    : Renderer(o), text_(o.text_), font_(o.font_), characterSize_(o.characterSize_), fontSize_(o.fontSize_),
      anchor_(o.anchor_), alignment_(o.alignment_), lineSpacing_(o.lineSpacing_) {}

void TextMesh::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

// The old font_ is needed to tell whether the text is still on the default material, so it is
// replaced last. A material of the text's own is kept and only gets the new atlas, so its other
// settings survive.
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
    glyphs_.clear();
    localBounds_ = Bounds{};
    if (!font_ || text_.empty()) return;
    TextLayoutOptions o;
    o.size = LineHeight();
    o.alignment = alignment_;
    o.lineSpacing = lineSpacing_;
    const TextLayout layout = font_->Layout(text_, o);
    // Move the block so that the anchor point sits on the object's origin.
    const int a = static_cast<int>(anchor_);
    const float fx = static_cast<float>(a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
    const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    // MiddleRight is 5, so fx = 1 and fy = 0.5. A layout from (0, -2) to (4, 0) is then shifted by
    // (-4, 1) and spans (-4, -1) to (0, 1), with the origin halfway up its right edge.
    const Vec2 shift(-(layout.min.x + fx * layout.size().x), -(layout.min.y + fy * layout.size().y));
    for (const GlyphQuad& q : layout.quads)
        glyphs_.push_back({q.min + shift, q.max + shift, Vec4(q.uvMax - q.uvMin, q.uvMin)});
    if (!glyphs_.empty()) {
        localBounds_.Encapsulate(Vec3(layout.min + shift, 0.0f));
        localBounds_.Encapsulate(Vec3(layout.max + shift, 0.0f));
    }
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
    if (dirty_) Rebuild();
    const Mat4& model = drawnMatrix();
    const Mesh& quad = *shapes::UnitQuad();
    for (const Glyph& g : glyphs_) {
        Mat4 m = model;
        // Scale applies first, then the translation, then the model matrix: quad corner (0, 0)
        // lands on g.min and (1, 1) on g.max.
        m = glm::translate(m, Vec3(g.min, 0.0f));
        m = glm::scale(m, Vec3(g.max - g.min, 1.0f));
        list.Add(*this, quad, m, tint_, g.uvRect);
    }
}

}  // namespace eng
