#pragma once
// Position shake: the transform jitters around the local position it has when the shake starts and
// comes back to exactly that position at the end.
//
//   tween::ShakePosition(cameraMain, 0.2f, 0.1f, 50, 90.0f, false, true).SetEase(Ease::OutQuint).SetDelay(d);
//
// The path is a zig-zag through round(vibrato * duration) legs (at least 2), planned when the shake
// starts from Random::Global(): the first leg heads in a random direction, every next one roughly
// back the way it came, turned by a random angle of up to `randomness` degrees (0: straight back
// and forth along one line; 180: anywhere). The turning points lie `strength` world units from the
// rest position, shrinking linearly to 0 over the shake when `fadeOut` is on. `snapping` rounds the
// offset to whole units. The ease (the scene's default unless set) runs along the whole path, so
// OutQuint spends most of the time on the last, small legs. The shake writes the whole local
// position: it takes over from any position tween of the same transform while it runs. It is a
// Tween of the transform: delay, callbacks, Kill and KillTweensOf work as for any tween.
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace eng::tween {

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                    bool snapping = false, bool fadeOut = true);

}  // namespace eng::tween
