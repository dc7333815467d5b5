/*
 * Holds the GLSL sources of the built-in shaders and assembles each into one Shader object, built
 * on first request and shared from then on. Make joins the common vertex inputs, an optional
 * shared block and the stage's own code, without a version line. GlslHeader and VariantDefines
 * supply the text that has to come before those sources. ShaderVariantOf picks the variant bits
 * for one material and mesh, and the same bits given to VariantDefines switch the matching #ifdef
 * branches on.
 */
#include "engine/render/Shader.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

namespace {

// Attribute locations shared with the GL backend (GlBackend.cpp binds the same numbers).
// "_Color" is no uniform: it arrives in i_Tint, so materials differing only in it draw together.
const char* const kVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 i_Row0;  // the instance's local-to-world matrix, by rows
layout(location = 5) in vec4 i_Row1;
layout(location = 6) in vec4 i_Row2;
layout(location = 7) in vec4 i_Tint;
layout(location = 8) in vec4 i_UVRect;
uniform mat4 u_ViewProj;
uniform vec4 _MainTex_ST;
vec3 WorldPosition(vec3 p) {
    vec4 h = vec4(p, 1.0);
    return vec3(dot(i_Row0, h), dot(i_Row1, h), dot(i_Row2, h));
}
// Normals turn with the cofactor matrix (the inverse transpose times the determinant), signed so that
// mirroring matrices keep them outward.
vec3 WorldNormal(vec3 n) {
    vec3 c0 = vec3(i_Row0.x, i_Row1.x, i_Row2.x);
    vec3 c1 = vec3(i_Row0.y, i_Row1.y, i_Row2.y);
    vec3 c2 = vec3(i_Row0.z, i_Row1.z, i_Row2.z);
    vec3 k0 = cross(c1, c2);
    return mat3(k0, cross(c2, c0), cross(c0, c1)) * n * sign(dot(c0, k0));
}
)";

// The toon light a surface of normal n takes (before its albedo): n.l cut into hard bands between
// the shadow and the highlight colour, times the light, plus the ambient.
const char* const kToonLight = R"(
uniform vec4 _HColor;
uniform vec4 _SColor;
uniform float _RampThreshold;
uniform float _RampBands;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
vec3 ToonLight(vec3 normal) {
    vec3 n = normalize(normal);
    float ndl = max(dot(n, u_LightDir), 0.0) + (0.5 - _RampThreshold);
    float bands = max(_RampBands, 2.0);
    float ramp = clamp(floor(ndl * bands) / (bands - 1.0), 0.0, 1.0);
    vec3 tone = mix(_SColor.rgb, _HColor.rgb, ramp);
    return tone * u_LightColor + u_Ambient;
}
)";

// Flat colours: a part of a compound has one colour, and flat interpolation keeps images identical
// from run to run on software rasterisers. Where a face has one normal (FACE_LIT), its light is one
// value too: worked out per vertex and passed flat, the same for every pixel of the face.
const char* const kToonVertex = R"(
#ifdef FACE_LIT
flat out vec3 v_Light;
#else
out vec3 v_Normal;
#endif
#ifdef TEXTURED
out vec2 v_UV;
#endif
flat out vec4 v_Color;
void main() {
#ifdef FACE_LIT
    v_Light = ToonLight(WorldNormal(a_Normal));
#else
    v_Normal = WorldNormal(a_Normal);
#endif
#ifdef TEXTURED
    v_UV = (a_UV * i_UVRect.xy + i_UVRect.zw) * _MainTex_ST.xy + _MainTex_ST.zw;
#endif
    v_Color = a_Color * i_Tint;
    gl_Position = u_ViewProj * vec4(WorldPosition(a_Position), 1.0);
}
)";

// Without a texture the albedo is the colour alone: sampling the white default gives exactly 1.
const char* const kToonFragment = R"(
#ifdef FACE_LIT
flat in vec3 v_Light;
#else
in vec3 v_Normal;
#endif
#ifdef TEXTURED
in vec2 v_UV;
uniform sampler2D _MainTex;
#endif
flat in vec4 v_Color;
layout(location = 0) out vec4 o_Color;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(_MainTex, v_UV) * v_Color;
#else
    vec4 albedo = v_Color;
#endif
#ifdef FACE_LIT
    vec3 light = v_Light;
#else
    vec3 light = ToonLight(v_Normal);
#endif
    o_Color = vec4(albedo.rgb * light, albedo.a);
}
)";

// The instance's rectangle applies first, then the material's tiling and offset: u = 1 with a
// rectangle scale of 0.5 and move of 0.5 gives 1, which a tiling of 2 turns into 2. The colour is
// interpolated here, unlike the toon one, so vertex colours can fade across a triangle.
const char* const kUnlitVertex = R"(
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = (a_UV * i_UVRect.xy + i_UVRect.zw) * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * i_Tint;
    gl_Position = u_ViewProj * vec4(WorldPosition(a_Position), 1.0);
}
)";

const char* const kUnlitFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// Almost clear pixels are dropped before blending. The limit lies below one step of an 8-bit alpha
// (1/255, about 0.0039), so the faintest visible step still draws.
const char* const kTransparentFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    if (c.a <= 0.002) discard;
    o_Color = c;
}
)";

// The push along the normal happens after the move to world space, so _Outline is a width in world
// units whatever the object's scale. WorldNormal returns a scaled vector (4 times as long for a
// uniform scale of 2), hence the normalize. The mesh's vertex colours are left out.
const char* const kOutlineVertex = R"(
uniform float _Outline;
out vec4 v_Color;
void main() {
    vec3 n = normalize(WorldNormal(a_Normal));
    v_Color = i_Tint;
    gl_Position = u_ViewProj * vec4(WorldPosition(a_Position) + n * _Outline, 1.0);
}
)";

const char* const kOutlineFragment = R"(
in vec4 v_Color;
uniform vec4 _OutlineColor;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = _OutlineColor * v_Color;
}
)";

ShaderProperty Color(std::string name, Rgba c) {
    ShaderProperty p;
    p.type = ShaderProperty::Type::Color;
    p.name = std::move(name);
    p.color = c;
    return p;
}
ShaderProperty Float(std::string name, float v) {
    ShaderProperty p;
    p.type = ShaderProperty::Type::Float;
    p.name = std::move(name);
    p.value = v;
    return p;
}
ShaderProperty Tex(std::string name) {
    ShaderProperty p;
    p.type = ShaderProperty::Type::Texture;
    p.name = std::move(name);
    return p;
}

// The shared block precedes the stage code because GLSL needs a function declared before its use.
// The common block goes to the vertex stage alone, as it declares vertex attributes. Every blend
// mode but Opaque also turns culling and depth writes off and moves to the transparent queue;
// opaque shaders keep the defaults of Shader.
std::shared_ptr<const Shader> Make(std::string name, const char* vs, const char* fs, BlendMode blend,
                                   std::vector<ShaderProperty> props, const char* shared = "") {
    auto s = std::make_shared<Shader>();
    s->name = std::move(name);
    s->vertexSource = std::string(kVertexCommon) + shared + vs;
    s->fragmentSource = std::string(shared) + fs;
    s->blend = blend;
    if (blend != BlendMode::Opaque) {
        s->cull = CullMode::Off;
        s->depthWrite = false;
        s->renderQueue = kQueueTransparent;
    }
    s->properties = std::move(props);
    return s;
}

}  // namespace

// The light block goes into both stages: the vertex stage calls ToonLight when FACE_LIT is
// defined, the fragment stage otherwise. With the defaults here (threshold 0.5, 3 bands) the
// threshold shifts nothing, and n.l of 0.2, 0.5 and 0.7 gives ramps of 0, 0.5 and 1. Casting const
// away is valid because Make created a non-const Shader, and the changes end before the static is
// handed out.
const std::shared_ptr<const Shader>& Shader::Toon() {
    static const auto s = [] {
        auto t = std::const_pointer_cast<Shader>(
            Make("Toon", kToonVertex, kToonFragment, BlendMode::Opaque,
                 {Color("_Color", Rgba::White()), Color("_HColor", Rgba(1.0f, 1.0f, 1.0f)),
                  Color("_SColor", Rgba(0.55f, 0.55f, 0.65f)), Tex("_MainTex"), Float("_RampThreshold", 0.5f),
                  Float("_RampBands", 3.0f)},
                 kToonLight));
        // ShaderVariantOf chooses only among the bits offered here, so a new #ifdef branch in the
        // toon sources needs its bit added too.
        t->variants = kVariantTextured | kVariantFaceLit;
        t->occluder = true;
        return std::shared_ptr<const Shader>(t);
    }();
    return s;
}

const std::shared_ptr<const Shader>& Shader::Unlit() {
    static const auto s = [] {
        auto u = std::const_pointer_cast<Shader>(Make("Unlit", kUnlitVertex, kUnlitFragment, BlendMode::Opaque,
                                                      {Color("_Color", Rgba::White()), Tex("_MainTex")}));
        u->occluder = true;
        return std::shared_ptr<const Shader>(u);
    }();
    return s;
}

const std::shared_ptr<const Shader>& Shader::Transparent() {
    static const auto s = Make("Transparent", kUnlitVertex, kTransparentFragment, BlendMode::Alpha,
                               {Color("_Color", Rgba::White()), Tex("_MainTex")});
    return s;
}

// Same sources and properties as Transparent; only the name and the blend mode differ.
const std::shared_ptr<const Shader>& Shader::Additive() {
    static const auto s = Make("Additive", kUnlitVertex, kTransparentFragment, BlendMode::Additive,
                               {Color("_Color", Rgba::White()), Tex("_MainTex")});
    return s;
}

const std::shared_ptr<const Shader>& Shader::Outline() {
    static const auto s = [] {
        auto o = std::const_pointer_cast<Shader>(Make("Outline", kOutlineVertex, kOutlineFragment, BlendMode::Opaque,
                                                      {Color("_Color", Rgba::White()), Color("_OutlineColor", Rgba::Hex(0x1a1a2a)),
                                                       Float("_Outline", 0.01f)}));
        // Culling front faces leaves the far side of the swollen mesh, so the body drawn at its
        // normal size covers all but a rim.
        o->cull = CullMode::Front;
        return std::shared_ptr<const Shader>(o);
    }();
    return s;
}

// The match is exact, case included, and an unknown name gives null. The first call builds all
// five shaders.
std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    for (const auto* s : {&Toon(), &Unlit(), &Transparent(), &Additive(), &Outline()})
        if ((*s)->name == name) return *s;
    return nullptr;
}

// GLSL wants #version ahead of everything but comments and blanks, so this text goes first. ES
// fragment shaders have no default float precision, so the ES header has to state one.
std::string GlslHeader(bool gles) {
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
    return "#version 330 core\n";
}

// These lines belong between the header and the source. No bits give no text, which leaves the
// untextured, per-pixel lit branches.
std::string VariantDefines(unsigned variants) {
    std::string d;
    if (variants & kVariantTextured) d += "#define TEXTURED\n";
    if (variants & kVariantFaceLit) d += "#define FACE_LIT\n";
    return d;
}

// A flat-faced mesh under Toon with a picture in _MainTex gets both bits; with the white default
// or no texture it gets only the face-lit one. A material without a shader gets 0.
unsigned ShaderVariantOf(const Material& material, const Mesh& mesh) {
    const unsigned offered = material.shader() ? material.shader()->variants : 0u;
    if (offered == 0u) return 0u;
    unsigned v = 0u;
    // Texture::White() is recognised by identity, so another texture that happens to be all white
    // still counts as textured.
    if (offered & kVariantTextured) {
        for (const Material::TextureValue& t : material.textures())
            if (t.name == "_MainTex" && t.texture && t.texture != Texture::White()) v |= kVariantTextured;
    }
    // The face-lit branch passes light as a flat varying, taken from one vertex of each triangle.
    // On a mesh with smooth normals that would show facets, so the mesh must report flat faces.
    if ((offered & kVariantFaceLit) && mesh.facesFlat()) v |= kVariantFaceLit;
    return v;
}

}  // namespace eng
