// Every element of the HUD is built ahead of time as two primitives, one for each frame parity, so that what a
// command builds during one frame never changes what the renderer is still drawing from the other.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

#include <array>

namespace corvath {

/// All zero but the four vertex colours, which leave texels as they are.
constexpr GpuPrimitive hudBlankPrimitive()
{
    GpuPrimitive primitive;
    primitive.setColour(kNeutralColour);
    return primitive;
}

struct HudPrimPair {
    std::array<GpuPrimitive, 2> halves{hudBlankPrimitive(), hudBlankPrimitive()};

    /// Only bit 0 of `parity` counts.
    GpuPrimitive& operator[](u8 parity) { return halves[parity & 1]; }
    const GpuPrimitive& operator[](u8 parity) const { return halves[parity & 1]; }

    void reset() { halves = {hudBlankPrimitive(), hudBlankPrimitive()}; }
};

/// A fixed array of pairs, of which `count` are in use, and the parity they were written with.
template <size_t N>
struct HudPairRun {
    static constexpr s32 kCapacity = static_cast<s32>(N);

    std::array<HudPrimPair, N> pairs{};
    s32 count = 0;
    u8 parity = 0;
};

} // namespace corvath
