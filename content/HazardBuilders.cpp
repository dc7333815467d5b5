/*
 * Turns already built track templates into playable ones by adding components, trigger volumes and
 * small props to them in place. AddTrackHazards is the entry point: it walks the asset handles and
 * passes each template to helpers that look up children by name, so the templates must have their
 * named pieces before it runs. A helper that finds no such piece leaves the template as it was.
 * Obstacles, Perfect, Tape and Tidy also skip what already carries their component, while
 * WatchingCamera and SaleSigns add new objects on every call, so run this once per set of assets.
 */
#include "content/HazardBuilders.h"

#include <string>
#include <vector>

#include "content/SoundSet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/TextureGlitch.h"
#include "game/hand/Collider_Assistant.h"
#include "game/hand/Lenta.h"
#include "game/hand/Movable.h"
#include "game/hand/ObstacleZone.h"
#include "game/hand/PerfectTrigger.h"
#include "game/hand/SpyZone.h"
#include "game/hand/Visibility.h"
#include "game/track/Stand.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Rgba;
using eng::Vec3;

// Builds a new mesh on every call, with no cache behind it, so repeated sizes are not shared.
eng::MeshPtr BoxMesh(const Vec3& size) { return std::make_shared<eng::Mesh>(eng::shapes::Box(size)); }

// Looks up one named piece and gives it a Visibility only if it has a renderer and doesn't have
// one yet; a missing piece is ignored.
void Tidy(GameObject& root, const char* child) {
    if (GameObject* piece = root.FindChild(child))
        if (piece->GetComponent<eng::Renderer>() && !piece->GetComponent<game::Visibility>())
            piece->AddComponent<game::Visibility>();
}

// Picks obstacles among the stand's direct children by comparing their name, not their tag, with
// the obstacle constant. An obstacle that already has a zone is left alone, and either of the
// "collider" and "look" children may be absent, in which case that part of the zone stays unset.
void Obstacles(GameObject& stand) {
    for (std::size_t i = 0; i < stand.childCount(); ++i) {
        GameObject& o = stand.child(i);
        if (o.name() != game::names::tag::kObstacle || o.GetComponent<game::ObstacleZone>()) continue;
        auto& zone = o.AddComponent<game::ObstacleZone>();
        if (GameObject* c = o.FindChild("collider")) zone.collTrans = &c->transform();
        if (GameObject* look = o.FindChild("look")) zone.bones.emplace_back(&look->transform());
        zone.size = Vec3(0.18f, 0.2f, 0.18f);
        zone.colorGizmo = Rgba(1.0f, 0.2f, 0.2f);
    }
}

// A CCTV camera on top of the stand at `z`, its sight a scan line across the shelves' front.
void WatchingCamera(GameObject& stand, float z) {
    // Function statics: made on the first call and then shared by the cameras of all stands, so
    // changing one of these materials changes every camera.
    static const eng::MaterialPtr body = eng::Material::Toon(Rgba::Hex(0x37474f), "SpyCamera");
    static const eng::MaterialPtr lens = eng::Material::Unlit(Rgba::Hex(0x111418), "SpyLens");
    static const eng::MaterialPtr beam = eng::Material::Unlit(Rgba::Hex(0xff2a2a), "SpySight");
    static const eng::MaterialPtr glow = eng::Material::Transparent(Rgba::Hex(0xff3030, 0.28f), "SpyGlow");

    // The watching camera's object sits at the aisle edge of the shelves; its own volume covers
    // the stretch of aisle the hand passes through under it.
    GameObject& spy = stand.CreateChild("SpyCamera");
    // The offsets below are in this object's space, so -0.32 has to be added to get stand space.
    // The sight at x 0.07 sits at -0.25, and its 0.5 wide trigger covers -0.50 to 0.00 there.
    spy.transform().SetLocalPosition({-0.32f, 0.0f, z});
    spy.SetLayer(kLayerMarker);

    // The first child is the sight (SpyZone takes it on its first frame).
    GameObject& sight = spy.CreateChild("sight");
    sight.SetLayer(kLayerMarker);
    sight.transform().SetLocalPosition({0.07f, 0.4f, 0.0f});
    auto& sc = sight.AddComponent<eng::BoxCollider>(Vec3(0.5f, 0.06f, 0.08f));
    sc.SetTrigger(true);
    sight.AddComponent<game::Collider_Assistant>();
    // The drawn beam is 0.56 wide against the trigger's 0.5, so it shows 0.03 past the trigger at
    // each end.
    sight.AddComponent<eng::MeshRenderer>(BoxMesh({0.56f, 0.022f, 0.022f}), beam);
    GameObject& sheet = sight.CreateChild("glow");
    sheet.AddComponent<eng::MeshRenderer>(BoxMesh({0.56f, 0.07f, 0.004f}), glow);

    // With its centre at half its height, the box stands on the object's origin: y 0 to 1.6, x
    // -0.28 to 0.42 and z 0.25 to either side.
    auto& volume = spy.AddComponent<eng::BoxCollider>(Vec3(0.7f, 1.6f, 0.5f));
    volume.SetCenter({0.07f, 0.8f, 0.0f});
    volume.SetTrigger(true);
    spy.AddComponent<game::SpyZone>();

    // The camera itself, looking down the aisle from the top of the stand.
    GameObject& cam = spy.CreateChild("camera");
    cam.transform().SetLocalPosition({0.22f, 1.62f, 0.0f});
    cam.transform().SetLocalEulerAngles({18.0f, -35.0f, 0.0f});
    cam.AddComponent<eng::MeshRenderer>(BoxMesh({0.12f, 0.1f, 0.2f}), body);
    GameObject& eye = cam.CreateChild("lens");
    // The body is 0.2 deep, so its face is at z -0.10. The cylinder stands upright until the
    // quarter turn lays it along z, where its 0.03 length runs from -0.125 to -0.095, its back end
    // sunk into the body.
    eye.transform().SetLocalPosition({0.0f, 0.0f, -0.11f});
    eye.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    eye.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Cylinder(0.035f, 0.03f, 14)), lens);
    GameObject& led = cam.CreateChild("led");
    led.transform().SetLocalPosition({0.04f, 0.055f, -0.08f});
    led.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Sphere(0.012f, 6, 8)), beam);
    GameObject& mount = spy.CreateChild("mount");
    // The x of 0.32 cancels the parent's -0.32 and puts the mount at x 0 of the stand.
    mount.transform().SetLocalPosition({0.32f, 1.56f, 0.0f});
    mount.AddComponent<eng::MeshRenderer>(BoxMesh({0.03f, 0.08f, 0.03f}), body);
}

// Can be called on any stand: without a "perfect" child it returns at once.
void Perfect(GameObject& stand) {
    GameObject* volume = stand.FindChild("perfect");
    if (!volume || volume->GetComponent<game::PerfectTrigger>()) return;
    auto& p = volume->AddComponent<game::PerfectTrigger>();
    p.stand = stand.GetComponent<game::Stand>();
    AddPerfectSound(*volume);
    if (GameObject* sw = volume->FindChild("switch")) {
        p.trSwitch = &sw->transform();
        // A glow at the lever until it is pulled.
        GameObject& g = sw->CreateChild("switchAura");
        eng::ParticleSettings s = eng::ParticleSettings::Aura(Rgba::Hex(0x7cf7ff));
        s.radius = 0.08f;
        s.rateOverTime = 14.0f;
        p.psSwitchAura = &g.AddComponent<eng::ParticleSystem>(s);
    }
    // Collects "speaker1" to "speaker3" in number order; a missing number is skipped, so the list
    // can hold fewer than three.
    for (int i = 1; i <= 3; ++i)
        if (GameObject* sp = volume->FindChild("speaker" + std::to_string(i))) p.trAudios.emplace_back(&sp->transform());
    // The props swell and come back: the pulse ends where it began.
    p.curveScale = eng::AnimationCurve::FromPoints({{0.0f, 0.0f}, {0.45f, 1.0f}, {1.0f, 0.0f}});
    GameObject& burst = volume->CreateChild("aura");
    burst.transform().SetLocalPosition({0.6f, 0.2f, 0.0f});
    eng::ParticleSettings b = eng::ParticleSettings::Burst(Rgba::Hex(0xffe35a));
    // Keeps the burst from going off as soon as the object appears; it waits until it is played
    // through psAura.
    b.playOnAwake = false;
    b.bursts = {{0.0f, 60}};
    p.psAura = &burst.AddComponent<eng::ParticleSystem>(b);
}

// Makes the tape a trigger on the marker layer, one of the layers the hand's trigger meets.
void Tape(GameObject& finish) {
    GameObject* lenta = finish.FindChild(game::names::finish::kTape);
    if (!lenta || lenta->GetComponent<game::Lenta>()) return;
    lenta->SetLayer(kLayerMarker);
    auto& c = lenta->AddComponent<eng::BoxCollider>(Vec3(2.0f, 1.6f, 0.1f));
    c.SetTrigger(true);
    auto& l = lenta->AddComponent<game::Lenta>();
    // Child order decides the roles: the first direct child with a rigid body becomes rBody1, the
    // second rBody2. Further ones are ignored, and with fewer the remaining field keeps its
    // default.
    std::vector<eng::RigidBody*> halves;
    for (std::size_t i = 0; i < lenta->childCount(); ++i)
        if (auto* b = lenta->child(i).GetComponent<eng::RigidBody>()) halves.push_back(b);
    if (halves.size() >= 1) l.rBody1 = halves[0];
    if (halves.size() >= 2) l.rBody2 = halves[1];
}

void SaleSigns(GameObject& room) {
    static const eng::MaterialPtr board = eng::Material::Toon(Rgba::Hex(0xffd23f), "SaleSign");
    // One mesh serves every sign. The two rods are 0.5 long and centred at y 0.4, so they start at
    // 0.15, the top edge of the 0.3 high board.
    static const eng::MeshPtr mesh = [] {
        eng::shapes::CompoundBuilder b;
        b.Add(eng::shapes::RoundedBox({0.62f, 0.3f, 0.04f}, 0.05f, 2), Vec3(0.0f), Rgba::White());
        b.Add(eng::shapes::Cylinder(0.006f, 0.5f, 6), {-0.22f, 0.4f, 0.0f}, Rgba::Hex(0x555555));
        b.Add(eng::shapes::Cylinder(0.006f, 0.5f, 6), {0.22f, 0.4f, 0.0f}, Rgba::Hex(0x555555));
        return b.Build("SaleSign");
    }();
    int n = 0;
    for (float z : {-2.6f, 2.9f}) {
        GameObject& sign = room.CreateChild("saleSign");
        // The index n sets the two signs apart: heights 2.62 and 2.68, glitch seeds 1 and 2, bob
        // speeds 1.1 and 1.4, so they don't move or flicker in step.
        const float y = 2.62f + 0.06f * static_cast<float>(n);
        sign.transform().SetLocalPosition({0.35f, y, z});
        auto& lit = sign.AddComponent<eng::MeshRenderer>(mesh, board);
        // A tired neon sign: now and then it stutters dark for a moment.
        static const eng::TexturePtr dim = eng::Texture::Solid(Rgba(0.45f, 0.42f, 0.38f, 1.0f));
        auto& glitch = sign.AddComponent<game::TextureGlitch>();
        glitch.rend = &lit;
        glitch.textures = {dim, eng::Texture::White()};
        glitch.seed = static_cast<std::uint64_t>(n + 1);
        auto& bob = sign.AddComponent<game::Movable>();
        bob.height = y - 0.16f;
        bob.speed = 1.1f + 0.3f * static_cast<float>(n);
        GameObject& text = sign.CreateChild("text");
        // The board's face is at z -0.02; the extra 0.005 keeps the text in front of it instead of
        // level with it.
        text.transform().SetLocalPosition({0.0f, 0.0f, -0.025f});
        auto& tm = text.AddComponent<eng::TextMesh>("SALE");
        tm.SetCharacterSize(0.15f);
        tm.SetAnchor(eng::TextAnchor::MiddleCenter);
        tm.SetColor(Rgba::Hex(0xd32f2f));
        ++n;
    }
}

}  // namespace

// Edits the templates behind the handles directly and doesn't use the scene. Empty handles are
// skipped throughout.
void AddTrackHazards(eng::Scene& /*scene*/, const TrackAssets& assets) {
    std::vector<GameObject*> stands;
    if (GameObject* f = assets.standFirst.get()) stands.push_back(f);
    for (const auto* list : {&assets.linear, &assets.curve, &assets.pyramid, &assets.perfect})
        for (const auto& h : *list)
            if (GameObject* s = h.get()) stands.push_back(s);
    for (GameObject* s : stands) {
        Obstacles(*s);
        Perfect(*s);
        Tidy(*s, "plinth");
    }
    // Only stands in the linear list can get a camera, and only from kWatchedDifficulty upwards.
    for (const auto& h : assets.linear) {
        GameObject* s = h.get();
        const game::Stand* stand = s ? s->GetComponent<game::Stand>() : nullptr;
        if (!stand || stand->difficulty < kWatchedDifficulty) continue;
        const GameObject* end = s->FindChild(game::names::stand::kPointEnd);
        // Half the end point's local z puts the camera midway along the stand: an end at 5 gives
        // 2.5. Without an end point it falls back to 2.0.
        WatchingCamera(*s, end ? end->transform().localPosition().z * 0.5f : 2.0f);
    }
    for (const auto* h : {&assets.switcherLinear, &assets.switcherCurve, &assets.switcherPyramid})
        if (GameObject* s = h->get()) Tidy(*s, "base");
    if (GameObject* room = assets.room.get()) {
        SaleSigns(*room);
        Tidy(*room, "floor");
    }
    if (GameObject* finish = assets.finish.get()) Tape(*finish);
}

}  // namespace content
