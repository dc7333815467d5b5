/*
 * Draws a tree of mesh renderers into a square picture with a small software rasteriser, in two
 * stages. RenderModelIcon walks the tree at once and copies its draws into a Model that the
 * deferred texture's callback keeps. When that callback runs, Draw turns the Model into view-space
 * triangles, scales them to fit, fills them against a depth buffer and averages the samples down
 * to pixels. The triangles point into the Model's looks, so the Model must outlive them and stay
 * unchanged meanwhile. Silhouette chains a second deferred texture onto a picture and reads that
 * picture's pixels only when it is painted itself.
 */
#include "content/ModelIcon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace content {

namespace {

using eng::Rgba;
using eng::Vec2;
using eng::Vec3;

struct Corner {
    // Framing rescales x and y only; z stays in world units and grows along the looking direction,
    // so the smaller z is the nearer one.
    Vec3 view;  // x right, y up (pixels of the supersampled picture once framed), z depth
    // World space, like the light it is compared with, and not of unit length: Shade normalises it
    // after interpolation.
    Vec3 normal;
    Vec2 uv;
};

// What a material gives every pixel it draws, read once per material when the icon is made.
struct Look {
    eng::TexturePtr texture;  // null: white
    Vec2 scale{1.0f}, offset{0.0f};
    Rgba shadow, highlight;
    // Kept when the material lacks the property; a threshold of 0.5 makes the shift in Shade zero.
    float threshold = 0.5f, bands = 3.0f;
    bool lit = false;
    bool cutout = false;  // transparent: drawn where alpha >= 0.5
};

struct Tri {
    Corner c[3];
    Rgba flat;  // vertex colour of the provoking (last) vertex x _Color x tint
    // Points into Model::looks, which Snapshot has finished filling before Triangles runs, so no
    // growth of the vector can move it.
    const Look* look;
};

struct Basis {
    Vec3 right, up, forward;
    // Rotation only: no camera position is subtracted, because Draw centres the result on its own
    // bounds.
    Vec3 ToView(const Vec3& p) const { return {glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward)}; }
};

Rgba Mul(const Rgba& a, const Rgba& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Look LookOf(const eng::Material& m) {
    Look l;
    const eng::TexturePtr tex = m.mainTexture();
    // An empty texture counts as none, since Sample would otherwise clamp to texel -1.
    if (tex && tex->width() > 0 && tex->height() > 0) l.texture = tex;
    l.scale = m.mainTextureScale();
    l.offset = m.GetTextureOffset("_MainTex");
    l.lit = m.shader()->name == "Toon";
    l.cutout = m.transparent();
    if (l.lit) {
        l.shadow = m.GetColor("_SColor");
        l.highlight = m.GetColor("_HColor");
        if (m.HasProperty("_RampThreshold")) l.threshold = m.GetFloat("_RampThreshold");
        // Shade divides by bands - 1, so fewer than two bands must not get through.
        if (m.HasProperty("_RampBands")) l.bands = std::max(m.GetFloat("_RampBands"), 2.0f);
    }
    return l;
}

// What a tree draws, taken when the icon is made and drawn when it is first used: the tree (and its
// materials, which the game recolours and retextures) may have changed or be gone by then. Meshes
// are kept by pointer: meshes of templates are never edited in place.
struct Model {
    struct Draw {
        std::size_t look;  // into looks
        // Kept per draw and not in Look, because the tint belongs to the renderer: two renderers
        // can share a material's Look and still differ in colour.
        Rgba colour;       // _Color x the renderer's tint
    };
    struct Part {
        eng::MeshPtr mesh;
        eng::Mat4 localToWorld;
        std::vector<Draw> draws;  // one per material, in the renderer's order
    };
    std::vector<Look> looks;
    std::vector<Part> parts;  // in the tree's order
};

// Handles an object's own renderers, then its children, depth first. `known` runs parallel to
// out.looks: entry i of one belongs to entry i of the other, so both must grow together.
void Snapshot(const eng::GameObject& g, Model& out, std::vector<const eng::Material*>& known) {
    if (!g.activeSelf()) return;
    for (const eng::MeshRenderer* r : g.GetComponents<eng::MeshRenderer>()) {
        if (!r->enabled() || !r->mesh()) continue;
        Model::Part part{r->mesh(), g.transform().localToWorldMatrix(), {}};
        for (const eng::MaterialPtr& mat : r->sharedMaterials()) {
            if (!mat) continue;
            const auto it = std::find(known.begin(), known.end(), mat.get());
            // For a new material this equals known.size(), the very slot the two push_backs below
            // fill: with two materials known, the third gets index 2.
            const std::size_t look = static_cast<std::size_t>(it - known.begin());
            if (it == known.end()) {
                known.push_back(mat.get());
                out.looks.push_back(LookOf(*mat));
            }
            part.draws.push_back({look, Mul(mat->color(), r->tint())});
        }
        out.parts.push_back(std::move(part));
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) Snapshot(g.child(i), out, known);
}

std::vector<Tri> Triangles(const Model& model, const Basis& basis) {
    std::vector<Tri> out;
    for (const Model::Part& part : model.parts) {
        const eng::Mat4& m = part.localToWorld;
        // The inverse transpose keeps normals perpendicular to their surface under non-uniform
        // scale, where the plain matrix would tilt them.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const eng::MeshData& d = part.mesh->data();
        // Every material draws the whole mesh again. The repeats have equal depth and fail the
        // strict depth test in Draw, so the first material wins except where its cutout leaves a
        // hole.
        for (const Model::Draw& draw : part.draws) {
            for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                Tri t;
                t.look = &model.looks[draw.look];
                for (int k = 0; k < 3; ++k) {
                    const eng::Vertex& v = d.vertices[d.indices[i + static_cast<std::size_t>(k)]];
                    t.c[k].view = basis.ToView(Vec3(m * eng::Vec4(v.position, 1.0f)));
                    t.c[k].normal = nm * v.normal;
                    t.c[k].uv = v.uv;
                }
                t.flat = Mul(d.vertices[d.indices[i + 2]].color.ToRgba(), draw.colour);
                out.push_back(t);
            }
        }
    }
    return out;
}

Rgba Sample(const Look& l, Vec2 uv) {
    const eng::Texture* tex = l.texture.get();
    if (!tex) return Rgba::White();
    uv = uv * l.scale + l.offset;
    // Subtracting the floor repeats the texture, also for negative coordinates: 1.25 gives 0.25
    // and -0.25 gives 0.75.
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    // A tiny negative coordinate can round up to exactly 1.0 above, which would land one texel
    // past the edge without the min.
    const int x = std::min(tex->width() - 1, static_cast<int>(u * static_cast<float>(tex->width())));
    const int y = std::min(tex->height() - 1, static_cast<int>(v * static_cast<float>(tex->height())));
    return tex->Pixel(x, y);
}

Rgba Shade(const Tri& t, const Vec3& normal, Vec2 uv, const IconView& view, const Vec3& light) {
    const Look& l = *t.look;
    Rgba albedo = Mul(Sample(l, uv), t.flat);
    if (!l.lit) return albedo;
    // Interpolated normals can cancel out to zero, which cannot be normalised; such a point is lit
    // as if it faced up.
    const Vec3 n = glm::length(normal) > 0.0f ? glm::normalize(normal) : Vec3(0, 1, 0);
    const float ndl = std::max(glm::dot(n, light), 0.0f) + (0.5f - l.threshold);
    // With threshold 0.5 and 3 bands, ndl 0.2 gives floor(0.6) / 2 = 0, 0.5 gives 1 / 2 = 0.5 and
    // 0.7 gives 2 / 2 = 1; a full 1.0 gives 1.5 and is clamped.
    const float ramp = eng::Clamp01(std::floor(ndl * l.bands) / (l.bands - 1.0f));
    const Rgba tone = eng::Lerp(l.shadow, l.highlight, ramp);
    return {albedo.r * (tone.r + view.ambient.r), albedo.g * (tone.g + view.ambient.g),
            albedo.b * (tone.b + view.ambient.b), albedo.a};
}

// Twice the signed area of the triangle a, b, (x, y); the sign tells the side of the line. For a =
// (0, 0), b = (4, 0) and the point (1, 2) it is 8.
float Edge(const Vec3& a, const Vec3& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// The picture of `model`, size x size pixels (RGBA8, bottom row first).
std::vector<std::uint8_t> Draw(const Model& model, const IconView& view) {
    const int size = std::max(view.size, 1);
    const int ss = std::max(view.supersample, 1);
    const int n = size * ss;

    Basis basis;
    basis.forward = glm::normalize(view.direction);
    // `up` must not be parallel to the direction, or this cross product is zero and has no
    // direction to normalise. The third axis needs no normalising, being the product of two
    // perpendicular unit vectors.
    basis.right = glm::normalize(glm::cross(view.up, basis.forward));
    basis.up = glm::cross(basis.forward, basis.right);
    const Vec3 light = glm::normalize(view.light);

    std::vector<Tri> tris = Triangles(model, basis);

    std::vector<float> colour(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, 0.0f);
    if (!tris.empty()) {
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Tri& t : tris)
            for (const Corner& c : t.c) {
                lo = glm::min(lo, Vec2(c.view));
                hi = glm::max(hi, Vec2(c.view));
            }
        // The larger side sets one scale for both axes, so proportions hold. The 1e-6 keeps the
        // division below finite when all corners project onto one point. With n = 256, margin 0.08
        // and extent 2 the scale is 256 x 0.84 / 2 = 107.52.
        const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
        const float scale = static_cast<float>(n) * (1.0f - 2.0f * view.margin) / extent;
        const Vec2 centre = (lo + hi) * 0.5f;
        for (Tri& t : tris)
            for (Corner& c : t.c) {
                c.view.x = (c.view.x - centre.x) * scale + static_cast<float>(n) * 0.5f;
                c.view.y = (c.view.y - centre.y) * scale + static_cast<float>(n) * 0.5f;
            }

        std::vector<float> depth(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 1e30f);
        for (const Tri& t : tris) {
            const Vec3 &a = t.c[0].view, &b = t.c[1].view, &c = t.c[2].view;
            const float area = Edge(a, b, c.x, c.y);
            // A triangle seen edge-on covers nothing, and its area is the divisor of the weights.
            if (std::fabs(area) < 1e-9f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // Each weight comes from the edge opposite its corner. Dividing by the signed
                    // area makes inside weights positive for either winding, so back faces are
                    // drawn too.
                    const float w0 = Edge(b, c, px, py) / area, w1 = Edge(c, a, px, py) / area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                    const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x);
                    if (z >= depth[i]) continue;
                    const Vec3 normal = w0 * t.c[0].normal + w1 * t.c[1].normal + w2 * t.c[2].normal;
                    const Vec2 uv = w0 * t.c[0].uv + w1 * t.c[1].uv + w2 * t.c[2].uv;
                    const Rgba p = Shade(t, normal, uv, view, light);
                    // Must come before the depth write: a cut-out sample that stored its depth
                    // would hide what lies behind the hole.
                    if (t.look->cutout && p.a < 0.5f) continue;
                    depth[i] = z;
                    colour[i * 4 + 0] = eng::Clamp01(p.r);
                    colour[i * 4 + 1] = eng::Clamp01(p.g);
                    colour[i * 4 + 2] = eng::Clamp01(p.b);
                    colour[i * 4 + 3] = 1.0f;
                }
        }
    }

    // Down to the picture's size: colours averaged over the covered samples, alpha the coverage.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    const std::size_t i =
                        (static_cast<std::size_t>(y * ss + sy) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x * ss + sx)) * 4;
                    r += colour[i];
                    g += colour[i + 1];
                    b += colour[i + 2];
                    cover += colour[i + 3];
                }
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            // An uncovered pixel stays clear black, and the divisions by cover below never see
            // zero.
            if (cover <= 0.0f) continue;
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(eng::Clamp01(v) * 255.0f)); };
            // Dividing by the covered samples keeps the clear background from darkening edges.
            // With 2 x 2 samples and one of them pure red, red is 1 / 1 = 255 and alpha 1 / 4 =
            // 64.
            px[o] = byte(r / cover);
            px[o + 1] = byte(g / cover);
            px[o + 2] = byte(b / cover);
            px[o + 3] = byte(cover / static_cast<float>(ss * ss));
        }
    return px;
}

}  // namespace

eng::TexturePtr RenderModelIcon(const eng::GameObject& root, const IconView& view) {
    auto model = std::make_shared<Model>();
    // Used only to compare addresses during the walk, while the tree still holds its materials.
    std::vector<const eng::Material*> known;
    Snapshot(root, *model, known);
    // The same clamp as in Draw, so the announced size matches the number of bytes painted later.
    const int size = std::max(view.size, 1);
    auto tex = eng::Texture::Deferred(size, size, [model, view] { return Draw(*model, view); }, root.name() + "Icon");
    tex->SetWrap(eng::TextureWrap::Clamp);
    tex->SetFilter(eng::TextureFilter::Linear);
    return tex;
}

eng::TexturePtr Silhouette(const eng::TexturePtr& picture, const Rgba& colour) {
    auto tex = eng::Texture::Deferred(picture->width(), picture->height(), [picture, colour] {
        // A copy, so the picture itself keeps its colours.
        std::vector<std::uint8_t> px = picture->pixels();
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(eng::Clamp01(v) * 255.0f)); };
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            px[i] = byte(colour.r);
            px[i + 1] = byte(colour.g);
            px[i + 2] = byte(colour.b);
            // The colour's own alpha scales the shape's: 200 at alpha 0.5 becomes 100, and an
            // opaque colour leaves it as it was.
            px[i + 3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(px[i + 3]) * eng::Clamp01(colour.a)));
        }
        return px;
    }, picture->name() + "Silhouette");
    tex->SetWrap(eng::TextureWrap::Clamp);
    tex->SetFilter(eng::TextureFilter::Linear);
    return tex;
}

eng::SpritePtr PictureSprite(const eng::TexturePtr& picture) {
    // The width serves as pixels per unit, so a picture of any width comes out one unit wide.
    return eng::Sprite::Create(picture, static_cast<float>(std::max(picture->width(), 1)));
}

}  // namespace content
