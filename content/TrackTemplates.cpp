#include "content/TrackTemplates.h"

#include <algorithm>
#include <cmath>

#include "engine/path/BezierPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/contract/SceneNames.h"
#include "game/hand/CurveSwitcher.h"
#include "game/run/GameManager.h"
#include "game/track/DropItem.h"
#include "game/track/ItemContainer.h"
#include "game/track/Stand.h"

namespace content {

using eng::GameObject;
using eng::Rgba;
using eng::Vec3;
namespace shapes = eng::shapes;

void SetUpLayers(eng::Layers& layers) {
    layers.SetName(kLayerActive, game::names::layer::kActive);
    layers.SetName(kLayerMarker, "Marker");
    layers.SetName(kLayerItem, "Item");
    layers.SetName(kLayerHand, "Hand");
    for (int l = 0; l < eng::Layers::kCount; ++l) {
        layers.SetCollision(kLayerMarker, l, l == kLayerHand);
        layers.SetCollision(kLayerItem, l,
                            l == eng::Layers::kDefault || l == kLayerActive || l == kLayerItem || l == kLayerHand);
        layers.SetCollision(kLayerHand, l, l == kLayerMarker || l == kLayerItem || l == kLayerActive);
    }
}

TrackMaterials TrackMaterials::Make() {
    TrackMaterials m;
    m.matCeiling = eng::Material::Toon(Rgba::Hex(0xF4F1EA), "Ceiling");
    m.matDesk = eng::Material::Toon(Rgba::Hex(0xE8D3B0), "Desk");
    m.matDesk3 = eng::Material::Toon(Rgba::Hex(0xC9B08A), "Desk3");
    m.matDoor1 = eng::Material::Toon(Rgba::Hex(0x6FA8DC), "Door1");
    m.matDoor2 = eng::Material::Toon(Rgba::Hex(0x3D6F9E), "Door2");
    m.matLight = eng::Material::Toon(Rgba::Hex(0xFFF7D6), "Light");
    m.matMetal1 = eng::Material::Toon(Rgba::Hex(0x9AA5B1), "Metal1");
    m.matWall = eng::Material::Toon(Rgba::Hex(0xF2E6D8), "Wall");
    m.matGround = eng::Material::Toon(Rgba::Hex(0xD9D4CC), "Ground");
    m.matGround->SetMainTexture(eng::Texture::Checker(64, 2, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE6E6E6)));
    m.matGround->SetMainTextureScale({4.0f, 6.0f});
    m.matStandLines = eng::Material::Toon(Rgba::Hex(0xE53935), "StandLines");
    m.matStandCurve = eng::Material::Toon(Rgba::Hex(0xFFE0B2), "StandCurve");
    m.matObstacle = eng::Material::Toon(Rgba::White(), "Obstacle");
    m.matItem = eng::Material::Toon(Rgba::White(), "Item");
    m.matTape = eng::Material::Toon(Rgba::Hex(0xFFD600), "Tape");
    return m;
}

TrackTemplates::TrackTemplates(eng::Scene& scene, const TrackContent& content, const TrackMaterials& materials)
    : scene_(scene),
      content_(content),
      mats_(materials),
      unitBox_(shapes::CompoundBuilder().Add(shapes::Box(Vec3(1.0f)), Vec3(0.0f), Rgba::White()).Build("UnitBox")) {}

// ---- items --------------------------------------------------------------------------------------

eng::MeshPtr TrackTemplates::ItemMesh(const ItemDef& d) {
    if (auto it = meshes_.find(d.name); it != meshes_.end()) return it->second;
    const float w = d.size.x, h = d.size.y, dz = d.size.z;
    const float r = std::min(w, dz) / 2.0f;
    const Rgba c = d.color, a = d.accent;
    shapes::CompoundBuilder b;
    auto scaled = [&](const eng::MeshData& part, const Vec3& at, const Vec3& scale, const Rgba& col) {
        b.Add(part, at, eng::Quat(1, 0, 0, 0), scale, col);
    };
    switch (d.shape) {
        case ItemShape::can:
            b.Add(shapes::Cylinder(r, h * 0.94f, 20), {0, h * 0.47f, 0}, c);
            b.Add(shapes::Cylinder(r * 1.02f, h * 0.36f, 20), {0, h * 0.5f, 0}, a);
            b.Add(shapes::Cylinder(r * 0.92f, h * 0.06f, 20), {0, h * 0.97f, 0}, Rgba::Hex(0xCFD8DC));
            break;
        case ItemShape::bottle:
            b.Add(shapes::Cylinder(r, h * 0.6f, 16), {0, h * 0.3f, 0}, c);
            b.Add(shapes::Frustum(r, r * 0.4f, h * 0.18f, 16), {0, h * 0.69f, 0}, c);
            b.Add(shapes::Cylinder(r * 0.4f, h * 0.12f, 12), {0, h * 0.84f, 0}, c);
            b.Add(shapes::Cylinder(r * 0.45f, h * 0.06f, 12), {0, h * 0.97f, 0}, a);
            b.Add(shapes::Cylinder(r * 1.02f, h * 0.22f, 16), {0, h * 0.32f, 0}, a);
            break;
        case ItemShape::box:
            b.Add(shapes::RoundedBox({w, h, dz}, std::min({w, h, dz}) * 0.12f), {0, h / 2, 0}, c);
            b.Add(shapes::Box({w * 1.01f, h * 0.22f, dz * 1.01f}), {0, h * 0.62f, 0}, a);
            break;
        case ItemShape::jar:
            b.Add(shapes::Cylinder(r, h * 0.82f, 18), {0, h * 0.41f, 0}, c);
            b.Add(shapes::Cylinder(r * 1.04f, h * 0.18f, 18), {0, h * 0.91f, 0}, a);
            break;
        case ItemShape::fruit:
            scaled(shapes::Sphere(0.5f, 10, 16), {0, h * 0.5f, 0}, {w, h, dz}, c);
            b.Add(shapes::Cylinder(r * 0.08f, h * 0.18f, 6), {0, h * 1.02f, 0}, a);
            scaled(shapes::Sphere(0.5f, 6, 8), {r * 0.25f, h * 1.02f, 0}, {r * 0.5f, r * 0.12f, r * 0.25f}, a);
            break;
        case ItemShape::carton:
            b.Add(shapes::Box({w, h * 0.78f, dz}), {0, h * 0.39f, 0}, c);
            b.Add(shapes::Box({w * 1.01f, h * 0.2f, dz * 1.01f}), {0, h * 0.45f, 0}, a);
            b.Add(shapes::Box({w * 0.7f, h * 0.22f, dz * 0.7f}), {0, h * 0.89f, 0}, c);
            break;
        case ItemShape::tube:
            b.Add(shapes::Capsule(r, h * 0.9f, 12, 4), {0, h * 0.45f, 0}, c);
            b.Add(shapes::Cylinder(r * 0.7f, h * 0.12f, 12), {0, h * 0.94f, 0}, a);
            break;
        case ItemShape::cup:
            b.Add(shapes::Frustum(r * 0.78f, r, h * 0.92f, 18), {0, h * 0.46f, 0}, c);
            b.Add(shapes::Cylinder(r * 1.02f, h * 0.08f, 18), {0, h * 0.96f, 0}, a);
            break;
        case ItemShape::ball:
            scaled(shapes::Sphere(0.5f, 12, 18), {0, h * 0.5f, 0}, {w, h, dz}, c);
            b.Add(shapes::Torus(r * 1.0f, r * 0.08f, 20, 6), {0, h * 0.5f, 0}, a);
            break;
        case ItemShape::toy:
            scaled(shapes::Sphere(0.5f, 10, 16), {0, h * 0.32f, 0}, {w, h * 0.62f, dz}, c);
            scaled(shapes::Sphere(0.5f, 10, 16), {0, h * 0.78f, 0}, {w * 0.6f, h * 0.44f, dz * 0.6f}, c);
            b.Add(shapes::Cone(r * 0.18f, r * 0.4f, 8), {-w * 0.32f, h * 0.78f, 0}, a);
            scaled(shapes::Sphere(0.5f, 6, 8), {-w * 0.26f, h * 0.86f, dz * 0.14f}, Vec3(r * 0.16f), Rgba::Black());
            scaled(shapes::Sphere(0.5f, 6, 8), {-w * 0.26f, h * 0.86f, -dz * 0.14f}, Vec3(r * 0.16f), Rgba::Black());
            break;
        case ItemShape::gadget:
            b.Add(shapes::RoundedBox({w, h, dz}, std::min({w, h, dz}) * 0.2f), {0, h / 2, 0}, c);
            b.Add(shapes::Box({w * 0.02f + 0.004f, h * 0.6f, dz * 0.75f}), {-w * 0.5f, h * 0.55f, 0}, a);
            break;
        case ItemShape::plant:
            b.Add(shapes::Frustum(r * 0.75f, r, h * 0.45f, 16), {0, h * 0.225f, 0}, c);
            scaled(shapes::Sphere(0.5f, 10, 14), {0, h * 0.68f, 0}, {w * 0.9f, h * 0.5f, dz * 0.9f}, a);
            break;
        case ItemShape::ring:
            scaled(shapes::Torus(0.36f, 0.14f, 20, 8), {0, h * 0.5f, 0}, {w, h * 2.0f, dz}, c);
            b.Add(shapes::Sphere(std::min(w, dz) * 0.08f, 6, 10), {0, h * 0.9f, 0}, a);
            break;
        case ItemShape::gem:
            b.Add(shapes::Cone(r, h * 0.6f, 8), {0, h * 0.3f, 0}, eng::Quat(0, 1, 0, 0) * eng::Quat(1, 0, 0, 0),
                  Vec3(1.0f), c);
            b.Add(shapes::Cone(r, h * 0.4f, 8), {0, h * 0.8f, 0}, a);
            break;
    }
    eng::MeshPtr mesh = b.Build(d.name);
    meshes_[d.name] = mesh;
    return mesh;
}

void TrackTemplates::MakeItem(GameObject& root, const ItemDef& d) {
    auto& item = root.AddComponent<game::DropItem>();
    item.price = d.price;
    item.color = d.color;
    item.collectable = d.collectable();
    item.dropForceMin = d.pushMin;
    item.dropForceMax = d.pushMax;
    item.weight = d.weight;
    item.sizeGizmo = d.size;
    auto& body = root.AddComponent<eng::RigidBody>();
    body.SetKinematic(true);
    // Every item weighs the same (1): the catalogue's pushes are sized for it, and a light item would
    // fly across the aisle.
    body.SetMass(1.0f);
    // Raised a hair, so a resting item does not touch the shelf it stands on.
    auto& box = root.AddComponent<eng::BoxCollider>(Vec3(d.size.x, d.size.y - 0.01f, d.size.z));
    box.SetCenter({0.0f, d.size.y / 2.0f + 0.005f, 0.0f});
    box.SetTrigger(true);
    root.SetTag(game::names::tag::kItem);
    root.SetLayer(kLayerItem);
    if (d.assortment != Assortment::quest) {
        // An ordinary item is one object: a long level holds a couple of thousand of them.
        root.AddComponent<eng::MeshRenderer>(ItemMesh(d), mats_.matItem);
        return;
    }
    // A quest item has two children, its look and the quest marker (which is the second child).
    GameObject& look = root.CreateChild("body");
    look.AddComponent<eng::MeshRenderer>(ItemMesh(d), mats_.matItem);
    // The quest marker: a star ring over the item, shown while a quest wants it.
    GameObject& marker = root.CreateChild("questMarker");
    marker.transform().SetLocalPosition({0.0f, d.size.y + 0.06f, 0.0f});
    shapes::CompoundBuilder star;
    star.Add(shapes::Torus(0.05f, 0.012f, 16, 6), Vec3(0.0f), eng::EulerDegrees({90, 0, 0}), Vec3(1.0f),
             Rgba::Hex(0xFFD600));
    star.Add(shapes::Sphere(0.025f, 6, 10), Vec3(0.0f), Rgba::Hex(0xFFAB00));
    marker.AddComponent<eng::MeshRenderer>(star.Build("QuestMarker"), mats_.matItem);
    marker.SetActive(false);
}

GameObject& TrackTemplates::Item(const std::string& name) {
    if (auto it = items_.find(name); it != items_.end()) return *it->second;
    const ItemDef* d = content_.FindItem(name);
    if (!d) throw ContentError("catalogue.json", name, "no such item");
    GameObject& t = scene_.CreateTemplate(name);
    MakeItem(t, *d);
    items_[name] = &t;
    return t;
}

// ---- pieces -------------------------------------------------------------------------------------

void TrackTemplates::AddBox(GameObject& parent, const std::string& name, const Vec3& centre, const Vec3& size,
                            const eng::MaterialPtr& m, bool solid, const Rgba& tint) {
    GameObject& g = parent.CreateChild(name);
    g.transform().SetLocalPosition(centre);
    g.transform().SetLocalScale(size);
    auto& mr = g.AddComponent<eng::MeshRenderer>(unitBox_, m);
    mr.SetTint(tint);
    if (solid) g.AddComponent<eng::BoxCollider>(Vec3(1.0f));
}

GameObject& TrackTemplates::AddTrigger(GameObject& parent, const std::string& name, const std::string& tag,
                                       const Vec3& centre, const Vec3& size, int layer) {
    GameObject& g = parent.CreateChild(name);
    g.transform().SetLocalPosition(centre);
    auto& c = g.AddComponent<eng::BoxCollider>(size);
    c.SetTrigger(true);
    g.SetTag(tag);
    g.SetLayer(layer);
    return g;
}

void TrackTemplates::AddRowContainer(GameObject& items, const Vec3& at, float length, float gap, float tagY,
                                     float frontX) {
    GameObject& row = items.CreateChild("row");
    row.transform().SetLocalPosition(at);
    auto& c = row.AddComponent<game::ItemContainer>();
    c.sortType = game::SortingType::single;
    c.sizeGizmo = length;
    c.offset = gap;
    c.content = &row.CreateChild(game::names::stand::kContent).transform();
    // The price tag: at the row's start, facing the oncoming hand, clipped to the shelf's front
    // edge: the whole plate hangs just in front of it (5 mm clear). A plate reaching back into the
    // board would have part of it, and of its text, hidden inside the shelf from most angles.
    // The plate is opaque (drawn with the shelves, into the depth buffer) and the text stands 2 mm
    // in front of it: the text's glyphs, transparent, come later and show over the plate from
    // every side the tag is read from. Two transparent things this close are drawn in the order
    // of their distances along the view, and a glyph beside the plate's centre sorted behind it at
    // an angle, so the plate covered it.
    constexpr Vec3 kPlateSize{0.18f, 0.09f, 1.0f};
    GameObject& tag = row.CreateChild("price");
    tag.transform().SetLocalPosition({frontX - 0.005f - kPlateSize.x / 2.0f - at.x, tagY, 0.02f});
    GameObject& text = tag.CreateChild(game::names::priceTag::kText);
    auto& tm = text.AddComponent<eng::TextMesh>("0");
    tm.SetCharacterSize(0.065f);
    tm.SetAnchor(eng::TextAnchor::MiddleCenter);
    text.transform().SetLocalPosition({0.0f, 0.0f, -0.002f});
    GameObject& back = tag.CreateChild(game::names::priceTag::kSprite);
    if (!plate_) {
        plate_ = eng::Sprite::Create(eng::Texture::White(), 1.0f);
        plateMaterial_ = eng::Material::Unlit(Rgba::White(), "PricePlate");
        plateMaterial_->SetMainTexture(eng::Texture::White());
    }
    back.AddComponent<eng::SpriteRenderer>(plate_).SetSharedMaterial(plateMaterial_);
    back.transform().SetLocalScale(kPlateSize);
    tag.SetActive(false);
    c.transPrice = &tag.transform();
}

void TrackTemplates::AddObstacle(GameObject& root, const Vec3& at) {
    GameObject& o = root.CreateChild("Obstacle");
    o.transform().SetLocalPosition(at);
    // The material pulses white-red; the dark base keeps the spikes readable on light shelves while
    // they are white.
    shapes::CompoundBuilder spikes;
    spikes.Add(shapes::Box({0.16f, 0.06f, 0.16f}), {0, 0.03f, 0}, Rgba::Hex(0x263238));
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? 0.04f : -0.04f), z = (i / 2 ? 0.04f : -0.04f);
        spikes.Add(shapes::Cone(0.035f, 0.14f, 8), {x, 0.13f, z}, Rgba::White());
    }
    if (!obstacle_) obstacle_ = spikes.Build("Obstacle");
    o.CreateChild("look").AddComponent<eng::MeshRenderer>(obstacle_, mats_.matObstacle);
    GameObject& coll = AddTrigger(o, "collider", game::names::tag::kObstacle, {0.0f, 0.1f, 0.0f}, {0.18f, 0.2f, 0.18f},
                                  eng::Layers::kTransparentFX);
    (void)coll;
}

namespace {
constexpr float kEndInset = 0.005f;  // 5 mm
}  // namespace

void TrackTemplates::AddCommon(GameObject& root, const StandDef& def) {
    const float L = def.length;
    root.CreateChild(game::names::stand::kPointEnd).transform().SetLocalPosition({0.0f, 0.0f, L});
    root.CreateChild(game::names::stand::kContent);
    AddTrigger(root, "zone", game::names::tag::kZone, {-0.7f, 0.8f, L / 2.0f}, {1.4f, 1.6f, L - 0.05f}, kLayerMarker);
    AddTrigger(root, game::names::stand::kTriggerEnd, game::names::tag::kRespawn, {-1.2f, 1.2f, 0.15f}, {3.0f, 2.4f, 0.2f}, kLayerMarker);
    // Posts at both ends and the plinth. What runs the stand's length (plinth, shelves, back) stops
    // kEndInset inside the posts' outer faces: a face flush with a post's would fight it in the depth
    // buffer and streak the stand's end panel.
    for (float z : {0.02f, L - 0.02f}) AddBox(root, "post", {0.0f, 0.75f, z}, {0.52f, 1.5f, 0.04f}, mats_.matMetal1, true);
    AddBox(root, "plinth", {0.0f, 0.05f, L / 2.0f}, {0.5f, 0.1f, L - 2.0f * kEndInset}, mats_.matDesk3, true);
}

void TrackTemplates::BuildStraight(GameObject& root, const StandDef& def) {
    const float L = def.length;
    AddCommon(root, def);
    AddBox(root, "back", {0.29f, 0.78f, L / 2.0f}, {0.04f, 1.46f, L - 2.0f * kEndInset}, mats_.matDesk3, true);
    GameObject& items = root.CreateChild(game::names::stand::kItems);
    std::vector<std::pair<Vec3, Vec3>> lines;  // the red edge strips, drawn as one object
    for (int s = 0; s < 3; ++s) {
        const float top = ShelfTop(static_cast<Shelf>(s));
        AddBox(root, "shelf", {0.0f, top - 0.02f, L / 2.0f}, {0.54f, 0.04f, L - 2.0f * kEndInset}, mats_.matDesk, true);
        lines.push_back({{-0.272f, top - 0.04f, L / 2.0f}, {0.008f, 0.04f, L}});
    }
    AddBoxes(root, "lines", lines, mats_.matStandLines);
    for (const RowDef& r : def.rows)
        AddRowContainer(items, {0.0f, ShelfTop(r.shelf), r.from}, r.length, r.gap, -0.04f, -0.276f);
    for (const ObstacleDef& o : def.obstacles) AddObstacle(root, {0.0f, ShelfTop(o.shelf), o.at});
    if (def.perfect) {
        // The perfect stand's switch and sound props, for its trigger at the start.
        GameObject& p = AddTrigger(root, "perfect", "Untagged", {-0.8f, 0.8f, 0.4f}, {1.6f, 1.6f, 0.3f}, kLayerMarker);
        GameObject& sw = p.CreateChild("switch");
        sw.transform().SetLocalPosition({0.7f, 0.7f, -0.3f});
        AddBox(sw, "lever", {0.0f, 0.1f, 0.0f}, {0.04f, 0.2f, 0.04f}, mats_.matStandLines, false);
        for (int i = 0; i < 3; ++i) {
            GameObject& sp = p.CreateChild("speaker" + std::to_string(i + 1));
            sp.transform().SetLocalPosition({0.85f, 1.45f, 0.6f + static_cast<float>(i) * (L - 1.2f) / 2.0f});
            AddBox(sp, "cone", Vec3(0.0f), {0.12f, 0.16f, 0.12f}, mats_.matMetal1, false);
        }
    }
}

float TrackTemplates::CurveHandHeight(const StandDef& def, float z) {
    const auto& p = def.profile;
    if (z <= p.front().x) return p.front().y;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (z <= p[i].x) {
            // The same smooth step the path's handles give between two anchors of zero slope.
            const float u = (z - p[i - 1].x) / (p[i].x - p[i - 1].x);
            const float s = u * u * (3.0f - 2.0f * u);
            return p[i - 1].y + (p[i].y - p[i - 1].y) * s;
        }
    return p.back().y;
}

void TrackTemplates::BuildCurve(GameObject& root, const StandDef& def) {
    const float L = def.length;
    AddCommon(root, def);
    // The hand's height along the stand: anchors at the profile points with level handles, so the
    // shelf runs smoothly into the switchers and the next stand.
    std::vector<eng::BezierAnchor> anchors;
    for (std::size_t i = 0; i < def.profile.size(); ++i) {
        const eng::Vec2 p = def.profile[i];
        const float in = i > 0 ? (p.x - def.profile[i - 1].x) / 3.0f : 0.0f;
        const float out = i + 1 < def.profile.size() ? (def.profile[i + 1].x - p.x) / 3.0f : 0.0f;
        anchors.emplace_back(Vec3(0.0f, p.y, p.x), Vec3(0.0f, 0.0f, -in), Vec3(0.0f, 0.0f, out));
    }
    root.CreateChild(game::names::stand::kCurve).AddComponent<eng::BezierPath>(eng::BezierCurve(anchors));
    // The shelf itself, in short tilted boards the items settle on ("Active").
    const int pieces = std::max(8, static_cast<int>(L / 0.25f));
    float top = 0.0f;
    std::vector<std::pair<Vec3, Vec3>> legs;  // one under each board, drawn as one object
    for (int i = 0; i < pieces; ++i) {
        const float z0 = L * static_cast<float>(i) / static_cast<float>(pieces);
        const float z1 = L * static_cast<float>(i + 1) / static_cast<float>(pieces);
        const float y0 = CurveHandHeight(def, z0) - kItemBelowHand, y1 = CurveHandHeight(def, z1) - kItemBelowHand;
        top = std::max(top, std::max(y0, y1));
        const float len = std::sqrt((z1 - z0) * (z1 - z0) + (y1 - y0) * (y1 - y0));
        GameObject& board = root.CreateChild("board");
        const float angle = std::atan2(y1 - y0, z1 - z0) * eng::kRad2Deg;
        board.transform().SetLocalPosition({0.0f, (y0 + y1) / 2.0f - 0.02f, (z0 + z1) / 2.0f});
        board.transform().SetLocalEulerAngles({-angle, 0.0f, 0.0f});
        board.transform().SetLocalScale({0.54f, 0.04f, len + 0.01f});
        board.AddComponent<eng::MeshRenderer>(unitBox_, mats_.matStandCurve);
        board.AddComponent<eng::BoxCollider>(Vec3(1.0f));
        board.SetLayer(kLayerActive);
        const float below = std::min(y0, y1) - 0.04f;
        legs.push_back({{0.24f, below / 2.0f, (z0 + z1) / 2.0f}, {0.03f, below, len}});
    }
    AddBoxes(root, "legs", legs, mats_.matDesk3);
    GameObject& items = root.CreateChild(game::names::stand::kItems);
    // The row hangs above the shelf; the fill settles every item down onto the boards.
    const float rowY = top + 0.3f;
    const float tagY = CurveHandHeight(def, def.row.from) - kItemBelowHand - 0.04f - rowY;
    AddRowContainer(items, {0.0f, rowY, def.row.from}, def.row.length, def.row.gap, tagY, -0.27f);
    for (const ObstacleDef& o : def.obstacles)
        AddObstacle(root, {0.0f, CurveHandHeight(def, o.at) - kItemBelowHand, o.at});
}

void TrackTemplates::BuildPyramid(GameObject& root, const StandDef& def) {
    const float L = def.length;
    const float table = 0.55f;  // the stacks' middle layer meets the hand at 0.8
    AddCommon(root, def);
    AddBox(root, "table", {0.0f, table - 0.02f, L / 2.0f}, {0.6f, 0.04f, L}, mats_.matDesk, true);
    AddBox(root, "tableFront", {-0.3f, table / 2.0f, L / 2.0f}, {0.02f, table, L}, mats_.matDesk3, false);
    AddBox(root, "line", {-0.312f, table - 0.04f, L / 2.0f}, {0.008f, 0.04f, L}, mats_.matStandLines, false);
    GameObject& items = root.CreateChild(game::names::stand::kItems);
    for (const StackDef& st : def.stacks) {
        const ItemDef& d = *content_.FindItem(st.item);
        const float depth = d.size.z + 0.01f;
        AddRowContainer(items, {0.0f, table, st.from}, static_cast<float>(st.base) * depth, 0.01f, -0.04f, -0.316f);
        GameObject& row = items.child(items.childCount() - 1);
        auto* c = row.GetComponent<game::ItemContainer>();
        c->prefabs = {&Item(st.item)};
        GameObject& content = c->content->gameObject();
        for (int layer = 0; layer < st.layers; ++layer)
            for (int k = 0; k < st.base - layer; ++k) {
                GameObject& it = content.CreateChild(st.item);
                MakeItem(it, d);
                it.transform().SetLocalPosition({0.0f, static_cast<float>(layer) * (d.size.y + 0.005f),
                                                 depth * (static_cast<float>(k) + 0.5f + 0.5f * static_cast<float>(layer))});
            }
    }
    for (const ObstacleDef& o : def.obstacles) AddObstacle(root, {-0.05f, table, o.at});
}

GameObject& TrackTemplates::Stand(const StandDef& def) {
    GameObject& root = scene_.CreateTemplate(def.ID);
    auto& s = root.AddComponent<game::Stand>();
    s.ID = def.ID;
    s.allowedID = def.allowedID;
    s.excludeItems = def.excludeItems;
    s.standType = def.kind;
    s.difficulty = def.difficulty;
    s.weight = def.weight;
    if (def.kind == game::StandType::curve)
        BuildCurve(root, def);
    else if (def.kind == game::StandType::pyramid)
        BuildPyramid(root, def);
    else
        BuildStraight(root, def);
    return root;
}

GameObject& TrackTemplates::Switcher(game::StandType target) {
    const char* names[] = {"SwitcherLinear", "SwitcherCurve", "SwitcherPyramid"};
    GameObject& root = scene_.CreateTemplate(names[static_cast<int>(target)]);
    root.AddComponent<game::CurveSwitcher>().targetStandType = target;
    auto& c = root.AddComponent<eng::BoxCollider>(Vec3(1.6f, 2.0f, 0.3f));
    c.SetCenter({-0.8f, 1.0f, 0.2f});
    c.SetTrigger(true);
    root.SetLayer(kLayerMarker);
    // A low divider with a sign on a pole between the two kinds of stand.
    const float len = target == game::StandType::curve ? 1.4f : 1.2f;
    AddBox(root, "base", {0.0f, 0.05f, len / 2.0f}, {0.5f, 0.1f, len}, mats_.matDesk3, true);
    AddBox(root, "pole", {0.1f, 0.75f, len / 2.0f}, {0.04f, 1.5f, 0.04f}, mats_.matMetal1, false);
    const Rgba signs[] = {Rgba::Hex(0x4FC3F7), Rgba::Hex(0xFFB74D), Rgba::Hex(0xAED581)};
    AddBox(root, "sign", {0.1f, 1.45f, len / 2.0f}, {0.06f, 0.22f, 0.5f}, mats_.matStandLines, false,
           signs[static_cast<int>(target)]);
    return root;
}

GameObject& TrackTemplates::Room() {
    GameObject& root = scene_.CreateTemplate("Room");
    const float L = kRoomLength;
    GameObject& floor = root.CreateChild("floor");
    // Floor and walls are thick slabs (their inner faces are what shows), so an item thrown hard
    // cannot pass through them between two physics steps.
    floor.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    floor.transform().SetLocalScale({7.0f, 1.0f, L});
    floor.AddComponent<eng::MeshRenderer>(unitBox_, mats_.matGround);
    floor.AddComponent<eng::BoxCollider>(Vec3(1.0f));
    floor.SetTag(game::names::tag::kFinish);
    AddBox(root, "wallLeft", {-3.05f, 1.6f, 0.0f}, {1.0f, 3.2f, L}, mats_.matWall, true);
    AddBox(root, "wallRight", {3.65f, 1.6f, 0.0f}, {1.0f, 3.2f, L}, mats_.matWall, true);
    AddBox(root, "ceiling", {0.3f, 3.25f, 0.0f}, {5.9f, 0.1f, L}, mats_.matCeiling, false);
    AddBox(root, "skirting", {-2.53f, 0.06f, 0.0f}, {0.04f, 0.12f, L}, mats_.matMetal1, false);
    // The fittings, one object per material: a long level places seventy sections.
    AddBoxes(root, "doors", {{{-2.54f, 1.0f, -3.0f}, {0.04f, 2.0f, 1.1f}}, {{-2.54f, 1.0f, 3.0f}, {0.04f, 2.0f, 1.1f}}},
             mats_.matDoor1);
    AddBoxes(root, "doorTrims",
             {{{-2.545f, 2.05f, -3.0f}, {0.05f, 0.1f, 1.3f}},
              {{-2.5f, 1.0f, -2.6f}, {0.04f, 0.04f, 0.12f}},
              {{-2.545f, 2.05f, 3.0f}, {0.05f, 0.1f, 1.3f}},
              {{-2.5f, 1.0f, 3.4f}, {0.04f, 0.04f, 0.12f}}},
             mats_.matDoor2);
    AddBoxes(root, "lamps",
             {{{-0.4f, 3.17f, -L / 3.0f}, {0.5f, 0.06f, 1.6f}},
              {{-0.4f, 3.17f, 0.0f}, {0.5f, 0.06f, 1.6f}},
              {{-0.4f, 3.17f, L / 3.0f}, {0.5f, 0.06f, 1.6f}}},
             mats_.matLight);
    AddTrigger(root, "roomMarker", game::names::tag::kRoom, {-0.6f, 1.2f, 0.0f}, {3.6f, 2.4f, 0.2f}, kLayerMarker);
    return root;
}

void TrackTemplates::AddShopBehindStart(GameObject& firstStand) {
    // Every level places its first stand at the start and its first room section a fixed way on,
    // so the section before that room has a fixed place in the first stand's frame. Behind every
    // later room section lies the previous one, so only the first stand carries this.
    // The same holds for the section after that room: the camera looks down the aisle, and before
    // the hand reaches the first room's marker (and the next room is built over it) the view from
    // the start reaches past the first room's far end.
    const float L = kRoomLength;
    for (const auto& [name, dz] : {std::pair<const char*, float>{"behind", -L}, {"ahead", L}}) {
        GameObject& shell = firstStand.CreateChild(name);
        shell.transform().SetLocalPosition(game::GameManager::firstRoomPos - game::GameManager::startPos + Vec3(0.0f, 0.0f, dz));
        AddBox(shell, "floor", {0.0f, -0.5f, 0.0f}, {7.0f, 1.0f, L}, mats_.matGround, false);
        AddBox(shell, "wallLeft", {-3.05f, 1.6f, 0.0f}, {1.0f, 3.2f, L}, mats_.matWall, false);
        AddBox(shell, "wallRight", {3.65f, 1.6f, 0.0f}, {1.0f, 3.2f, L}, mats_.matWall, false);
        AddBox(shell, "ceiling", {0.3f, 3.25f, 0.0f}, {5.9f, 0.1f, L}, mats_.matCeiling, false);
    }
}

void TrackTemplates::AddBoxes(GameObject& parent, const std::string& name,
                              const std::vector<std::pair<Vec3, Vec3>>& boxes, const eng::MaterialPtr& m) {
    shapes::CompoundBuilder b;
    for (const auto& [centre, size] : boxes)
        b.Add(shapes::Box(Vec3(1.0f)), centre, eng::Quat(1, 0, 0, 0), size, Rgba::White());
    parent.CreateChild(name).AddComponent<eng::MeshRenderer>(b.Build(name), m);
}

GameObject& TrackTemplates::Finish() {
    GameObject& root = scene_.CreateTemplate("Finish");
    AddTrigger(root, "finishLine", game::names::tag::kFinish, {-1.0f, 1.2f, 1.0f}, {3.0f, 2.4f, 0.2f}, kLayerMarker);
    // The arch over the aisle and the podium beside it.
    AddBox(root, "archLeft", {-1.6f, 1.2f, 1.0f}, {0.12f, 2.4f, 0.12f}, mats_.matMetal1, true);
    AddBox(root, "archRight", {0.6f, 1.2f, 1.0f}, {0.12f, 2.4f, 0.12f}, mats_.matMetal1, true);
    AddBox(root, "archTop", {-0.5f, 2.45f, 1.0f}, {2.4f, 0.3f, 0.12f}, mats_.matStandLines, false);
    GameObject& lenta = root.CreateChild(game::names::finish::kTape);
    lenta.transform().SetLocalPosition({-0.5f, 0.9f, 1.05f});
    for (float side : {-1.0f, 1.0f}) {
        GameObject& half = lenta.CreateChild(side < 0 ? "left" : "right");
        half.transform().SetLocalPosition({side * 0.5f, 0.0f, 0.0f});
        half.AddComponent<eng::RigidBody>().SetKinematic(true);
        half.AddComponent<eng::BoxCollider>(Vec3(1.0f, 0.08f, 0.02f));
        AddBox(half, "tape", Vec3(0.0f), {1.0f, 0.08f, 0.01f}, mats_.matTape, false);
    }
    lenta.SetActive(false);

    // The next skin: a statuette on a low podium past the tape, on the open floor right of the
    // aisle, where the camera that stays behind at the finish sees it whole beside the raised hand
    // (never behind it, and clear of the screen's edges in a portrait window). The podium's front
    // says what it is; while the skin is still levels away the figure holds the banner with the
    // level over its head. Both places are the same: the banner is what tells them apart.
    const Vec3 stand{0.99f, 0.0f, 4.0f};
    constexpr float kPodiumHeight = 0.2f;
    constexpr float kFigureScale = 0.35f;
    const Vec3 base = stand + Vec3(0.0f, kPodiumHeight, 0.0f);
    GameObject& podium = root.CreateChild(game::names::finish::kPodium);
    podium.transform().SetLocalPosition(stand);
    AddBox(podium, "block", {0.0f, kPodiumHeight / 2.0f, 0.0f}, {0.34f, kPodiumHeight, 0.3f}, mats_.matDesk, true);
    AddBox(podium, "rim", {0.0f, kPodiumHeight - 0.01f, 0.0f}, {0.37f, 0.02f, 0.33f}, mats_.matStandLines, false);
    GameObject& caption = podium.CreateChild("caption");
    caption.transform().SetLocalPosition({0.0f, kPodiumHeight * 0.45f, -0.152f});
    auto& captionText = caption.AddComponent<eng::TextMesh>("NEW SKIN");
    captionText.SetCharacterSize(0.05f);
    captionText.SetAnchor(eng::TextAnchor::MiddleCenter);
    captionText.SetAlignment(eng::TextAlignment::Center);
    captionText.SetColor(Rgba::Hex(0x263238));
    podium.SetActive(false);  // shown with a figure
    for (const char* place : {game::names::finish::kSkinPos, game::names::finish::kSkinPos2}) {
        GameObject& marker = root.CreateChild(place);
        marker.transform().SetLocalPosition(base);
        marker.transform().SetLocalScale(Vec3(kFigureScale));
    }
    root.CreateChild(game::names::finish::kIKTarget).transform().SetLocalPosition(base + Vec3(0.0f, 0.9f, -0.2f) * kFigureScale);
    GameObject& banner = root.CreateChild(game::names::finish::kBanner);
    banner.transform().SetLocalPosition(base + Vec3(0.0f, 1.1f, 0.1f) * kFigureScale + Vec3(0.0f, 0.06f, 0.0f));
    AddBox(banner, "board", {0.0f, 0.0f, 0.02f}, {0.3f, 0.21f, 0.02f}, mats_.matLight, false);
    GameObject& txt = banner.CreateChild(game::names::finish::kBannerText);
    auto& tm = txt.AddComponent<eng::TextMesh>("LEVEL\n2");
    tm.SetCharacterSize(0.055f);
    tm.SetAnchor(eng::TextAnchor::MiddleCenter);
    tm.SetAlignment(eng::TextAlignment::Center);
    tm.SetColor(Rgba::Hex(0x263238));
    banner.SetActive(false);  // shown when the figure holds it
    return root;
}

}  // namespace content
