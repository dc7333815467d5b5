/*
 * Turns a skin definition into a hand model with its icon and silhouette. BuildSkinLook has the
 * rig built in the skin's colours, replaces textures where a pattern is set, hangs the accessories
 * on the bones and last pictures the right hand, so the picture holds what the earlier steps
 * added. Accessories take their sizes from the meshes already on the bones, so the rig has to
 * exist before them. Bones are found by name, and a missing one drops only the parts that depend
 * on it.
 */
#include "content/SkinLooks.h"

#include <string>

#include "content/ModelIcon.h"
#include "content/PatternArt.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Quat;
using eng::Rgba;
using eng::Vec3;
namespace shapes = eng::shapes;

// Half the width (x) of the mesh a bone draws: its radius.
float BoneRadius(const GameObject& bone, float fallback) {
    // A bone with no renderer, no mesh or an empty mesh gives the fallback, so whatever is fitted
    // to it still gets a usable size.
    const auto* r = bone.GetComponent<eng::MeshRenderer>();
    if (!r || !r->mesh() || r->mesh()->bounds().empty()) return fallback;
    return r->mesh()->bounds().size().x * 0.5f;
}

// How far along its +z a bone's mesh reaches.
float BoneReach(const GameObject& bone, float fallback) {
    // The far bound is taken, not the size: callers use the result as a position in the bone's
    // frame, so any part of the mesh behind the origin must not count.
    const auto* r = bone.GetComponent<eng::MeshRenderer>();
    if (!r || !r->mesh() || r->mesh()->bounds().empty()) return fallback;
    return r->mesh()->bounds().max.z;
}

// Merges the shapes into one mesh on a new child of the bone. `at` and `turn` are in the bone's
// frame, which is why callers can place parts without knowing the pose.
void Attach(GameObject& bone, const std::string& name, const shapes::CompoundBuilder& parts, const eng::MaterialPtr& m,
            const Vec3& at, const Quat& turn = Quat(1, 0, 0, 0)) {
    GameObject& g = bone.CreateChild(name);
    g.transform().SetLocalPosition(at);
    g.transform().SetLocalRotation(turn);
    g.AddComponent<eng::MeshRenderer>(parts.Build(name), m);
}

const Quat kAlongZ = eng::EulerDegrees({90.0f, 0.0f, 0.0f});  // y-axis shapes turned to run along +z

// The accessories of one side ("R" or "L"). Bone frames: +z along the bone to the next joint; on a
// hand the back of the hand is +y, the fingers run along +z from the wrist at z 0.
void AddAccessories(GameObject& root, const std::string& side, const SkinDef& def, const eng::MaterialPtr& m) {
    // Both bones are needed whatever the accessory: the wrist's size comes from the forearm's mesh
    // and the forearm's length from the hand's position.
    GameObject* fore = root.FindDescendant(side + "_Forearm");
    GameObject* hand = root.FindDescendant(side + "_Hand");
    if (!fore || !hand) return;
    const Rgba c = def.accessoryColor, a = def.accessoryAccent;
    const float foreRadius = BoneRadius(*fore, 0.07f);
    const float wrist = foreRadius * 0.8f;  // the forearm narrows towards the wrist
    // The hand's offset in its parent's frame equals the forearm's length only while the hand
    // hangs directly from the forearm bone.
    const float foreLength = hand->transform().localPosition().z;
    for (const Accessory acc : def.accessories) {
        switch (acc) {
            case Accessory::watch: {
                shapes::CompoundBuilder b;
                b.Add(shapes::Torus(wrist + 0.004f, 0.009f, 20, 6), Vec3(0.0f), kAlongZ, Vec3(1.0f), a);
                // Case, face and pointer are stacked outwards along +y, their centres 0.010, 0.018
                // and 0.021 past the wrist radius, so that each shows above the one below.
                b.Add(shapes::Cylinder(0.03f, 0.014f, 18), {0.0f, wrist + 0.01f, 0.0f}, c);
                b.Add(shapes::Cylinder(0.023f, 0.004f, 18), {0.0f, wrist + 0.018f, 0.0f}, Rgba::Hex(0xf5f5f5));
                b.Add(shapes::Box({0.004f, 0.002f, 0.016f}), {0.0f, wrist + 0.021f, 0.005f}, a);
                // A negative z lies behind the wrist, over the end of the forearm, yet the part
                // rides on the hand bone and turns with it.
                Attach(*hand, "AccessoryWatch", b, m, {0.0f, 0.0f, -0.05f});
                break;
            }
            case Accessory::bracelet: {
                shapes::CompoundBuilder b;
                constexpr int kBeads = 12;
                for (int i = 0; i < kBeads; ++i) {
                    // Spaces the beads evenly round the wrist: bead 3 of 12 gets a quarter turn
                    // and sits on the back of the arm. The count is even, so the two colours still
                    // alternate where bead 11 meets bead 0.
                    const float t = 2.0f * eng::kPi * static_cast<float>(i) / kBeads;
                    b.Add(shapes::Sphere(0.012f, 5, 8), {std::cos(t) * (wrist + 0.008f), std::sin(t) * (wrist + 0.008f), 0.0f},
                          i % 2 ? a : c);
                }
                Attach(*hand, "AccessoryBracelet", b, m, {0.0f, 0.0f, -0.025f});
                break;
            }
            case Accessory::sweatband: {
                shapes::CompoundBuilder b;
                b.Add(shapes::Cylinder(wrist + 0.01f, 0.085f, 20), Vec3(0.0f), kAlongZ, Vec3(1.0f), c);
                for (const float z : {-0.026f, 0.026f})
                    b.Add(shapes::Torus(wrist + 0.01f, 0.006f, 20, 5), {0.0f, 0.0f, z}, kAlongZ, Vec3(1.0f), a);
                Attach(*hand, "AccessorySweatband", b, m, {0.0f, 0.0f, -0.07f});
                break;
            }
            case Accessory::rings:
                for (const char* finger : {"Ring1", "Index1"}) {
                    GameObject* f = hand->FindChild(finger);
                    if (!f) continue;
                    // The ring is fitted to the finger's own mesh, 0.002 wider than its radius,
                    // and the stone sits on the +y side, the back of the hand.
                    const float r = BoneRadius(*f, 0.021f);
                    shapes::CompoundBuilder b;
                    b.Add(shapes::Torus(r + 0.002f, 0.0055f, 16, 5), Vec3(0.0f), kAlongZ, Vec3(1.0f), c);
                    b.Add(shapes::Sphere(0.009f, 5, 8), {0.0f, r + 0.008f, 0.0f}, a);
                    Attach(*f, "AccessoryRing", b, m, {0.0f, 0.0f, 0.035f});
                }
                break;
            case Accessory::claws:
                for (const char* tip : {"Index2", "Middle2", "Ring2", "Pinky2", "Thumb2"}) {
                    GameObject* f = hand->FindDescendant(tip);
                    if (!f) continue;
                    const float r = BoneRadius(*f, 0.02f) * 0.8f;
                    shapes::CompoundBuilder b;
                    b.Add(shapes::Cone(r * 0.75f, 0.055f, 10), {0.0f, 0.0f, 0.02f}, kAlongZ, Vec3(1.0f), c);
                    // The claw starts a little short of the mesh's end so that it sets into the
                    // fingertip. With both fallbacks r is 0.02 * 0.8 = 0.016 and z is 0.09 -
                    // 0.0096 = 0.0804. The 12 degree turn tips it towards the palm.
                    Attach(*f, "AccessoryClaw", b, m, {0.0f, r * 0.2f, BoneReach(*f, 0.09f) - r * 0.6f},
                           eng::EulerDegrees({12.0f, 0.0f, 0.0f}));
                }
                break;
            case Accessory::spikes: {
                shapes::CompoundBuilder b;
                // t is the fraction of the way from elbow to wrist. The radius shrinks by a
                // quarter over the full length, so the spikes follow the taper: at t 0.5 a radius
                // of 0.07 counts as 0.06125.
                for (const float t : {0.3f, 0.5f, 0.7f})
                    b.Add(shapes::Cone(0.024f, 0.075f, 10), {0.0f, foreRadius * (1.0f - 0.25f * t) + 0.025f, foreLength * t}, c);
                Attach(*fore, "AccessorySpikes", b, m, Vec3(0.0f));
                break;
            }
            case Accessory::bolts: {
                shapes::CompoundBuilder b;
                const Quat alongX = eng::EulerDegrees({0.0f, 0.0f, 90.0f});
                for (const float t : {0.35f, 0.6f})
                    for (const float sideX : {-1.0f, 1.0f}) {
                        const float r = foreRadius * (1.0f - 0.25f * t);
                        b.Add(shapes::Cylinder(0.016f, 0.02f, 8), {sideX * r, 0.0f, foreLength * t}, alongX, Vec3(1.0f), a);
                        // The slot sits 0.01 further out than the bolt's centre, half the bolt's
                        // 0.02 height, so it lies on the outer face on either side.
                        b.Add(shapes::Box({0.006f, 0.006f, 0.022f}), {sideX * (r + 0.01f), 0.0f, foreLength * t}, c);
                    }
                // A plate on the back of the forearm with the skin's light colour.
                b.Add(shapes::RoundedBox({0.06f, 0.012f, foreLength * 0.35f}, 0.005f, 2),
                      {0.0f, foreRadius * 0.85f + 0.004f, foreLength * 0.5f}, c);
                Attach(*fore, "AccessoryBolts", b, m, Vec3(0.0f));
                break;
            }
        }
    }
}

}  // namespace

// Takes over only what the rig is built from; patterns and accessories are laid on the finished
// model by BuildSkinLook.
SkinLook HandLookOf(const SkinDef& def) {
    SkinLook look;
    look.name = def.ID;
    look.tone = def.tone;
    look.toneShade = def.toneShade;
    look.sleeve = def.sleeve;
    look.nails = def.nails;
    return look;
}

SkinAssets BuildSkinLook(eng::Scene& scene, const SkinDef& def) {
    SkinAssets out;
    out.model = BuildHandSkin(scene, HandLookOf(def));
    GameObject& root = *out.model.root;

    // The skin material: the one every skin part shares, the first renderer's.
    if (def.pattern.kind != PatternDef::Kind::none) {
        // Both textures are repainted because the hand swaps between them; a pattern on one alone
        // would vanish or appear with damage. Only the normal one goes onto the material here, the
        // damaged one waits in the model.
        out.model.textureNormal = PaintOver(out.model.textureNormal, def.pattern);
        out.model.textureMad = PaintOverDamaged(out.model.textureMad, def.pattern);
        out.model.textureNormal->SetName(def.ID + "_normal");
        out.model.textureMad->SetName(def.ID + "_mad");
        if (auto* first = root.GetComponentInChildren<eng::MeshRenderer>(true))
            first->sharedMaterial()->SetMainTexture(out.model.textureNormal);
    }
    // The sleeves and shoulders share one material: the pattern over the sleeve colour replaces it.
    if (def.sleevePattern.kind != PatternDef::Kind::none) {
        if (GameObject* sleeve = root.FindDescendant("Sleeve"))
            if (auto* r = sleeve->GetComponent<eng::MeshRenderer>()) {
                const eng::MaterialPtr& m = r->sharedMaterial();
                m->SetMainTexture(PaintOver(eng::Texture::Solid(def.sleeve, 4), def.sleevePattern, 64));
                // The sleeve colour is already in the texture's base, so the tint goes to white to
                // leave the painted colours as they are.
                m->SetColor("_Color", Rgba::White());
            }
    }
    if (!def.accessories.empty()) {
        // One white material serves the accessories of both sides, since each shape brings its own
        // colour in its mesh.
        auto m = eng::Material::Toon(Rgba::White(), def.ID + "_accessory");
        m->SetColor("_SColor", Rgba(0.6f, 0.6f, 0.7f));
        for (const char* side : {"R", "L"}) AddAccessories(root, side, def, m);
    }

    // The icon: the right hand seen from its back, fingers up, lit from the upper left.
    if (GameObject* hand = root.FindDescendant("R_Hand")) {
        // The view is written in the hand's frame and turned by the hand's rotation, so the
        // picture is framed the same whichever way the rig's arm points.
        const Quat q = hand->transform().rotation();
        IconView view;
        view.direction = q * glm::normalize(Vec3(0.15f, -1.0f, 0.25f));
        view.up = q * Vec3(0.0f, 0.0f, 1.0f);
        // Starts from the direction back to the viewer, so the visible side is lit, then leans
        // towards the fingertips and to one side.
        view.light = -view.direction + q * Vec3(-0.5f, 0.0f, 0.6f);
        view.size = 128;
        // One picture feeds both sprites, so their outlines match. Without an R_Hand both stay
        // unset.
        const auto picture = RenderModelIcon(*hand, view);
        out.icon = PictureSprite(picture);
        out.silhouette = PictureSprite(Silhouette(picture, kSilhouetteColour));
    }
    return out;
}

}  // namespace content
