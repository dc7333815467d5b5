#include "engine/render/SpriteRenderer.h"

#include <map>

#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Transform.h"

namespace eng {

MaterialPtr SpriteRenderer::DefaultMaterial(const TexturePtr& texture) {
    // One per texture; entries of textures that are gone expire with them.
    static std::map<const Texture*, std::pair<std::weak_ptr<Texture>, MaterialPtr>> cache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.first.expired())
            it = cache.erase(it);
        else
            ++it;
    }
    auto& entry = cache[texture.get()];
    if (!entry.second) {
        entry.first = texture;
        entry.second = Material::Transparent(Rgba::White(), "sprite");
        entry.second->SetMainTexture(texture);
    }
    return entry.second;
}

SpriteRenderer::SpriteRenderer(SpritePtr sprite) { SetSprite(std::move(sprite)); }

void SpriteRenderer::SetSprite(SpritePtr s) {
    sprite_ = std::move(s);
    if (!sprite_) return;
    if (hasOwnMaterial())
        material()->SetMainTexture(sprite_->texture());
    else
        SetSharedMaterial(DefaultMaterial(sprite_->texture()));
}

Mat4 SpriteRenderer::Model(const Mat4& pose) const {
    Mat4 m = pose;
    if (flipX_ || flipY_) m = m * glm::scale(Mat4(1.0f), Vec3(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f, 1.0f));
    return m;
}

Bounds SpriteRenderer::worldBounds() const {
    if (!sprite_) return {};
    return sprite_->mesh()->bounds().Transformed(Model(transform().localToWorldMatrix()));
}

void SpriteRenderer::CollectDraws(const CameraView& /*view*/, DrawList& list) {
    if (!sprite_) return;
    // The shared unit quad, sized and placed around the pivot, showing the sprite's part of the
    // texture: every sprite of one texture batches, whatever its rectangle.
    const Vec2 size = sprite_->size();
    Mat4 m = glm::translate(Model(drawnMatrix()), Vec3(-sprite_->pivot() * size, 0.0f));
    m = glm::scale(m, Vec3(size, 1.0f));
    list.Add(*this, *shapes::UnitQuad(), m, tint_, Vec4(sprite_->uvMax() - sprite_->uvMin(), sprite_->uvMin()));
}

}  // namespace eng
