#pragma once
// Font: a TrueType font baked once into an atlas texture with stb_truetype, and text layout on it.
// World-space text meshes and the interface's text labels share one atlas per font.
//
// Layout units: `size` is the height of a line of text (ascent + descent) in whatever unit the caller
// draws in (world units for text meshes, reference pixels for the interface). x runs right, y UP;
// the top of the first line is at y = 0 and later lines go down. Lines break at '\n' and, with a
// maxWidth, between words (a single word wider than maxWidth stays whole on its own line).
//
// Text is UTF-8. Characters the atlas lacks (outside ASCII and Latin-1, plus a few symbols such as
// the euro sign) are drawn as '?'.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

struct GlyphQuad {
    Vec2 min, max;      // corners of the glyph (layout units)
    Vec2 uvMin, uvMax;  // matching corners in the atlas
};

struct TextLayoutOptions {
    float size = 1.0f;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    float maxWidth = 0.0f;     // > 0: wrap words to this width
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    // The block: width of the widest line, height of all lines; x from 0 (left-aligned), 0 to -width
    // * 0.5 ... (centred) or to -width (right-aligned), y from 0 down to -height.
    Vec2 min{0.0f}, max{0.0f};
    int lineCount = 0;
    Vec2 size() const { return max - min; }
};

class Font {
public:
    // Bakes `ttfPath` at `bakePixels` pixels per line into a new atlas. Null, with `error` set, when
    // the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::string& ttfPath, float bakePixels = 56.0f, std::string* error = nullptr);
    // DejaVu Sans Bold from the system's fonts (Debian package fonts-dejavu-core), loaded once.
    // Null (and one warning in the log) when the file is missing: text then draws nothing.
    static const std::shared_ptr<Font>& Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    const TexturePtr& atlas() const { return atlas_; }
    TextLayout Layout(std::string_view utf8, const TextLayoutOptions& options) const;
    // The width of one line of text at `size` (no wrapping; '\n' ends the measure).
    float LineWidth(std::string_view utf8, float size) const;
    // Distance between baselines at `size`, and the ascent above the baseline.
    float LineHeight(float size) const { return size * lineHeight_; }
    float Ascent(float size) const { return size * ascent_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font() = default;
    struct Glyph {
        std::uint32_t codepoint = 0;
        Vec2 offMin{0.0f}, offMax{0.0f};  // relative to the pen on the baseline, y up, units of line height
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        int glyphIndex = 0;
    };
    const Glyph* Find(std::uint32_t cp) const;
    float Kern(const Glyph& a, const Glyph& b) const;

    std::vector<unsigned char> ttf_;
    struct Info;
    std::unique_ptr<Info> info_;
    float unitsToLine_ = 0.0f;  // font units -> line heights
    std::vector<Glyph> glyphs_;  // sorted by codepoint
    TexturePtr atlas_;
    float ascent_ = 0.8f, lineHeight_ = 1.0f;
};

using FontPtr = std::shared_ptr<Font>;

// Decodes the next UTF-8 code point at `i` (advancing it); malformed bytes give U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace eng
