// A weapon trail's emitter on an object: a key event starts it on a bone with two points in the bone's frame, and
// the drawing leaves a segment behind it at its interval, each fading from the start colour over its life.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

struct TrailEmitter {
    static constexpr u16 kRecordOnly = 0xFFFF; ///< The next frame only records positions.

    s16 bone = -1; ///< Negative: stopped.
    u8 mode = 0;   ///< Not 0: 3-D corners; 0: screen corners.
    u8 flag = 0;   ///< Copied into new segments.
    s32 currentSegment = -1;
    ShortVector pointA{}, pointB{};
    /// The two modes share it: in 3-D two slots per point by the ring index's parity, on screen a ring of eight
    /// screen positions per point.
    std::array<std::array<LongVector, 8>, 2> positions{};
    u16 ringIndex = 0;
    u16 counter = kRecordOnly;
    u16 interval = 0;            ///< Frames per segment, at most 7.
    u16 life = 0;                ///< Of each segment, in steps.
    std::array<u16, 3> colour{}; ///< 10.6 fixed point.
    std::array<s16, 3> fade{};   ///< Taken off the colour at each step.
};

} // namespace corvath
