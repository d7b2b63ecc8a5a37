#include "field/gears/FieldGears.h"

#include "field/state/FieldState.h"

namespace corvath {

ModelVramPlace gearSlotVramPlace(const FieldState& state, u32 slot)
{
    constexpr s32 kFirstImageX = 576;
    constexpr s32 kImageWidth = 64;
    constexpr s16 kImageY = 256;
    constexpr s32 kFirstPaletteRow = 252;
    const s32 bank = state.gears.gearSlotBank[slot];
    return {.imageX = static_cast<s16>(kFirstImageX - kImageWidth * (bank + static_cast<s32>(slot))),
            .imageY = kImageY,
            .paletteX = 0,
            .paletteY = static_cast<s16>(kFirstPaletteRow + static_cast<s32>(slot))};
}

} // namespace corvath
