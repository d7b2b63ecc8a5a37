// A Menu window: a framed, semi-transparent panel of 17 pieces of the Menu's sprite sheet, drawn on a layer of its
// own. Every module has seven, numbered 0 to 6 (`MenuModule::openWindow`).
#pragma once

#include "graphics/primitives/GpuPrimitive.h"

namespace corvath {

struct MenuWindow {
    static constexpr size_t kPieceCount = 17;
    // Pieces 0 to 3 are the corners, 4 and 5 the top edge, 6 and 7 the bottom, 8 and 9 the left, 10 and 11 the right.
    static constexpr size_t kFirstEdge = 4;
    static constexpr size_t kFirstSideBarPiece = 12;
    static constexpr size_t kFill = 15;
    static constexpr size_t kFillDrawMode = 16;

    std::array<GpuPrimitive, kPieceCount> pieces{};
    /// Projected through the module's transition, else through the still screen.
    u8 followsTransition = 0;
    s32 layer = 0;
    u8 hasSideBar = 0;
};

/// Where an opening window grows to, 32 pixels a frame in each direction from its centre.
struct MenuWindowTarget {
    s16 x = 0;
    s16 y = 0;
    u16 width = 0;
    u16 height = 0;
    u16 currentWidth = 0;
    u16 currentHeight = 0;
    u32 layer = 0;
    u8 grown = 0;
    u8 followsTransition = 0;
    u8 hasSideBar = 0;
};

/// The sheet's frames that windows are made of.
namespace window_frame {
constexpr int kTopLeft = 253;
constexpr int kTopEdge = 254;
constexpr int kTopRight = 255;
constexpr int kLeftEdge = 256;
constexpr int kRightEdge = 257;
constexpr int kBottomLeft = 258;
constexpr int kBottomEdge = 259;
constexpr int kBottomRight = 260;
constexpr int kSideBarEnd = 261;
constexpr int kSideBar = 262;
} // namespace window_frame

} // namespace corvath
