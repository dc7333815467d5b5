/*
 * Create fixes a sprite's texture, texture coordinates, size and pivot, and mesh() builds its quad
 * from them on first use; no setter exists, so the kept quad stays valid.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, float ppu, Vec2 pivot, Vec4 r) {
    std::shared_ptr<Sprite> s(new Sprite());
    if (!texture) texture = Texture::White();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    if (r.z <= 0.0f || r.w <= 0.0f) r = {0.0f, 0.0f, tw, th};
    s->texture_ = std::move(texture);
    // For a 256 x 128 texture, the rectangle (64, 32, 128, 64) gives 0.25..0.75 both ways.
    s->uvMin_ = {r.x / tw, r.y / th};
    s->uvMax_ = {(r.x + r.z) / tw, (r.y + r.w) / th};
    ppu = std::max(ppu, 1e-3f);
    s->size_ = {r.z / ppu, r.w / ppu};
    s->pivot_ = pivot;
    return s;
}

const MeshPtr& Sprite::mesh() const {
    if (!mesh_) {
        const Vec2 lo = -pivot_ * size_, hi = (Vec2(1.0f) - pivot_) * size_;
        MeshData d;
        const Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        const Vec2 uvs[4] = {{uvMin_.x, uvMin_.y}, {uvMax_.x, uvMin_.y}, {uvMax_.x, uvMax_.y}, {uvMin_.x, uvMax_.y}};
        for (int k = 0; k < 4; ++k) {
            Vertex v;
            v.position = {corners[k].x, corners[k].y, 0.0f};
            v.normal = {0.0f, 0.0f, -1.0f};
            v.uv = uvs[k];
            d.vertices.push_back(v);
        }
        // Wound to face -z like the normals; OrientTriangles is not run here, so the order itself
        // must be right.
        d.indices = {0, 2, 1, 0, 3, 2};
        mesh_ = std::make_shared<Mesh>(std::move(d), "sprite");
    }
    return mesh_;
}

}  // namespace eng
