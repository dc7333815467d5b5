#pragma once
// The template builders of the track: shop items, stands, switchers, the room section and the
// finish section. Each builds an inactive template tree (colliders, the game's components and the
// look) that the track builder copies. Dimensions come from the tables of TrackContent.h; the rest
// of the geometry is fixed here.
//
// Layout of a stand (its root is its start; the track runs along +z, the aisle the hand travels
// in lies towards -x): shelves centred on local x 0, 0.5 deep, the back panel at x +0.3; items rest
// with their origin on a shelf top, 0.1 below the hand height they serve; price tags at the front
// edge of each row's start, facing -z (the oncoming hand and camera).
//
// Layers (see SetUpLayers): track markers the hand's camera meets ("Respawn", "Room", "Finish"
// volumes), the stands' "Zone" volumes and the switchers are on "Marker"; the curved shelves that
// items settle on are on "Active"; shop items are on "Item"; obstacles start on "TransparentFX"
// (the hazard makes them "Active" when it wakes, after the fill has settled its items); everything
// solid is on "Default", the floor included (tagged "Finish" for the falling items). The hand rig's
// triggers (hand and camera) belong on "Hand".
#include <map>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "content/TrackContent.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/progression/Color_Controller.h"

namespace content {

inline constexpr int kLayerActive = 8;
inline constexpr int kLayerMarker = 9;
inline constexpr int kLayerItem = 10;
inline constexpr int kLayerHand = 11;

// Names the game's physics layers ("Active", "Marker", "Item", "Hand") and sets which meet:
//   Hand   meets Marker, Item and Active (items, zones, markers, active obstacles), never the floor;
//   Item   meets Default, Active, Item and Hand (shelves, the floor, each other), not the markers
//          or the sleeping obstacles, so thousands of resting items make no standing pairs;
//   Marker meets only Hand.
void SetUpLayers(eng::Layers& layers);

// The shared materials of the track: the colour themes recolour the eleven ThemedMaterials.
struct TrackMaterials : game::ThemedMaterials {
    eng::MaterialPtr matObstacle;  // pulses white-red, shared by every obstacle
    eng::MaterialPtr matItem;      // white toon; items are coloured per vertex
    eng::MaterialPtr matTape;

    static TrackMaterials Make();
};

// The length of one room section along z.
inline constexpr float kRoomLength = 11.35f;

class TrackTemplates {
public:
    TrackTemplates(eng::Scene& scene, const TrackContent& content, const TrackMaterials& materials);

    // Shop items by name (templates whose root carries DropItem).
    eng::GameObject& Item(const std::string& name);
    eng::GameObject& Stand(const StandDef& def);
    eng::GameObject& Switcher(game::StandType targetKind);
    eng::GameObject& Room();
    // Gives the first stand the shop behind the start of a level: the floor, walls and ceiling of
    // one room section length before the first room section, which the menu's camera (standing
    // behind the start) looks over. Only drawn; the track never reaches back there.
    void AddShopBehindStart(eng::GameObject& firstStand);
    eng::GameObject& Finish();

    // Makes `root` a shop item of `def`: the DropItem, a kinematic body, the trigger tagged "Item",
    // the look, and for quest items the quest marker as second child.
    void MakeItem(eng::GameObject& root, const ItemDef& def);

    // The shelf height (item rest) along a curved stand at local z, from its profile path.
    static float CurveHandHeight(const StandDef& def, float z);

private:
    eng::MeshPtr ItemMesh(const ItemDef& def);
    void AddBox(eng::GameObject& parent, const std::string& name, const eng::Vec3& centre, const eng::Vec3& size,
                const eng::MaterialPtr& m, bool solid, const eng::Rgba& tint = eng::Rgba::White());
    // Boxes of one material (centre and size each, in the parent's frame) drawn as one object.
    void AddBoxes(eng::GameObject& parent, const std::string& name,
                  const std::vector<std::pair<eng::Vec3, eng::Vec3>>& boxes, const eng::MaterialPtr& m);
    eng::GameObject& AddTrigger(eng::GameObject& parent, const std::string& name, const std::string& tag,
                                const eng::Vec3& centre, const eng::Vec3& size, int layer);
    // A slot row at `at` with its price tag tagY above the row, hanging in front of the stand's
    // front edge, which lies at the stand's local x frontX along the row.
    void AddRowContainer(eng::GameObject& items, const eng::Vec3& at, float length, float gap, float tagY,
                         float frontX);
    void AddObstacle(eng::GameObject& root, const eng::Vec3& at);
    void BuildStraight(eng::GameObject& root, const StandDef& def);
    void BuildCurve(eng::GameObject& root, const StandDef& def);
    void BuildPyramid(eng::GameObject& root, const StandDef& def);
    void AddCommon(eng::GameObject& root, const StandDef& def);

    eng::Scene& scene_;
    const TrackContent& content_;
    TrackMaterials mats_;
    std::map<std::string, eng::GameObject*> items_;
    std::map<std::string, eng::MeshPtr> meshes_;
    eng::MeshPtr unitBox_;
    eng::MeshPtr obstacle_;
    eng::SpritePtr plate_;  // the price tags' backing
    eng::MaterialPtr plateMaterial_;  // opaque: the tags' text is drawn over it
};

}  // namespace content
