/*
 * Lays out a string with a font and turns it into textured quads inside a rectangle. BuildMesh
 * gets its glyphs from LayoutIn, which keeps the last positioned layout in a mutable cache, and
 * then adds the caret if it is shown. PreferredSize runs a separate layout and leaves that cache
 * alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace eng {

const FontPtr& Text::font() const { return font_ ? font_ : Font::Default(); }

const TextLayout& Text::LayoutIn(const Rect& rect) const {
    static const TextLayout kEmpty;
    const Font* f = font().get();
    if (!f) return kEmpty;
    // The key holds every input of the code below; a new property that affects the layout must
    // join it, or stale glyphs would be returned.
    CacheKey key;
    key.text = text_;
    key.font = f;
    key.size = fontSize_;
    key.lineSpacing = lineSpacing_;
    // A positive width always wraps (a zero-width box puts each word on its own line).
    key.maxWidth = wrap_ ? std::max(rect.width(), 1e-3f) : 0.0f;
    key.alignment = alignment_;
    key.vertical = verticalAlignment_;
    key.rect = rect;
    if (cacheValid_ && key == cacheKey_) return cache_;

    TextLayoutOptions o;
    o.size = fontSize_;
    o.alignment = alignment_;
    o.lineSpacing = lineSpacing_;
    o.maxWidth = key.maxWidth;
    cache_ = f->Layout(text_, o);

    // The layout's block hangs from y = 0 with x = 0 at its alignment point; move that point into
    // the rectangle.
    Vec2 at{rect.min.x, rect.max.y};
    if (alignment_ == TextAlignment::Center) at.x = rect.center().x;
    if (alignment_ == TextAlignment::Right) at.x = rect.max.x;
    // Text with no lines counts as one font size high, so an empty field's caret still has a
    // sensible place.
    const float height = cache_.lineCount > 0 ? cache_.size().y : fontSize_;
    // `at.y` is the block's top: a block 40 high in a rectangle from 0 to 100 starts at 70 and
    // ends at 30.
    if (verticalAlignment_ == VerticalAlignment::Middle) at.y = rect.center().y + height * 0.5f;
    if (verticalAlignment_ == VerticalAlignment::Bottom) at.y = rect.min.y + height;
    for (GlyphQuad& q : cache_.quads) {
        q.min += at;
        q.max += at;
    }
    cache_.min += at;
    cache_.max += at;
    // Gives empty text a zero-size box at the alignment point, from which BuildMesh places the
    // caret.
    if (cache_.lineCount == 0) cache_.min = cache_.max = at;
    cacheKey_ = std::move(key);
    cacheValid_ = true;
    return cache_;
}

Vec2 Text::PreferredSize() const {
    const Font* f = font().get();
    // Empty text measures zero in both directions, without a line's height.
    if (!f || text_.empty()) return {0.0f, 0.0f};
    TextLayoutOptions o;
    o.size = fontSize_;
    o.lineSpacing = lineSpacing_;
    return f->Layout(text_, o).size();
}

void Text::BuildMesh(const Rect& rect, UiMesh& out) const {
    const Font* f = font().get();
    if (!f) return;
    out.texture = f->atlas();
    const Color32 color = drawColor();
    // The reference points into the cache, so it holds only until LayoutIn next rebuilds it.
    const TextLayout& layout = LayoutIn(rect);
    for (const GlyphQuad& q : layout.quads) out.AddQuad(q.min, q.max, q.uvMin, q.uvMax, color);
    if (!caret_) return;

    // The caret is the font's '|' placed after the last glyph of the last line (fields are one line).
    TextLayoutOptions o;
    o.size = fontSize_;
    const TextLayout bar = f->Layout("|", o);
    if (bar.quads.empty()) return;
    const GlyphQuad& b = bar.quads.front();
    const float lines = static_cast<float>(std::max(layout.lineCount, 1));
    // From the block's top down to the last line's top: three lines step down two line heights.
    const float lineTop = layout.max.y - (lines - 1.0f) * f->LineHeight(fontSize_) * lineSpacing_;
    float x = layout.min.x;
    // A gap of a twentieth of the font size keeps the bar off the last glyph.
    if (!layout.quads.empty()) x = layout.quads.back().max.x + fontSize_ * 0.05f;
    // Subtracting b.min.x cancels the bar's own left offset, so its edge lands exactly on x.
    const Vec2 offset{x - b.min.x, lineTop};
    out.AddQuad(b.min + offset, b.max + offset, b.uvMin, b.uvMax, color);
}

}  // namespace eng
