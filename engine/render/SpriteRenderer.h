#pragma once
// SpriteRenderer: draws a sprite in its object's xy plane (readable from -z), tinted by color().
//
// The material is transparent and shared by every sprite renderer drawing the same texture, so
// sprites of one texture (any rectangle of it) batch into one draw whatever their colours. material() gives a renderer its
// own copy as for any renderer; SetSprite then updates that copy's "_MainTex".
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite);
    SpriteRenderer(const SpriteRenderer&) = default;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s);
    Rgba color() const { return tint_; }
    void SetColor(const Rgba& c) { tint_ = c; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlip(bool x, bool y) {
        flipX_ = x;
        flipY_ = y;
    }

    Bounds worldBounds() const override;
    void CollectDraws(const CameraView& view, DrawList& list) override;

    // The shared material of sprites drawn from `texture`.
    static MaterialPtr DefaultMaterial(const TexturePtr& texture);

private:
    // `pose` with the flips applied.
    Mat4 Model(const Mat4& pose) const;
    SpritePtr sprite_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
