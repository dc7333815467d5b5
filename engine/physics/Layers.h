#pragma once
// Layers: the 32 named physics layers of a world and the matrix of which layers collide.
//
// Every GameObject has a layer, an int 0..31 (GameObject::layer()). A collider takes part in the
// world on its object's layer (the colliders of one dynamic rigid body all use the body object's
// layer for pairing; ray casts still test each collider's own layer). Two colliders can meet only
// when the matrix lets their layers collide. A LayerMask is a set of layers, bit i = layer i.
//
// Defaults: "Default" = 0, "TransparentFX" = 1, "Ignore Raycast" = 2, "Water" = 4, "UI" = 5; the
// other layers are unnamed until content names them; every pair of layers collides.
//
// Content sets names and the matrix once at start-up; changes made later are picked up by the
// world at its next step or query (pairs the matrix now forbids end with an exit, like any pair
// that stops touching).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

using LayerMask = std::uint32_t;

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;
    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    // What a ray cast tests unless told otherwise: every layer but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    Layers();

    static constexpr bool Valid(int layer) { return layer >= 0 && layer < kCount; }
    static constexpr LayerMask Bit(int layer) { return Valid(layer) ? (1u << layer) : 0u; }

    // Names a layer. A name belongs to one layer: naming a second layer with it takes it away from
    // the first. An empty name unnames the layer. Returns false (and changes nothing) for a layer
    // outside 0..31.
    bool SetName(int layer, std::string_view name);
    // The layer with that exact name, or -1.
    int NameToLayer(std::string_view name) const;
    // The layer's name; empty for an unnamed or invalid layer.
    const std::string& LayerToName(int layer) const;
    // The mask of the named layers; names that no layer bears add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    // Whether colliders on layers a and b may meet (symmetric). Invalid layers never collide.
    void SetCollision(int a, int b, bool collide);
    bool SetCollision(std::string_view a, std::string_view b, bool collide);
    bool Collides(int a, int b) const {  // inline: asked for every new broadphase overlap
        return Valid(a) && Valid(b) && (matrix_[static_cast<std::size_t>(a)] & Bit(b)) != 0;
    }
    // The layers that layer `layer` collides with.
    LayerMask CollisionMask(int layer) const { return Valid(layer) ? matrix_[static_cast<std::size_t>(layer)] : 0u; }

    // Bumped by every change of the matrix; the world compares it to notice changes.
    std::uint64_t matrixVersion() const { return matrixVersion_; }

private:
    std::array<std::string, kCount> names_;
    std::array<LayerMask, kCount> matrix_;
    std::uint64_t matrixVersion_ = 0;
};

}  // namespace eng
