/*
 * Keeps the layer names and a symmetric collision matrix, one 32-bit row per layer. Calls that
 * take names resolve them through NameToLayer, and a version counter exposes matrix changes.
 */
#include "engine/physics/Layers.h"

namespace eng {

namespace {
// LayerToName returns a reference, so its empty result must outlive the call.
const std::string kNoName;
}

Layers::Layers() {
    names_[kDefault] = "Default";
    names_[kTransparentFX] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[kWater] = "Water";
    names_[kUI] = "UI";
    matrix_.fill(kAllLayers);
}

bool Layers::SetName(int layer, std::string_view name) {
    if (!Valid(layer)) return false;
    // Many layers may be unnamed at once, so only a non-empty name is taken from its previous
    // holder.
    if (!name.empty())
        for (auto& n : names_)
            if (n == name) n.clear();
    names_[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this test an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    return Valid(layer) ? names_[static_cast<std::size_t>(layer)] : kNoName;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    auto& ma = matrix_[static_cast<std::size_t>(a)];
    auto& mb = matrix_[static_cast<std::size_t>(b)];
    // Both rows change together: forbidding 4 and 5 clears bit 5 in row 4 and bit 4 in row 5. The
    // old values keep a repeated call from bumping the version.
    const LayerMask oldA = ma, oldB = mb;
    if (collide) {
        ma |= Bit(b);
        mb |= Bit(a);
    } else {
        ma &= ~Bit(b);
        mb &= ~Bit(a);
    }
    if (ma != oldA || mb != oldB) ++matrixVersion_;
}

bool Layers::SetCollision(std::string_view a, std::string_view b, bool collide) {
    const int la = NameToLayer(a), lb = NameToLayer(b);
    if (la < 0 || lb < 0) return false;
    SetCollision(la, lb, collide);
    return true;
}


}  // namespace eng
