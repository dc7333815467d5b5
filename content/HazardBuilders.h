#pragma once
// The hazards and props of the track, put on the track's templates (content/TrackSetup.h builds
// them): what acts on the hand or tends the scene, on the geometry the stand builders made.
//
//   obstacles        every "Obstacle" of a stand gets its ObstacleZone (the collider "collider"
//                    wakes up on "Active", within the hand's reach; its look shares the track's
//                    one obstacle material, which pulses white-red)
//   watching cameras a CCTV camera on top of every straight stand of difficulty
//                    kWatchedDifficulty or more, half way along: its sight is a red scan line
//                    across the front of the shelves sweeping between heights 0.4 and 1.4
//   perfect stands   the "perfect" volume gets its PerfectTrigger, with the lever "switch", the
//                    three "speaker" props that pulse, a sparkle burst and a glow at the lever
//   finish tape      "lenta" gets its trigger across the aisle and its Lenta (the two halves fall)
//   bobbing props    two "SALE" signs hanging over the aisle of every room section
//   tidying          the plinth of every stand and switcher, and every room's floor, carry a
//                    Visibility: a piece the camera has left behind is deactivated
#include "content/TrackSetup.h"

namespace eng {
class Scene;
}

namespace content {

inline constexpr int kWatchedDifficulty = 5;

void AddTrackHazards(eng::Scene& scene, const TrackAssets& assets);

}  // namespace content
