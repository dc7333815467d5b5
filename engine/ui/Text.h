#pragma once
// Text: a text label drawn with a font atlas (eng::Font), inside its element's rectangle.
//
// fontSize is the height of one line (the font's ascent + descent) in canvas units. Lines break at
// '\n' and, with wrap on, between words to fit the rectangle's width (a word longer than the width
// stays whole). The block of lines is aligned inside the rectangle horizontally (left, centre,
// right) and vertically (top, middle, bottom); text that does not fit overflows the rectangle
// rather than being cut. Characters the font lacks draw as '?'.
//
// Labels do not take touches by default (raycastTarget false), so a caption over a button never
// stands between the button and the finger; turn it on for a label that should.
//
// The layout is cached and redone only when the text, font, size, alignment or rectangle changes.
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class VerticalAlignment { Top, Middle, Bottom };

class Text final : public Graphic {
public:
    Text() { raycastTarget_ = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string_view t) { text_ = t; }

    // Font::Default() (DejaVu Sans Bold) unless set.
    const FontPtr& font() const;
    void SetFont(FontPtr f) { font_ = std::move(f); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s) { fontSize_ = s; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    VerticalAlignment verticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(VerticalAlignment a) { verticalAlignment_ = a; }
    bool wrap() const { return wrap_; }
    void SetWrap(bool w) { wrap_ = w; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    // A caret (a thin bar) after the end of the text; drawn by an input field while it is edited.
    bool caretVisible() const { return caret_; }
    void SetCaretVisible(bool c) { caret_ = c; }

    // The glyphs placed in `rect` (own units), as drawn. Empty without a font.
    const TextLayout& LayoutIn(const Rect& rect) const;
    // The size the text takes unwrapped: width of its widest line, height of its lines.
    Vec2 PreferredSize() const;

    void BuildMesh(const Rect& rect, UiMesh& out) const override;

private:
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        float size = 0.0f, lineSpacing = 0.0f, maxWidth = 0.0f;
        TextAlignment alignment = TextAlignment::Left;
        VerticalAlignment vertical = VerticalAlignment::Top;
        Rect rect;
        bool operator==(const CacheKey&) const = default;
    };

    std::string text_;
    FontPtr font_;
    float fontSize_ = 40.0f;
    TextAlignment alignment_ = TextAlignment::Center;
    VerticalAlignment verticalAlignment_ = VerticalAlignment::Middle;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    bool caret_ = false;

    mutable CacheKey cacheKey_;
    mutable TextLayout cache_;
    mutable bool cacheValid_ = false;
};

}  // namespace eng
