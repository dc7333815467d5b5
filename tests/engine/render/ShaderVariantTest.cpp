// Which program variant a draw gets: the shader's own variants that hold for its material and mesh.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shapes.h"

namespace {

using eng::Mesh;
using eng::Rgba;

// Flatness is judged triangle by triangle, not for the mesh as a whole: a box with faces in six
// directions passes, and so do two merged boxes. A mesh without triangles counts as not flat.
TEST(ShaderVariant, FacesAreFlatOnlyWhenEveryTriangleHasOneNormal) {
    struct Case {
        const char* what;
        eng::MeshData data;
        bool flat;
    };
    const Case cases[] = {
        {"box", eng::shapes::Box({1, 2, 3}), true},
        {"plane", eng::shapes::Plane(2, 2, 3), true},
        {"boxes merged", eng::shapes::CompoundBuilder()
                             .Add(eng::shapes::Box({1, 1, 1}), {0, 0, 0}, Rgba::White())
                             .Add(eng::shapes::Box({1, 1, 1}), {0, 0.4f, 0}, {0, 0.3f, 0, 0.95f}, {1, 1, 1}, Rgba::White())
                             .data(),
         true},
        {"sphere", eng::shapes::Sphere(1.0f), false},
        {"cylinder", eng::shapes::Cylinder(0.5f, 1.0f), false},
        {"nothing", eng::MeshData{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Mesh(c.data).facesFlat(), c.flat) << c.what;

    // Kept until the mesh changes.
    Mesh box(eng::shapes::Box({1, 1, 1}));
    // Asking once before the edit gives the mesh an answer to keep, so the last check shows that
    // MarkChanged drops it.
    ASSERT_TRUE(box.facesFlat());
    // A unit normal (0.36 + 0.64 = 1) that lies along no axis, so this one corner disagrees with
    // the other two of its triangle.
    box.EditData().vertices[0].normal = {0.6f, 0.8f, 0.0f};
    box.MarkChanged();
    EXPECT_FALSE(box.facesFlat());
}

TEST(ShaderVariant, ADrawGetsTheVariantsOfItsShaderThatHold) {
    const Mesh box(eng::shapes::Box({1, 1, 1}));
    const Mesh sphere(eng::shapes::Sphere(1.0f));
    const auto checker = eng::Texture::Checker(8, 2, Rgba::White(), Rgba::Black());
    struct Case {
        const char* what;
        eng::ShaderPtr shader;
        eng::TexturePtr texture;
        const Mesh* mesh;
        unsigned variant;
    };
    // A white texture gives the same variant as none. The box is flat and the checker is set for
    // the unlit row too, yet it expects 0: a variant counts only if the shader has it.
    const Case cases[] = {
        {"toon box", eng::Shader::Toon(), nullptr, &box, eng::kVariantFaceLit},
        {"toon box, white texture", eng::Shader::Toon(), eng::Texture::White(), &box, eng::kVariantFaceLit},
        {"toon box, checker", eng::Shader::Toon(), checker, &box, eng::kVariantFaceLit | eng::kVariantTextured},
        {"toon sphere", eng::Shader::Toon(), nullptr, &sphere, 0u},
        {"toon sphere, checker", eng::Shader::Toon(), checker, &sphere, eng::kVariantTextured},
        {"unlit box, checker", eng::Shader::Unlit(), checker, &box, 0u},
        {"outline box", eng::Shader::Outline(), nullptr, &box, 0u},
    };
    for (const Case& c : cases) {
        eng::Material m(c.shader);
        m.SetMainTexture(c.texture);
        EXPECT_EQ(eng::ShaderVariantOf(m, *c.mesh), c.variant) << c.what;
    }
    // The OR carries no order, so VariantDefines itself fixes the order of the lines and ends each
    // with a newline.
    EXPECT_EQ(eng::VariantDefines(eng::kVariantTextured | eng::kVariantFaceLit), "#define TEXTURED\n#define FACE_LIT\n");
}

}  // namespace
