// The arena's cameras other than the players' own view: the random place a round starts from, the fighting camera
// that follows both gears, the tutorial's six views, the orbit of the knock-out's replay and the camera that
// follows the winner through the round result. Every move is a step passed through the ring first.
#pragma once

#include "base/Types.h"

namespace corvath {

class SkirrowArena;
struct SkirrowGear;

/// The tutorial's views; other values leave the camera alone.
enum class SkirrowTutorialCamera : u8 {
    Fighting = 0,
    WatchGear0 = 1,
    WatchGear1 = 2,
    CloseHigh = 3,
    CloseLow = 4,
    Gear1Front = 5,
};

inline constexpr s32 kSkirrowTutorialCameras = 6;
/// The camera's ground position keeps within this of the ring's centre.
inline constexpr s32 kSkirrowCameraRing = 15616;
inline constexpr s32 kSkirrowFightCameraRing = 14848;

/// Three draws: a distance, an angle and a height about the centre.
void placeSkirrowStartCamera(SkirrowArena& arena);
/// Follows the two gears in the bout and the demonstration; measures their ground distance and bearing.
void stepSkirrowFightCamera(SkirrowArena& arena);
void tutorialCamera(SkirrowArena& arena);
/// With `smooth` 0 the camera takes its place at once.
void replayCamera(SkirrowArena& arena, bool smooth);
void followCamera(SkirrowArena& arena, const SkirrowGear& gear);

/// Divides rounding away from zero, so that any difference moves a value by at least one unit.
s32 divideOutward(s32 numerator, s32 divisor);

} // namespace corvath
