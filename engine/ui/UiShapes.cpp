#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::ui {

const SpritePtr& RoundedRect() {
    static const SpritePtr sprite = [] {
        constexpr int n = kRoundedSize;
        const float half = static_cast<float>(n) * 0.5f;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Signed distance to the rounded box, sampled at the pixel's centre.
                const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - kRoundedRadius);
                const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - kRoundedRadius);
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                const float d = outside + std::min(std::max(qx, qy), 0.0f) - kRoundedRadius;
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                px[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        auto t = std::make_shared<Texture>(n, n, std::move(px), "rounded rect");
        t->SetWrap(TextureWrap::Clamp);
        t->SetFilter(TextureFilter::Linear);
        return Sprite::Create(std::move(t));
    }();
    return sprite;
}

}  // namespace eng::ui
