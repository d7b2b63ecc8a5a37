// A text rendered into the Menu's text images (texture pages 5 and 6 of the module's VRAM) and the quad that shows
// it. The quad is double-buffered: a screen fills `back` while `front` is drawn, and `flip` exchanges them once a
// frame. Four short texts share a 13-pixel row of a page, told apart by their half of the row and by the palette.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/vram/VramRect.h"

namespace corvath {

class MenuModule;

/// The palette row of the text images; palette x 0 shows plane 0, x 16 plane 1.
constexpr int kTextPaletteRow = 465;

struct TextSprite {
    GpuPrimitive front{};
    GpuPrimitive back{};
    /// The module's `frameParity` at the last flip.
    u32 flipParity = 0;
    VramRect imageRect{};
    /// The plane, or the style of a shaded cell.
    u8 style = 0;
    /// In pixels.
    u8 width = 0;

    /// Page 5: cell bit 1 picks the half of the row, bit 0 the plane.
    void setCell(s32 cell, s32 rowBase);
    /// Page 6. Bit 7 of `styleByte` clear draws the text dimmed; its low bits are the style plus 1.
    void setCellShaded(s32 cell, s32 rowOffset, u8 styleByte);
    void copyFrontToBack();
    /// Once a frame: `front` keeps its corners.
    void flip(const MenuModule& module);
};

/// A command list's labels with their shadows.
struct SpriteListPair {
    std::vector<GpuPrimitive> labels;
    std::vector<GpuPrimitive> shadows;
    u8 translucent = 0;
    u8 translucentApplied = 0;
};

} // namespace corvath
