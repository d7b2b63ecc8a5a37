// The stage's draw block of one battle frame: the screen items of its sky, ground grid and gradient bands, and the
// places of its two backdrops. The objects world rebuilds it every drawn frame and empties it while the stage is
// hidden.
#pragma once

#include "graphics/scene/Backdrop.h"

#include <array>
#include <vector>

namespace corvath {

struct StageDrawPoint {
    s16 x = 0, y = 0;
};

/// One screen item: a state change of the texture window, or a quad.
struct StageDrawItem {
    u8 setsTextureWindow = 0;
    u16 stateWord = 0;
    std::array<u16, 4> window{}; ///< u offset, v offset, width, height; all 0 turns the window off.
    u8 quadKind = 0;             ///< 0 a flat rectangle, 1 a vertical gradient, 2 textured.
    /// Top left, top right, bottom left, bottom right.
    std::array<StageDrawPoint, 4> corners{};
    std::array<std::array<u8, 3>, 4> colours{};
    std::array<std::array<u8, 2>, 4> texcoords{};
    u16 texturePage = 0;
    u16 palette = 0;
    u8 semiTransparent = 0;
};

struct StagePanelFrame {
    std::vector<StageDrawItem> items;
    /// One for each backdrop slot; a slot without a backdrop has the empty placement.
    std::array<Backdrop, 2> placements{};
};

} // namespace corvath
