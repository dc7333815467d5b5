#pragma once
// The demo shop: a camera, the toon light, a floor, a wall and a few shelf units stocked with items
// and price tags, with every kind of renderer in view: what the renderer's screenshot checks
// (--demo) and the renderer benchmark draw, apart from the game's own scene.
#include <cstddef>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Scene;
}

namespace app {

// The items of the demo (bottle, can, cereal box, apple, jar, ...), each a compound of coloured parts
// in two levels of detail, made once.
const std::vector<std::vector<eng::MeshLod>>& DemoItemLods();

struct DemoSceneOptions {
    int stands = 3;               // shelf units along the track
    int itemsPerShelf = 10;       // per board; three boards per unit
    bool priceTags = true;        // a text mesh under every item
    bool effects = true;          // confetti and a trail
    std::size_t itemMaterials = 1;  // distinct shared materials the items are spread over
};

void BuildDemoScene(eng::Scene& scene, const DemoSceneOptions& options = {});

}  // namespace app
