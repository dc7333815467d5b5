#pragma once
// Shader: what a material draws with. A description only (GLSL bodies, blending, the named
// properties it reads with their defaults); the GL backend compiles it on first use, prefixing the
// version line its context needs ("#version 330 core", or "#version 300 es" with precision
// qualifiers). Shader code keeps to GLSL ES 3.00, which both accept.
//
// The built-in shaders:
//   "Toon"        cel shading: "_Color" x "_MainTex" (tiling/offset "_MainTex_ST") x vertex colour,
//                 lit in "_RampBands" hard bands from "_SColor" (shadow) to "_HColor" (highlight)
//                 under the scene's directional light: with n.l clamped to 0..1 cut into equal
//                 bands (faces turned away are all shadow); "_RampThreshold" (0.5 by default) moves
//                 the band edges, lower values light more of the surface. Plus the ambient colour.
//                 Variants TEXTURED and FACE_LIT (below).
//   "Unlit"       "_Color" x "_MainTex" x vertex colour, no lighting.
//   "Transparent" as Unlit, alpha-blended, no depth writes, both faces (text, sprites, particles).
//   "Additive"    as Transparent, added to what is behind (glows).
//   "Outline"     the cartoon outline: the mesh's back faces pushed out along the normals by
//                 "_Outline" world units, in "_OutlineColor". Give it to a renderer as a second
//                 material after its toon one (Renderer::SetSharedMaterials).
// Every shader also multiplies by the renderer's per-instance tint (sprite colour, particle colour).
// "_Color" reaches the shader inside that per-instance tint, not as a uniform, so materials that
// differ only in "_Color" (a price tag's own copy, a recoloured theme material) still share draws;
// a custom shader reads the material's colour from i_Tint the same way.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

// Render queues: opaque things first (front to back), then transparent ones (back to front).
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;

// Program variants. A shader's source may test these macros; the backend compiles one program for
// each combination it meets, with a #define for every one that holds for the draw (ShaderVariantOf):
//   TEXTURED   the material has a texture in "_MainTex". Without one the white default is sampled,
//              which gives exactly 1: the variant without it draws the same pixels, fetch spared.
//   FACE_LIT   the mesh's triangles each have one normal at their three corners, so anything worked
//              out from the normal alone is one value over a face: the shader may work it out per
//              vertex and pass it on flat instead of once for every pixel.
inline constexpr unsigned kVariantTextured = 1u << 0;
inline constexpr unsigned kVariantFaceLit = 1u << 1;

struct ShaderProperty {
    enum class Type { Color, Float, Texture };
    Type type = Type::Color;
    std::string name;
    Rgba color{};
    float value = 0.0f;
};

class Shader {
public:
    std::string name;
    std::string vertexSource;    // GLSL ES 3.00 body, without the #version line
    std::string fragmentSource;  // idem; precision comes with the version line
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    int renderQueue = kQueueOpaque;
    std::vector<ShaderProperty> properties;  // names and defaults
    unsigned variants = 0;                   // the kVariant... macros the sources test
    // Its opaque draws cover the mesh's surface where it is, writing depth (no vertex pushed, no
    // pixel discarded): a box drawn with it hides what lies behind (see Occluders).
    bool occluder = false;

    bool transparent() const { return renderQueue >= kQueueTransparent; }

    static const std::shared_ptr<const Shader>& Toon();
    static const std::shared_ptr<const Shader>& Unlit();
    static const std::shared_ptr<const Shader>& Transparent();
    static const std::shared_ptr<const Shader>& Additive();
    static const std::shared_ptr<const Shader>& Outline();
    // A built-in shader by name, or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
};

using ShaderPtr = std::shared_ptr<const Shader>;

// The version line (and precision qualifiers) for a desktop GL core or an OpenGL ES 3 context.
std::string GlslHeader(bool gles);
// The #define lines of a set of kVariant... bits.
std::string VariantDefines(unsigned variants);

class Material;
class Mesh;
// The variant of the material's shader a draw of `mesh` uses: the shader's variants that hold.
unsigned ShaderVariantOf(const Material& material, const Mesh& mesh);

}  // namespace eng
