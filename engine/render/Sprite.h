#pragma once
// Sprite: a picture cut from a texture (the whole texture, or a rectangle of it), with a size in
// world units and a pivot. Sprites are shared (shared_ptr); the interface's images and the world's
// sprite renderers use the same ones.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

class Sprite {
public:
    // The rectangle `pixelRect` (x, y from the bottom-left, width, height; all zero: the whole
    // texture) of `texture`; `pixelsPerUnit` texture pixels make one world unit; the pivot is a
    // fraction of the rectangle (0.5, 0.5: the centre).
    static std::shared_ptr<Sprite> Create(TexturePtr texture, float pixelsPerUnit = 100.0f,
                                          Vec2 pivot = {0.5f, 0.5f}, Vec4 pixelRect = {0, 0, 0, 0});

    const TexturePtr& texture() const { return texture_; }
    Vec2 uvMin() const { return uvMin_; }
    Vec2 uvMax() const { return uvMax_; }
    // World size and pivot.
    Vec2 size() const { return size_; }
    Vec2 pivot() const { return pivot_; }
    // A quad of size() around the pivot in the xy plane, facing -z; made once.
    const MeshPtr& mesh() const;

private:
    Sprite() = default;
    TexturePtr texture_;
    Vec2 uvMin_{0.0f}, uvMax_{1.0f};
    Vec2 size_{1.0f};
    Vec2 pivot_{0.5f};
    mutable MeshPtr mesh_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
