#pragma once
// Pictures of models for the interface (skin icons, quest pictures), drawn on the CPU so the
// windowed, the screenshot and the headless game get the same pixels without a GPU. They are
// deferred textures (Texture.h): what the tree draws (its meshes, poses and material values) is taken
// when the icon is made, the drawing happens the first time the picture is used, so icons of screens
// never opened (and every icon of a headless run) cost only that snapshot. The tree may change or be
// gone in between; its meshes and textures are kept and read when the icon is drawn, so they must not
// be edited in place (those of templates never are).
//
// RenderModelIcon draws every mesh renderer of a tree (a template or a live object) the way the toon
// shader does: "_MainTex" (with its tiling and offset) x "_Color" x the flat vertex colour x the
// renderer's tint, lit in "_RampBands" hard bands from "_SColor" to "_HColor" under one directional
// light, plus a little ambient; unlit and transparent materials show their albedo unlit (transparent
// ones are drawn as opaque where their alpha is at least one half). The view is orthographic,
// looking along `direction`, framed on the drawn bounds with a margin; the background is clear
// (alpha 0). Objects whose activeSelf is false are skipped with their subtree, as they would be in
// play. Deterministic: the same tree gives the same pixels.
//
// Silhouette keeps a picture's shape (its alpha) and paints it one colour: the locked look.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {
class GameObject;
}

namespace content {

struct IconView {
    eng::Vec3 direction{0.0f, -0.35f, 1.0f};  // the way the camera looks (world space of the tree)
    eng::Vec3 up{0.0f, 1.0f, 0.0f};
    eng::Vec3 light{-0.4f, 0.8f, -0.45f};     // towards the light
    eng::Rgba ambient{0.12f, 0.12f, 0.14f, 1.0f};
    int size = 128;         // pixels, square
    float margin = 0.08f;   // of the size, on every side
    int supersample = 2;    // samples per pixel along each axis (edges are smoothed)
};

eng::TexturePtr RenderModelIcon(const eng::GameObject& root, const IconView& view = {});

// The shape of `picture` in one colour; the alpha of every pixel is kept. Deferred too: it keeps
// `picture` and paints it (if it is not yet) when the silhouette is first used.
eng::TexturePtr Silhouette(const eng::TexturePtr& picture, const eng::Rgba& colour);

// A sprite of the whole picture, one unit across.
eng::SpritePtr PictureSprite(const eng::TexturePtr& picture);

}  // namespace content
