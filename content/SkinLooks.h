#pragma once
// The looks of the hand skins: each skin's model is the hand rig's skin (arms, hands, fingers,
// shoulders; see HandRigBuilder.h) in the skin's colours, with its pattern painted over the skin's
// normal and damaged textures, its sleeve pattern, and its accessories (watch, bracelet, sweatband,
// rings, claws, spikes, bolts) added to both hands. The icon and the silhouette of the skins screen
// are drawn from the model's right hand as it is at start-up (ModelIcon.h), so they show exactly what
// the player will wear. Every texture of a look is deferred (Texture.h): the patterned skin and
// sleeve textures, the icon and the silhouette are painted when first used, so a run pays only for
// the skins it shows.
//
// Accessories are children of the bones they ride on, named "Accessory<Kind>", each with a mesh
// renderer of its own material (never the skin material, which the hand swaps between its normal and
// damaged textures), so they follow the animation and the arm IK.
#include "content/HandRigBuilder.h"
#include "content/ProgressionContent.h"
#include "engine/render/Sprite.h"

namespace content {

struct SkinAssets {
    SkinTemplate model;  // the template root and its two textures
    eng::SpritePtr icon;
    eng::SpritePtr silhouette;
};

// The hand rig's look for a skin (its colours; the template is named after the skin's ID).
SkinLook HandLookOf(const SkinDef& def);

SkinAssets BuildSkinLook(eng::Scene& scene, const SkinDef& def);

}  // namespace content
