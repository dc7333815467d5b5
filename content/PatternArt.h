#pragma once
// The procedural pictures of the progression content: patterns painted over a skin's texture, and
// the whole textures of the theme surfaces (floor tiles, planks, stripes, dots, ...). Every picture
// tiles seamlessly (its features repeat a whole number of times across it) and is deterministic: the
// same pattern always gives the same pixels (no use of the game's random source). The pictures are
// deferred textures (Texture.h): made at once with their size and name, painted when first used.
#include "content/ProgressionContent.h"
#include "engine/render/Texture.h"

namespace content {

// `pattern` (its overlay colours) painted over `base`, resampled to size x size. The picture keeps
// `base` until it is painted, and reads it then: change `base` in place before that and the picture
// shows the change.
eng::TexturePtr PaintOver(const eng::TexturePtr& base, const PatternDef& pattern, int size = 128);

// The same pattern over `base` in the colours a damaged hand shows: each overlay colour flushed red
// and darkened, so the pattern stays recognisable on the bruised skin.
eng::TexturePtr PaintOverDamaged(const eng::TexturePtr& base, const PatternDef& pattern, int size = 128);

// A whole texture: the pattern's first colour is the base.
eng::TexturePtr PatternTexture(const PatternDef& pattern, int size = 128);

// The mean colour of a texture's pixels (painting it if it is deferred).
eng::Rgba MeanColour(const eng::Texture& texture);

}  // namespace content
