#pragma once
// The procedural pictures of the progression content: patterns painted over a skin's texture, and
// the whole textures of the theme surfaces (floor tiles, planks, stripes, dots, ...). Every picture
// tiles seamlessly (its features repeat a whole number of times across it) and is deterministic: the
// same pattern always gives the same pixels (no use of the game's random source).
#include "content/ProgressionContent.h"
#include "engine/render/Texture.h"

namespace content {

// `pattern` (its overlay colours) painted over `base`, resampled to size x size.
eng::TexturePtr PaintOver(const eng::Texture& base, const PatternDef& pattern, int size = 128);

// The same pattern over `base` in the colours a damaged hand shows: each overlay colour flushed red
// and darkened, so the pattern stays recognisable on the bruised skin.
eng::TexturePtr PaintOverDamaged(const eng::Texture& base, const PatternDef& pattern, int size = 128);

// A whole texture: the pattern's first colour is the base.
eng::TexturePtr PatternTexture(const PatternDef& pattern, int size = 128);

// The mean colour of a texture's pixels.
eng::Rgba MeanColour(const eng::Texture& texture);

}  // namespace content
