// The screen effects that scripts start and the tick keeps moving.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

/// The screen wave: amplitude, phase step and phase speed, each across and down.
struct SixValueTween {
    /// Heads for `targets`, given in whole units. The caller sets `active` and `returnToZero`.
    void start(const std::array<s32, 6>& targets, s32 frameCount);
    void step();

    bool active = false;
    bool returnToZero = false; ///< It stops by itself once its frames are spent.
    s16 frames = 0;
    std::array<s32, 6> values{}; ///< 16.16.
    std::array<s32, 6> steps{};
    std::array<s16, 2> accumulators{};
    bool stepped = false;
};

/// Turns the bands of a texture sideways, each at its own speed. Places are in VRAM words.
struct VramScroller {
    s16 sourceX = 0, sourceY = 0;
    s16 width = 0, height = 0;
    s16 bandHeight = 0;
    s16 destinationX = 0, destinationY = 0;
    std::vector<s8> steps;      ///< The speed table, one for each band.
    std::vector<s16> positions; ///< In sixteenths of a word.
};

VramScroller makeVramScroller(s16 x, s16 y, s16 width, s16 height, s16 bands, s16 destinationX, s16 destinationY,
                              s8 step);

/// How far the textures of actors' models are shifted: u in the low byte, v in the high.
struct ModelUvScroll {
    struct Entry {
        s16 actor;
        u8 u, v;
    };

    void add(s16 actor, u16 value);
    u16 offsetOf(s16 actor) const;

    std::vector<Entry> entries;
};

/// The gear cockpit's display.
struct CockpitInstruments {
    bool on = false;
    s32 ticks = 0;
    s32 previousTicks = 0;
    s32 phase = 0; ///< Of the blinking, 0 to 2.
    s32 heading = 0, pitch = 0;
};

} // namespace corvath
