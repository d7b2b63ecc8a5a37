/*
 * Looks up speeds in one table, with every index first brought into its range, so a value too high
 * gives the fastest speed.
 */
#include "kernel/runner/GameSpeed.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

struct Speed {
    s32 multiplier;
    std::string_view label;
};

using SpeedTable = std::array<Speed, 3>;
constexpr SpeedTable kSpeeds{{{1, ""}, {2, "2x"}, {4, "4x"}}};

u8 nearestIndex(int index)
{
    return static_cast<u8>(std::clamp<int>(index, 0, kSpeeds.size() - 1));
}

} // namespace

s32 speedMultiplierAt(u8 index)
{
    return kSpeeds[nearestIndex(index)].multiplier;
}

std::string_view speedLabelAt(u8 index)
{
    return kSpeeds[nearestIndex(index)].label;
}

u8 stepSpeedIndex(u8 index, PadButtons presses)
{
    // The sum is an int, so L1 at index 0 gives -1, which is held at 0. L1 and R1 together cancel
    // out.
    return nearestIndex(index + presses.has(PadButton::R1) - presses.has(PadButton::L1));
}

} // namespace corvath
