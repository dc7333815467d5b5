/*
 * Swaps a renderer's main texture between two images in a timed routine that Start seeds and
 * launches.
 */
#include "game/feedback/TextureGlitch.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace game {

void TextureGlitch::Start() {
    // Flicker shows indexes 0 and 1 and Show checks no bounds, so two textures are required here.
    if (textures.size() < 2 || !rend) return;
    const eng::Vec3 p = transform().position();
    rng_.Seed(seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(std::llround(p.x * 97.0f + p.y * 389.0f + p.z * 1009.0f)));
    eng::StartRoutine(*this, Flicker());
}

void TextureGlitch::Show(std::size_t i) {
    if (eng::Renderer* r = rend.get()) r->material()->SetMainTexture(textures[i]);
}

eng::Routine TextureGlitch::Flicker() {
    while (gameObject().activeInHierarchy()) {
        // Each t is waited twice, so a round takes 0.4 to 1.2 s before the pause of 1 to 3 s.
        for (const auto& [lo, hi] : {std::pair{0.05f, 0.2f}, std::pair{0.1f, 0.3f}, std::pair{0.05f, 0.1f}}) {
            const float t = rng_.Range(lo, hi);
            Show(0);
            co_await eng::WaitForSeconds(t);
            Show(1);
            co_await eng::WaitForSeconds(t);
        }
        co_await eng::WaitForSeconds(rng_.Range(1.0f, 3.0f));
    }
}

}  // namespace game
