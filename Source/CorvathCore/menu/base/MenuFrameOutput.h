// What the application reads from the running Menu module after each core frame.
#pragma once

#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "graphics/sheet/PageIndicator.h"
#include "kernel/geometry/Matrix.h"

#include <string>

namespace corvath {

/// The pose that the screens spin in and out with: angles in 4096ths of a turn, the depth in screen units.
struct MenuTransition {
    s16 angleX = 0;
    s16 angleY = 0;
    s16 angleZ = 0;
    s32 offsetX = 0;
    s32 offsetY = 0;
    s32 depth = 0;

    friend bool operator==(const MenuTransition&, const MenuTransition&) = default;
};

/// Where a label's texts stand on the 320 x 224 screen: the first at (x, y), the second at (secondX, y).
struct MenuLabelPlacement {
    s16 x = 0;
    s16 y = 0;
    s16 secondX = 0;
    u16 spare = 0;
};
static_assert(sizeof(MenuLabelPlacement) == 8);

/// Texts that the application draws itself, in the game's font.
struct MenuLabel {
    MenuLabelPlacement placement{};
    std::string text;
    std::string secondText;
};

/// The gear that the gear shop shows: its model is placed by the matrix in the Menu's view.
struct MenuFrameGear {
    u8 shown = 0;
    Matrix matrix{};
};

struct MenuFrameOutput {
    /// The sixteen layers, layer 15 first.
    std::vector<GpuPrimitive> primitives;
    MenuTransition transition{};
    /// Only the main Menu shows it.
    PageIndicator pageIndicator{};
    std::vector<MenuLabel> labels;
    /// What the quads tagged as named glyphs show: the keys on the Options' Controls page.
    std::vector<NamedGlyph> namedGlyphs;
    /// Only the gear shop shows one.
    MenuFrameGear gear{};
    /// Rises with every frame step; the picture is taken again only when it changed.
    u32 frameNumber = 0;
};

} // namespace corvath
