// The HUD's seven framed boxes: a blended background in the player's window colour, four corners from the HUD
// sheet and four edges stretched from its edge textures. A box appears at once or grows from its centre.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

inline constexpr u8 kHudWindowCount = 7;
inline constexpr s32 kWindowCornerRoom = 8;

/// The edges in the order their texture records and pieces are kept.
enum class WindowEdge : u8 { Top, Bottom, Left, Right };
inline constexpr size_t kWindowEdgeCount = 4;

struct HudWindow {
    /// The parts of the four corner frames in the order they were composed.
    std::array<HudPrimPair, kWindowCornerRoom> corners{};
    s32 cornerCount = 0;
    /// Each edge in two halves, by `WindowEdge`.
    std::array<std::array<HudPrimPair, 2>, kWindowEdgeCount> edges{};
    HudPrimPair background{};
    HudPrimPair drawMode{};
    /// The half that the last placement wrote, which the frame pass draws.
    u8 placedParity = 0;
    s16 x = 0, y = 0;
    u16 width = 0, height = 0;
    /// What the growth has reached.
    u16 currentWidth = 0, currentHeight = 0;
    /// The window whose pieces the growth writes, taken modulo 7; the window's own number.
    u8 growthTarget = 0;
    u8 prepared = 0;
    u8 shown = 0;
    u8 opening = 0;
    u8 opened = 0;
};

struct WindowPlace {
    s16 x, y;
    u16 width, height;
};

/// Where command 50 opens windows 0 to 2.
inline constexpr std::array<WindowPlace, 3> fixedWindowPlaces{{
    {24, 24, 144, 160},
    {40, 120, 232, 88},
    {176, 56, 112, 56},
}};

} // namespace corvath
