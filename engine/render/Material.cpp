/*
 * Stores a material as a shader, a render queue and three short name/value lists, and decides
 * which materials can share a draw batch. Construction and shader changes fill the lists with the
 * shader's defaults, and setters overwrite or append entries by name. The setters, TextureSlot and
 * SetShader raise version_, which tells batchKey() that its cached hash is out of date.
 * SameBatch() uses that hash as a quick filter before comparing values.
 */
#include "engine/render/Material.h"

#include <cstring>
#include <functional>

namespace eng {

Material::Material(ShaderPtr shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {
    // The fallback must come first: the queue and the defaults below are read through shader_,
    // which stays non-null from here on.
    if (!shader_) shader_ = Shader::Toon();
    renderQueue_ = shader_->renderQueue;
    AddDefaults();
}

// The property lists are copied by value, but the shader and textures stay shared, so a setter on
// the copy leaves the original's values alone.
Material::Material(const Material& o)
    : Tracked(o), shader_(o.shader_), name_(o.name_), colors_(o.colors_), floats_(o.floats_), textures_(o.textures_),
      renderQueue_(o.renderQueue_) {}

std::shared_ptr<Material> Material::Toon(const Rgba& color, std::string name) {
    auto m = std::make_shared<Material>(Shader::Toon(), std::move(name));
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Unlit(const Rgba& color, std::string name) {
    auto m = std::make_shared<Material>(Shader::Unlit(), std::move(name));
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Transparent(const Rgba& color, std::string name) {
    auto m = std::make_shared<Material>(Shader::Transparent(), std::move(name));
    m->SetColor(color);
    return m;
}

namespace {

// The result depends on the order of the calls; from h = 0, mixing in 1 gives 0x9e3779b97f4a7c16.
void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
// Hashes the bit pattern, so 0.0 and -0.0 give different keys although they compare equal; that
// only costs a shared batch.
void MixFloat(std::uint64_t& h, float f) {
    std::uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(f));
    std::memcpy(&bits, &f, sizeof(f));
    Mix(h, bits);
}
void MixString(std::uint64_t& h, const std::string& s) { Mix(h, std::hash<std::string>()(s)); }

}  // namespace

// Recomputed only when version_ has moved, so a change to anything hashed here must raise version_
// or the old key is returned. Lists are hashed in insertion order: the same properties added in
// another order usually give another key.
std::uint64_t Material::batchKey() const {
    if (batchKeyVersion_ == version_) return batchKey_;
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(shader_.get());
    Mix(h, static_cast<std::uint64_t>(renderQueue_));
    for (const auto& c : colors_) {
        // Materials that differ only in _Color get the same key, so a batch can hold several
        // colours and must take _Color from each material.
        if (c.name == "_Color") continue;
        MixString(h, c.name);
        MixFloat(h, c.value.r);
        MixFloat(h, c.value.g);
        MixFloat(h, c.value.b);
        MixFloat(h, c.value.a);
    }
    for (const auto& f : floats_) {
        MixString(h, f.name);
        MixFloat(h, f.value);
    }
    for (const auto& t : textures_) {
        MixString(h, t.name);
        // Hashes the texture's address, not its contents, so editing a texture's pixels leaves the
        // key as it is.
        Mix(h, reinterpret_cast<std::uintptr_t>(t.texture.get()));
        MixFloat(h, t.scale.x);
        MixFloat(h, t.scale.y);
        MixFloat(h, t.offset.x);
        MixFloat(h, t.offset.y);
    }
    batchKey_ = h;
    batchKeyVersion_ = version_;
    return h;
}

// Different keys reject at once; equal keys may be a hash collision, so the values are compared
// too.
bool Material::SameBatch(const Material& o) const {
    if (this == &o) return true;
    if (shader_ != o.shader_ || renderQueue_ != o.renderQueue_ || batchKey() != o.batchKey()) return false;
    // GetColor gives white for a missing name, so HasProperty is needed to tell a white entry from
    // an absent one.
    const auto colorsEqual = [](const Material& a, const Material& b) {
        for (const auto& c : a.colors_)
            if (c.name != "_Color" && !(b.GetColor(c.name) == c.value && b.HasProperty(c.name))) return false;
        return true;
    };
    // Checked both ways instead of by list size, because _Color may be present on one side only:
    // {_Color, _Rim} and {_Rim} can still match.
    if (!colorsEqual(*this, o) || !colorsEqual(o, *this)) return false;
    // Names are unique within a list, so with equal sizes a one-way check is enough.
    if (floats_.size() != o.floats_.size() || textures_.size() != o.textures_.size()) return false;
    for (const auto& f : floats_)
        if (o.GetFloat(f.name) != f.value || !o.HasProperty(f.name)) return false;
    for (const auto& t : textures_) {
        const TextureValue* u = o.FindTexture(t.name);
        if (!u || u->texture != t.texture || u->scale != t.scale || u->offset != t.offset) return false;
    }
    return true;
}

void Material::AddDefaults() {
    for (const ShaderProperty& p : shader_->properties) {
        // Values already set survive, and a name held in any of the three lists blocks the
        // default.
        if (HasProperty(p.name)) continue;
        switch (p.type) {
            case ShaderProperty::Type::Color: colors_.push_back({p.name, p.color}); break;
            case ShaderProperty::Type::Float: floats_.push_back({p.name, p.value}); break;
            case ShaderProperty::Type::Texture: textures_.push_back({p.name, nullptr, {1, 1}, {0, 0}}); break;
        }
    }
}

void Material::SetShader(ShaderPtr shader) {
    if (!shader) return;
    // A queue equal to the old shader's counts as not overridden and follows the new shader. With
    // queues 2000 and then 3000, a material at 2000 moves to 3000, while one at 2500 stays.
    const bool queueWasShaders = renderQueue_ == shader_->renderQueue;
    shader_ = std::move(shader);
    if (queueWasShaders) renderQueue_ = shader_->renderQueue;
    // Entries of the old shader are not removed, so they still count in the batch key and return
    // to use if that shader is set again.
    AddDefaults();
    ++version_;
}

bool Material::HasProperty(std::string_view name) const {
    for (const auto& c : colors_)
        if (c.name == name) return true;
    for (const auto& f : floats_)
        if (f.name == name) return true;
    return FindTexture(name) != nullptr;
}

void Material::SetColor(std::string_view name, const Rgba& c) {
    // Raised even when the value stays the same, which costs just one recomputed key.
    ++version_;
    for (auto& v : colors_)
        if (v.name == name) {
            v.value = c;
            return;
        }
    colors_.push_back({std::string(name), c});
}

Rgba Material::GetColor(std::string_view name) const {
    for (const auto& v : colors_)
        if (v.name == name) return v.value;
    return Rgba::White();
}

void Material::SetFloat(std::string_view name, float value) {
    ++version_;
    for (auto& v : floats_)
        if (v.name == name) {
            v.value = value;
            return;
        }
    floats_.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name) const {
    for (const auto& v : floats_)
        if (v.name == name) return v.value;
    return 0.0f;
}

// Finds or creates the entry, so setting only a scale or offset adds one with a null texture. The
// version is raised here on behalf of the caller's write; use the reference at once, since a later
// append can move the list.
Material::TextureValue& Material::TextureSlot(std::string_view name) {
    ++version_;
    for (auto& v : textures_)
        if (v.name == name) return v;
    textures_.push_back({std::string(name), nullptr, {1, 1}, {0, 0}});
    return textures_.back();
}

const Material::TextureValue* Material::FindTexture(std::string_view name) const {
    for (const auto& v : textures_)
        if (v.name == name) return &v;
    return nullptr;
}

void Material::SetTexture(std::string_view name, TexturePtr t) { TextureSlot(name).texture = std::move(t); }

TexturePtr Material::GetTexture(std::string_view name) const {
    const TextureValue* v = FindTexture(name);
    return v ? v->texture : nullptr;
}

void Material::SetTextureScale(std::string_view name, const Vec2& s) { TextureSlot(name).scale = s; }

Vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureValue* v = FindTexture(name);
    // The fallback matches the scale of a new entry, so an absent texture reads like an untouched
    // one.
    return v ? v->scale : Vec2(1.0f, 1.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& o) { TextureSlot(name).offset = o; }

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureValue* v = FindTexture(name);
    return v ? v->offset : Vec2(0.0f, 0.0f);
}

}  // namespace eng
