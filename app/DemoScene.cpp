/*
 * Builds a shop scene from primitive shapes and, if asked, adds moving effects. BuildDemoScene
 * sets up the camera, light, floor and wall, then repeats a shelf unit along z and stocks its
 * boards from DemoItemLods, which builds the item meshes once at two roundnesses and hands the
 * same ones to every call. One running item counter picks each item's mesh, price, turn and
 * material, so equal options give an equal layout. Each item mesh has its base at y = 0, so it can
 * be placed straight at a board's top height.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/core/Time.h"

namespace app {

namespace {

using eng::Rgba;
using eng::Vec3;
namespace shapes = eng::shapes;

// Heights of the three shelf boards (the hand's three shelf heights are just above them).
constexpr float kBoardY[3] = {0.22f, 0.72f, 1.22f};
// Measured along z; units repeat every kStandLength + 0.4 = 3.4, which leaves a gap between
// neighbours.
constexpr float kStandLength = 3.0f;
constexpr float kStandX = 0.55f;   // the shelf unit's front edge, right of the track
constexpr float kShelfDepth = 0.42f;

// Items are a few dozen pixels on screen: 12 sides are round enough up close and 6 further away
// (the second level of detail); ends hidden inside another part are left open.
using shapes::Caps;

// Parts are placed by their centres and stacked: body 0 to 0.2, shoulder to 0.27, neck to 0.32,
// and a cap that overlaps the neck's open top. The label's radius is 0.002 larger than the body's
// so that the two surfaces don't coincide and flicker. The thin neck and cap get two thirds of the
// sides: 8 for a kRound of 12, 4 for 6.
eng::MeshPtr Bottle(Rgba body, Rgba label, Rgba cap, int kRound) {
    shapes::CompoundBuilder b;
    b.Add(shapes::Cylinder(0.06f, 0.2f, kRound, Caps::Bottom), {0, 0.1f, 0}, body);
    b.Add(shapes::Cylinder(0.062f, 0.08f, kRound, Caps::None), {0, 0.1f, 0}, label);
    b.Add(shapes::Frustum(0.06f, 0.022f, 0.07f, kRound, Caps::None), {0, 0.235f, 0}, body);
    b.Add(shapes::Cylinder(0.022f, 0.05f, kRound * 2 / 3, Caps::None), {0, 0.295f, 0}, body);
    b.Add(shapes::Cylinder(0.026f, 0.025f, kRound * 2 / 3, Caps::Top), {0, 0.33f, 0}, cap);
    return b.Build("bottle");
}

// The rims are narrower than the body (0.046 against 0.05), so two frustums of zero height serve
// as flat rings that close the step at y = 0.01 and y = 0.15, where the open body ends.
eng::MeshPtr Can(Rgba body, Rgba rim, int kRound) {
    shapes::CompoundBuilder b;
    b.Add(shapes::Cylinder(0.05f, 0.14f, kRound, Caps::None), {0, 0.08f, 0}, body);
    b.Add(shapes::Cylinder(0.046f, 0.012f, kRound, Caps::Bottom), {0, 0.006f, 0}, rim);
    b.Add(shapes::Cylinder(0.046f, 0.012f, kRound, Caps::Top), {0, 0.156f, 0}, rim);
    b.Add(shapes::Frustum(0.046f, 0.05f, 0.0f, kRound, Caps::None), {0, 0.01f, 0}, body);
    b.Add(shapes::Frustum(0.05f, 0.046f, 0.0f, kRound, Caps::None), {0, 0.15f, 0}, body);
    return b.Build("can");
}

// Takes a roundness like the other items but has nothing round, so both levels of detail get the
// same shape. The band is 0.005 wider and deeper than the box and so stands 0.0025 proud on each
// side.
eng::MeshPtr CerealBox(Rgba body, Rgba band, int /*round*/) {
    shapes::CompoundBuilder b;
    b.Add(shapes::Box({0.16f, 0.26f, 0.07f}), {0, 0.13f, 0}, body);
    b.Add(shapes::Box({0.165f, 0.06f, 0.075f}), {0, 0.17f, 0}, band);
    return b.Build("cereal");
}

// Only the fruit follows kRound; the stem and leaf are tiny and keep fixed side counts. The stem
// starts at y = 0.105, inside the sphere whose top is at 0.11, so its open lower end is hidden.
// The leaf is a sphere flattened to 0.35 of its height and tilted.
eng::MeshPtr Apple(Rgba skin, int kRound) {
    shapes::CompoundBuilder b;
    b.Add(shapes::Sphere(0.055f, kRound / 2 + 1, kRound), {0, 0.055f, 0}, skin);
    b.Add(shapes::Cylinder(0.006f, 0.03f, 5, Caps::Top), {0, 0.12f, 0}, Rgba::Hex(0x6b4a2a));
    b.Add(shapes::Sphere(0.018f, 3, 6), eng::Vec3(0.02f, 0.118f, 0), eng::EulerDegrees({0, 0, 40}), {1.0f, 0.35f, 0.7f},
          Rgba::Hex(0x3faa3a));
    return b.Build("apple");
}

eng::MeshPtr Jar(Rgba glass, Rgba lid, int kRound) {
    shapes::CompoundBuilder b;
    b.Add(shapes::RoundedBox({0.11f, 0.14f, 0.11f}, 0.03f, kRound >= 12 ? 2 : 1), {0, 0.07f, 0}, glass);
    b.Add(shapes::Cylinder(0.048f, 0.03f, kRound, Caps::Top), {0, 0.155f, 0}, lid);
    return b.Build("jar");
}

eng::MeshPtr Donut(Rgba dough, Rgba icing, int kRound) {
    eng::MeshData ring = shapes::Torus(0.05f, 0.025f, kRound, kRound / 2);
    // Icing on the upper half.
    for (eng::Vertex& v : ring.vertices) v.color = eng::Color32::From(v.normal.y > 0.3f ? icing : dough);
    eng::MeshData d;
    d.Append(ring, glm::translate(eng::Mat4(1.0f), Vec3(0, 0.025f, 0)));
    return std::make_shared<eng::Mesh>(std::move(d), "donut");
}

// Moves its object round an ellipse in front of the shelves (the trail needs something to follow).
struct Orbit : eng::Component {
    Vec3 centre{0.15f, 0.75f, 1.6f};
    Vec3 radii{0.25f, 0.3f, 0.9f};
    float period = 2.4f;
    // Sets the world position from the clock alone, so the object's starting position has no
    // lasting effect. Height swings twice per turn: with a period of 2.4 s it peaks at y = 1.05
    // after 0.3 s and is back at 0.75 after 0.6 s, when z reaches its far end, 2.5.
    void Update() override {
        const float a = static_cast<float>(eng::Time::time()) / period * 2.0f * eng::kPi;
        transform().SetPosition(centre + Vec3(radii.x * std::cos(a), radii.y * std::sin(2.0f * a), radii.z * std::sin(a)));
    }
};

// Indexed by the same k as the item list in DemoItemLods, so it needs an entry for each kind
// there.
const char* const kPrices[] = {"15", "40", "7", "120", "65", "9", "250", "30"};

}  // namespace

const std::vector<std::vector<eng::MeshLod>>& DemoItemLods() {
    static const std::vector<std::vector<eng::MeshLod>> items = [] {
        const auto make = [](int round) {
            return std::vector<eng::MeshPtr>{
                Bottle(Rgba::Hex(0x3aa0ff), Rgba::Hex(0xffffff), Rgba::Hex(0xff4040), round),
                Can(Rgba::Hex(0xff4d4d), Rgba::Hex(0xc8c8d0), round),
                CerealBox(Rgba::Hex(0xffc23b), Rgba::Hex(0x3b6bff), round),
                Apple(Rgba::Hex(0xe8312f), round),
                Jar(Rgba::Hex(0x9be37a), Rgba::Hex(0xffd23b), round),
                Donut(Rgba::Hex(0xe0a060), Rgba::Hex(0xff7ac8), round),
                Can(Rgba::Hex(0x42d18a), Rgba::Hex(0xffffff), round),
                Bottle(Rgba::Hex(0x9b59ff), Rgba::Hex(0xffe14d), Rgba::Hex(0xffffff), round),
            };
        };
        const auto near = make(12), far = make(6);
        std::vector<std::vector<eng::MeshLod>> out;
        // Both lists come from the same lambda, so index i is the same kind of item in each; the
        // finer mesh goes first.
        for (std::size_t i = 0; i < near.size(); ++i) out.push_back({{near[i], 0.05f}, {far[i], 0.0f}});
        return out;
    }();
    return items;
}

void BuildDemoScene(eng::Scene& scene, const DemoSceneOptions& o) {
    auto& rs = scene.System<eng::RenderSystem>();
    rs.SetAmbient({0.16f, 0.15f, 0.2f, 1.0f});

    // Camera: beside the track at hand height, looking ahead along the shelves.
    eng::GameObject& camGo = scene.CreateObject("MainCamera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({-0.35f, 1.05f, -1.6f});
    camGo.transform().LookAt({0.45f, 0.62f, 1.6f});
    auto& cam = camGo.AddComponent<eng::Camera>();
    cam.SetFieldOfView(50.0f);
    cam.SetClipPlanes(0.05f, 60.0f);
    cam.SetBackgroundColor(Rgba::Hex(0xbfe6ff));

    eng::GameObject& lightGo = scene.CreateObject("Light");
    // From high up, ahead and across the track: tops in the highlight, fronts in the middle band,
    // the sides turned to the track in shadow.
    lightGo.transform().LookAt(Vec3(-0.35f, -0.8f, 0.5f));
    lightGo.AddComponent<eng::Light>();

    // Materials the colour themes would recolour.
    auto matGround = eng::Material::Toon(Rgba::White(), "matGround");
    matGround->SetMainTexture(eng::Texture::Checker(64, 2, Rgba::Hex(0xf4efe6), Rgba::Hex(0xd9d0c3)));
    matGround->SetMainTextureScale({6.0f, 24.0f});
    matGround->SetColor("_SColor", Rgba::Hex(0x9c98b8));
    auto matWall = eng::Material::Toon(Rgba::Hex(0xffd9a8), "matWall");
    matWall->SetMainTexture(eng::Texture::Stripes(64, 8, Rgba::White(), Rgba::Hex(0xf2ece4), false));
    matWall->SetMainTextureScale({1.0f, 1.0f});
    auto matDesk = eng::Material::Toon(Rgba::Hex(0x4f8fd6), "matDesk");
    matDesk->SetColor("_HColor", Rgba::Hex(0xffffff));
    matDesk->SetColor("_SColor", Rgba::Hex(0x5a6aa8));
    auto matMetal = eng::Material::Toon(Rgba::Hex(0xd0d4dc), "matMetal1");

    // Three stands give 3 * 3.4 + 6 = 16.2. Shifted back by 2, floor and wall run from z = -2,
    // behind the camera at -1.6, to 14.2, well past the last unit's end at 9.8.
    const float trackLength = static_cast<float>(o.stands) * (kStandLength + 0.4f) + 6.0f;
    {
        eng::GameObject& floor = scene.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, 0.0f, trackLength * 0.5f - 2.0f});
        floor.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(shapes::Plane(6.0f, trackLength, 1)),
                                              matGround);
        eng::GameObject& wall = scene.CreateObject("Wall");
        // Centred at x = 1.02 and 0.1 thick, so its near face at 0.97 meets the rear edge of the
        // shelves.
        wall.transform().SetPosition({kStandX + kShelfDepth + 0.05f, 1.5f, trackLength * 0.5f - 2.0f});
        wall.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(shapes::Box({0.1f, 3.0f, trackLength})),
                                             matWall);
    }

    // Shelf units: a back panel, side panels, three boards; items on every board.
    const auto board = std::make_shared<eng::Mesh>(shapes::RoundedBox({kShelfDepth, 0.04f, kStandLength}, 0.015f, 2));
    const auto side = std::make_shared<eng::Mesh>(shapes::RoundedBox({kShelfDepth, 1.5f, 0.05f}, 0.015f, 2));
    const auto back = std::make_shared<eng::Mesh>(shapes::Box({0.03f, 1.5f, kStandLength}));
    const auto strip = std::make_shared<eng::Mesh>(shapes::Box({0.01f, 0.05f, kStandLength}));
    std::vector<eng::MaterialPtr> itemMats;
    // At least one material is made even when the option is 0, because the items pick theirs with
    // a modulo by the list's size.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, o.itemMaterials); ++i) {
        auto m = eng::Material::Toon(Rgba::White(), "matItems" + std::to_string(i));
        // A touch of difference in the shadow per material, so that distinct materials really are.
        m->SetColor("_SColor", Rgba(0.55f, 0.55f, 0.65f + 0.02f * static_cast<float>(i % 5)));
        itemMats.push_back(m);
    }
    const auto& items = DemoItemLods();
    // Runs on across shelves and stands instead of restarting: with 10 items per board and 8
    // kinds, the second board begins at kind 2 and the third at kind 4, so the boards don't look
    // alike.
    int itemIndex = 0;
    for (int s = 0; s < o.stands; ++s) {
        eng::GameObject& stand = scene.CreateObject("Stand" + std::to_string(s));
        const float z0 = static_cast<float>(s) * (kStandLength + 0.4f);
        // The unit's origin is the middle of its footprint at floor level; the children's
        // positions below are relative to it, with the front edge at x = -0.21.
        stand.transform().SetPosition({kStandX + kShelfDepth * 0.5f, 0.0f, z0 + kStandLength * 0.5f});
        const auto part = [&](const eng::MeshPtr& mesh, const eng::MaterialPtr& mat, Vec3 at, const char* name) {
            eng::GameObject& g = scene.CreateObject(name, &stand);
            g.transform().SetLocalPosition(at);
            g.AddComponent<eng::MeshRenderer>(mesh, mat);
        };
        part(back, matDesk, {kShelfDepth * 0.5f - 0.015f, 0.75f, 0.0f}, "back");
        part(side, matDesk, {0.0f, 0.75f, -kStandLength * 0.5f}, "side");
        part(side, matDesk, {0.0f, 0.75f, kStandLength * 0.5f}, "side");
        for (int b = 0; b < 3; ++b) {
            // The board is 0.04 thick, so centring it 0.02 lower puts its top exactly at kBoardY,
            // where the items stand.
            part(board, matDesk, {0.0f, kBoardY[b] - 0.02f, 0.0f}, "board");
            part(strip, matMetal, {-kShelfDepth * 0.5f - 0.005f, kBoardY[b] - 0.02f, 0.0f}, "priceStrip");
            for (int i = 0; i < o.itemsPerShelf; ++i) {
                // Centres the items in equal slots, keeping 0.1 free at each end: 10 items sit
                // from z = -1.26 to 1.26, 0.28 apart. With no items the loop doesn't run, so
                // nothing is divided by zero.
                const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(o.itemsPerShelf);
                const float z = (t - 0.5f) * (kStandLength - 0.2f);
                const std::size_t k = static_cast<std::size_t>(itemIndex) % items.size();
                eng::GameObject& item = scene.CreateObject("item", &stand);
                item.SetTag("Item");
                item.transform().SetLocalPosition({-0.02f, kBoardY[b], z});
                item.transform().SetLocalEulerAngles({0.0f, static_cast<float>((itemIndex * 37) % 360), 0.0f});
                auto& renderer = item.AddComponent<eng::MeshRenderer>();
                renderer.SetLods(items[k]);
                renderer.SetSharedMaterial(itemMats[static_cast<std::size_t>(itemIndex) % itemMats.size()]);
                if (o.priceTags) {
                    eng::GameObject& tag = scene.CreateObject("price", &stand);
                    // The strip's front face is at -0.22 from the unit's middle; the text sits
                    // 0.002 in front of it so that it isn't buried.
                    tag.transform().SetLocalPosition({-kShelfDepth * 0.5f - 0.012f, kBoardY[b] - 0.02f, z});
                    tag.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
                    auto& text = tag.AddComponent<eng::TextMesh>(std::string(kPrices[k]) + "$");
                    text.SetCharacterSize(0.045f);
                    text.SetColor(Rgba::Hex(0x1e2a4a));
                }
                ++itemIndex;
            }
        }
    }

    if (o.effects) {
        eng::GameObject& confetti = scene.CreateObject("Confetti");
        confetti.transform().SetPosition({0.2f, 0.3f, 2.2f});
        auto settings = eng::ParticleSettings::Confetti();
        // Nothing here starts the confetti by hand, so it has to start itself and keep repeating.
        settings.playOnAwake = true;
        settings.looping = true;
        settings.duration = 1.5f;
        confetti.AddComponent<eng::ParticleSystem>(settings);

        // A glowing mote circling in front of the shelves, with a trail behind it.
        eng::GameObject& mote = scene.CreateObject("Mote");
        mote.transform().SetPosition({0.1f, 0.9f, 1.0f});
        mote.AddComponent<eng::ParticleSystem>(eng::ParticleSettings::Aura(Rgba::Hex(0xfff3a0)));
        auto& trail = mote.AddComponent<eng::TrailRenderer>();
        // A quarter of Orbit's 2.4 s period, so the tail spans about a quarter turn and never
        // closes on itself.
        trail.SetTime(0.6f);
        trail.SetWidths(0.05f, 0.0f);
        trail.SetColors(Rgba::Hex(0xffe066), {1.0f, 0.5f, 0.2f, 0.0f});
        mote.AddComponent<Orbit>();
    }
}

}  // namespace app
