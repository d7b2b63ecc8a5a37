// What the level fade and the tints change of the stage's look: the VRAM area of the stage model's textures, the
// nine colours saved at a fade's start, and the four tint layers the objects world keeps. The area's colours are
// held by the objects' own palette animation while a fade runs.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct StageTintState {
    s16 x = 0, y = 0, width = 0, height = 0; ///< The stage model's textures in VRAM.
    /// The grid's five, backdrop 0's three and the stage's clear colour.
    std::array<std::array<u8, 3>, 9> savedColours{};
};

struct StageTintLayer {
    u8 active = 0;
    u8 type = 0; ///< 0 to 4.
    u8 amount = 0;
    s8 red = 0, green = 0, blue = 0;
};

struct StageTintLayers {
    std::array<StageTintLayer, 4> layers{};
    u8 changed = 0;
};

} // namespace corvath
