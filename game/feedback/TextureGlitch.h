#pragma once
// TextureGlitch: a failing-neon flicker. From its first frame, for as long as its object stays
// active, the "_MainTex" of `rend`'s own material shows textures[1] and, every 1.4 to 4.2 s, flickers
// to textures[0] three times in quick succession (steps of 0.05-0.2 s, 0.1-0.3 s and 0.05-0.1 s).
//
// Its timing is drawn from its own random generator (seeded by `seed` and its object's place), never
// from the game's: a flicker is only for the eye and cannot change the course of a run, and copies
// of one template flicker out of step.
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Routine.h"

namespace game {

class TextureGlitch : public eng::Component {
public:
    eng::Handle<eng::Renderer> rend;        // authored
    std::vector<eng::TexturePtr> textures;  // authored: at least two
    std::uint64_t seed = 1;

    void Start() override;

private:
    eng::Routine Flicker();
    void Show(std::size_t i);
    eng::Random rng_;
};

}  // namespace game
