#pragma once
// TextMesh: text drawn in the world (price tags, floating prices, banners), laid out in its object's
// xy plane, readable from the -z side (by a camera looking along the object's +z).
//
// Size: a line of text is characterSize() * fontSize() / 10 world units high (the defaults, 1 and 10,
// give one world unit).
//
// Colour: color() tints the glyphs per text without touching the material (it batches nothing
// anyway: each text has its own mesh). The material is a transparent one with the font's atlas as
// "_MainTex", shared by default between the texts of one font; material() gives a text its own copy,
// whose "_Color" then belongs to that text alone (a price tag recoloured by its price band, a
// floating price fading out).
//
// Each glyph is one instance of a shared quad, so every text drawn with materials that differ only in
// "_Color" (all the price tags) is one draw together. The layout is redone lazily after the text or
// a setting changed.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextMesh : public Renderer {
public:
    TextMesh();
    explicit TextMesh(std::string text);
    // A copy has the same text and settings and its own mesh.
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string t);

    const FontPtr& font() const { return font_; }
    // Changes the font; a text still on the default material of its old font moves to the new one's.
    void SetFont(FontPtr f);

    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);

    Rgba color() const { return tint_; }
    void SetColor(const Rgba& c) { tint_ = c; }

    std::size_t glyphCount() const {
        localBounds();
        return glyphs_.size();
    }
    // The laid-out text in the object's local space (redone now if needed).
    const Bounds& localBounds() const;

    Bounds worldBounds() const override;
    void PrepareFrame() override;
    void CollectDraws(const CameraView& view, DrawList& list) override;

    // The shared transparent material that draws a font's atlas.
    static MaterialPtr DefaultMaterial(const FontPtr& font);

private:
    void Rebuild() const;
    float LineHeight() const { return characterSize_ * static_cast<float>(fontSize_) * 0.1f; }

    std::string text_;
    FontPtr font_;
    float characterSize_ = 1.0f;
    int fontSize_ = 10;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    float lineSpacing_ = 1.0f;
    // The glyph boxes are a cache of the settings above, redone on demand (also from const readers).
    struct Glyph {
        Vec2 min, max;  // local box
        Vec4 uvRect;    // atlas rectangle: size xy, corner zw
    };
    mutable bool dirty_ = true;
    mutable std::vector<Glyph> glyphs_;
    mutable Bounds localBounds_;
};

}  // namespace eng
