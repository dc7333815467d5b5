#pragma once
// Material: a shader with values for its named properties: colours ("_Color", "_HColor", "_SColor"),
// floats, and textures ("_MainTex") with their tiling (scale) and offset.
//
// Sharing: a material is one object held by shared_ptr. Every renderer that holds the same pointer
// draws with the same values, so recolouring a shared material recolours all of them at once (the
// colour themes rely on this). A renderer that needs values of its own asks for its own instance
// (Renderer::material()), which is a copy made once and kept.
//
// Properties a shader does not declare can still be set and read back; the shader ignores them.
// Reading a property that was never set and that the shader does not declare gives the fallback
// (white, 0, no texture, tiling (1, 1), offset (0, 0)).
//
// Materials are Tracked, so tweens and delayed calls can hold a Handle<Material> and end quietly once
// the last owner lets it go.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Tracked.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material : public Tracked {
public:
    explicit Material(ShaderPtr shader = Shader::Toon(), std::string name = "");
    // A copy has the same shader and values (and the same textures, shared) but is another material.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // A toon material of one colour; an unlit / transparent one; shorthands for content builders.
    static std::shared_ptr<Material> Toon(const Rgba& color, std::string name = "");
    static std::shared_ptr<Material> Unlit(const Rgba& color, std::string name = "");
    static std::shared_ptr<Material> Transparent(const Rgba& color, std::string name = "");

    // Its own copy: what a renderer makes when it takes an instance of a shared material.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const ShaderPtr& shader() const { return shader_; }
    // Changes the shader; values already set are kept, missing defaults are added.
    void SetShader(ShaderPtr shader);

    bool HasProperty(std::string_view name) const;

    void SetColor(std::string_view name, const Rgba& c);
    Rgba GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr t);
    TexturePtr GetTexture(std::string_view name) const;
    // Tiling and offset of a texture property (the shader reads them as "<name>_ST").
    void SetTextureScale(std::string_view name, const Vec2& scale);
    Vec2 GetTextureScale(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    Vec2 GetTextureOffset(std::string_view name) const;

    // "_Color" and "_MainTex", the properties most code means.
    Rgba color() const { return GetColor("_Color"); }
    void SetColor(const Rgba& c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }
    Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vec2& s) { SetTextureScale("_MainTex", s); }

    // The queue defaults to the shader's; transparent materials (queue >= kQueueTransparent) are
    // drawn after opaque ones, ordered by sorting layer, order and distance.
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) {
        renderQueue_ = q;
        ++version_;
    }
    bool transparent() const { return renderQueue_ >= kQueueTransparent; }
    // Drawn opaque over the mesh's surface, writing depth: a box with it hides what is behind it.
    bool occludes() const { return shader_ && shader_->occluder && !transparent(); }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Raw access for the backends.
    struct ColorValue {
        std::string name;
        Rgba value;
    };
    struct FloatValue {
        std::string name;
        float value;
    };
    struct TextureValue {
        std::string name;
        TexturePtr texture;
        Vec2 scale{1.0f, 1.0f};
        Vec2 offset{0.0f, 0.0f};
    };
    const std::vector<ColorValue>& colors() const { return colors_; }
    const std::vector<FloatValue>& floats() const { return floats_; }
    const std::vector<TextureValue>& textures() const { return textures_; }

    // Counts changes of values or shader.
    unsigned long long version() const { return version_; }

    // Materials with the same shader, queue and values apart from "_Color" draw in one batch (the
    // colour travels per instance). batchKey() is a hash of all that; SameBatch() the exact test.
    std::uint64_t batchKey() const;
    bool SameBatch(const Material& other) const;

private:
    void AddDefaults();
    TextureValue& TextureSlot(std::string_view name);
    const TextureValue* FindTexture(std::string_view name) const;

    ShaderPtr shader_;
    std::string name_;
    std::vector<ColorValue> colors_;
    std::vector<FloatValue> floats_;
    std::vector<TextureValue> textures_;
    int renderQueue_ = kQueueOpaque;
    unsigned long long version_ = 0;
    mutable std::uint64_t batchKey_ = 0;
    mutable unsigned long long batchKeyVersion_ = ~0ull;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
