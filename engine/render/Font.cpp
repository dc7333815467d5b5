/*
 * Bakes a TrueType file into one atlas texture and places text on it as textured quads. Load packs
 * three sets of characters, stores each glyph's box and advance as fractions of the line height,
 * and sorts them by code point. Layout and LineWidth then decode UTF-8 with NextCodepoint, look
 * glyphs up through Find, add kerning and scale by the requested size. The file's bytes stay in
 * ttf_ after baking, because Kern still reads them.
 */
#include "engine/render/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

// The stbtt_fontinfo points into ttf_, so those bytes must not move or change once stbtt_InitFont
// has run.
struct Font::Info {
    stbtt_fontinfo f{};
};

// Defined here, where Info is a complete type, as deleting through the unique_ptr requires.
Font::~Font() = default;

// Needs i < s.size(). Each path moves i on by at least one byte, so loops over malformed text
// still end.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end of the text, so the rest is consumed as one U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence and leaves it for the next call: C3 41
            // gives U+FFFD, then 'A'.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. E2 82 AC gives 2, then 2 * 64 + 2 = 130, then 130
        // * 64 + 44 = 8364, which is U+20AC.
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// bakePixels must be above zero, since the glyph measures are divided by it.
std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixels, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // Read whole at its size: no growth by doubling, no copy per byte.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        font->ttf_.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(font->ttf_.data()), static_cast<std::streamsize>(size));
        if (!in) font->ttf_.clear();
    }
    font->info_ = std::make_unique<Info>();
    const unsigned char* data = font->ttf_.data();
    // An empty file and a short read both arrive here as an empty ttf_, which is turned away
    // before stb looks at it.
    if (font->ttf_.empty() || !stbtt_InitFont(&font->info_->f, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        if (error) *error = path + ": not a TrueType font";
        return nullptr;
    }

    constexpr int kAtlas = 1024;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(kAtlas) * kAtlas);
    // None of these lies in 32-126 or 160-255, so a code point has a single entry in glyphs_.
    // U+FFFD is among them because NextCodepoint returns it for malformed bytes.
    std::vector<int> extras = {0x20AC, 0x2022, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2190,
                               0x2191, 0x2192, 0x2193, 0x2605, 0x2665, 0xFFFD};
    // Zeroed at the start, so a character that finds no room keeps an empty box, which Layout
    // skips. They must outlive the add calls below.
    std::vector<stbtt_packedchar> ascii(95), latin(96), more(extras.size());
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = bakePixels;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = bakePixels;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin.data();
    ranges[2].font_size = bakePixels;
    ranges[2].array_of_unicode_codepoints = extras.data();
    ranges[2].num_chars = static_cast<int>(extras.size());
    ranges[2].chardata_for_range = more.data();

    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 2, nullptr)) {
        if (error) *error = path + ": cannot start packing";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    const int packed = stbtt_PackFontRanges(&pc, data, 0, ranges, 3);
    stbtt_PackEnd(&pc);
    if (!packed) spdlog::warn("font {}: not every glyph fitted the atlas", path);

    const float scale = stbtt_ScaleForPixelHeight(&font->info_->f, bakePixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font->info_->f, &ascent, &descent, &lineGap);
    // The scale is bakePixels / (ascent - descent), so this is 1 / (ascent - descent). With ascent
    // 1900 and descent -500 it is 1/2400, and ascent_ becomes about 0.79.
    font->unitsToLine_ = scale / bakePixels;
    font->ascent_ = static_cast<float>(ascent) * font->unitsToLine_;
    font->lineHeight_ = static_cast<float>(ascent - descent + lineGap) * font->unitsToLine_;

    const float inv = 1.0f / bakePixels;
    const float atlasSize = static_cast<float>(kAtlas);
    const auto add = [&](int cp, const stbtt_packedchar& pch) {
        Glyph g;
        g.codepoint = static_cast<std::uint32_t>(cp);
        // stb measures y downwards from the baseline, so the sign flips and top and bottom swap:
        // yoff -40 and yoff2 8 at 56 pixels become 40/56 above and 8/56 below.
        g.offMin = {pch.xoff * inv, -pch.yoff2 * inv};
        g.offMax = {pch.xoff2 * inv, -pch.yoff * inv};
        // The atlas rows are flipped below (row 0 at the bottom), hence 1 - y.
        g.uvMin = {static_cast<float>(pch.x0) / atlasSize, 1.0f - static_cast<float>(pch.y1) / atlasSize};
        g.uvMax = {static_cast<float>(pch.x1) / atlasSize, 1.0f - static_cast<float>(pch.y0) / atlasSize};
        g.advance = pch.xadvance * inv;
        g.glyphIndex = stbtt_FindGlyphIndex(&font->info_->f, cp);
        font->glyphs_.push_back(g);
    };
    for (int i = 0; i < 95; ++i) add(32 + i, ascii[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 96; ++i) add(160 + i, latin[static_cast<std::size_t>(i)]);
    for (std::size_t i = 0; i < extras.size(); ++i) add(extras[i], more[i]);
    // Find searches by halves and relies on this order.
    std::sort(font->glyphs_.begin(), font->glyphs_.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            const std::size_t dst = (static_cast<std::size_t>(kAtlas - 1 - y) * kAtlas + static_cast<std::size_t>(x)) * 4;
            // White everywhere, with the coverage in alpha alone, so filtering at a glyph's edge
            // mixes in no dark colour.
            rgba[dst] = rgba[dst + 1] = rgba[dst + 2] = 255;
            rgba[dst + 3] = alpha[static_cast<std::size_t>(y) * kAtlas + static_cast<std::size_t>(x)];
        }
    font->atlas_ = std::make_shared<Texture>(kAtlas, kAtlas, std::move(rgba), "font " + path);
    font->atlas_->SetWrap(TextureWrap::Clamp);
    font->atlas_->SetFilter(TextureFilter::Mipmapped);
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // A failed load is kept too: later calls return the same null without trying the file again.
    static const std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = Load(kDefaultPath, 56.0f, &error);
        if (!f) spdlog::warn("no default font ({}); texts will not be drawn", error);
        return f;
    }();
    return font;
}

const Font::Glyph* Font::Find(std::uint32_t cp) const {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const Glyph& g, std::uint32_t c) { return g.codepoint < c; });
    if (it != glyphs_.end() && it->codepoint == cp) return &*it;
    // Falls back to '?', which Load bakes with ASCII. The test ends the recursion when '?' itself
    // is absent.
    if (cp != '?') return Find('?');
    return nullptr;
}

float Font::Kern(const Glyph& a, const Glyph& b) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->f, a.glyphIndex, b.glyphIndex)) * unitsToLine_;
}

// Sums the same advances and kerning as the pen in Layout, so wrapping and alignment agree with
// where the glyphs land.
float Font::LineWidth(std::string_view s, float size) const {
    float w = 0.0f;
    const Glyph* prev = nullptr;
    for (std::size_t i = 0; i < s.size();) {
        const std::uint32_t cp = NextCodepoint(s, i);
        if (cp == '\n') break;
        const Glyph* g = Find(cp);
        if (!g) continue;
        if (prev) w += Kern(*prev, *g);
        w += g->advance;
        prev = g;
    }
    return w * size;
}

TextLayout Font::Layout(std::string_view text, const TextLayoutOptions& o) const {
    TextLayout out;
    if (text.empty()) return out;
    // Break into lines.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (o.maxWidth > 0.0f) {
            std::size_t lineStart = 0, lastBreak = std::string_view::npos;
            for (std::size_t k = 0; k <= para.size(); ++k) {
                if (k < para.size() && para[k] != ' ') continue;
                // A candidate break at k (a space, or the end).
                if (LineWidth(para.substr(lineStart, k - lineStart), o.size) > o.maxWidth &&
                    lastBreak != std::string_view::npos && lastBreak > lineStart) {
                    // Ends the line at the last space that fitted and drops that space. In "aa bb
                    // cc", if "aa bb" is too wide at k = 5, "aa" is pushed and the next line
                    // starts at 3.
                    lines.push_back(para.substr(lineStart, lastBreak - lineStart));
                    lineStart = lastBreak + 1;
                }
                lastBreak = k;
            }
            lines.push_back(para.substr(lineStart));
        } else {
            lines.push_back(para);
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    float maxW = 0.0f;
    std::vector<float> widths;
    for (auto l : lines) {
        widths.push_back(LineWidth(l, o.size));
        maxW = std::max(maxW, widths.back());
    }
    const float step = lineHeight_ * o.lineSpacing * o.size;
    // The x of the left edge of a line of width w: for w = 4, 0 when left-aligned, -2 centred and
    // -4 right-aligned.
    const auto alignX = [&](float w) {
        switch (o.alignment) {
            case TextAlignment::Center: return -w * 0.5f;
            case TextAlignment::Right: return -w;
            default: return 0.0f;
        }
    };
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float baseline = -ascent_ * o.size - static_cast<float>(li) * step;
        float pen = alignX(widths[li]);
        const Glyph* prev = nullptr;
        const std::string_view l = lines[li];
        for (std::size_t i = 0; i < l.size();) {
            const Glyph* g = Find(NextCodepoint(l, i));
            if (!g) continue;
            if (prev) pen += Kern(*prev, *g) * o.size;
            // Spaces have an empty box: they emit no quad but still move the pen.
            if (g->offMax.x > g->offMin.x && g->offMax.y > g->offMin.y) {
                GlyphQuad q;
                q.min = {pen + g->offMin.x * o.size, baseline + g->offMin.y * o.size};
                q.max = {pen + g->offMax.x * o.size, baseline + g->offMax.y * o.size};
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                out.quads.push_back(q);
            }
            pen += g->advance * o.size;
            prev = g;
        }
    }
    out.lineCount = static_cast<int>(lines.size());
    // The last line counts as one size high, whatever the spacing: three lines with step 1.2 and
    // size 1 reach down to -(2 * 1.2 + 1) = -3.4.
    out.min = {alignX(maxW), -(static_cast<float>(lines.size() - 1) * step + o.size)};
    out.max = {alignX(maxW) + maxW, 0.0f};
    return out;
}

}  // namespace eng
