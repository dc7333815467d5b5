#include "engine/render/Material.h"

namespace eng {

Material::Material(ShaderPtr shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {
    if (!shader_) shader_ = Shader::Toon();
    renderQueue_ = shader_->renderQueue;
    AddDefaults();
}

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

void Material::AddDefaults() {
    for (const ShaderProperty& p : shader_->properties) {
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
    const bool queueWasShaders = renderQueue_ == shader_->renderQueue;
    shader_ = std::move(shader);
    if (queueWasShaders) renderQueue_ = shader_->renderQueue;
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
    return v ? v->scale : Vec2(1.0f, 1.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& o) { TextureSlot(name).offset = o; }

Vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureValue* v = FindTexture(name);
    return v ? v->offset : Vec2(0.0f, 0.0f);
}

}  // namespace eng
