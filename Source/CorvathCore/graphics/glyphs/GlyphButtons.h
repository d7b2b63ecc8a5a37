// The console's buttons as prompts know them: by their bit in the programs' word, their number, and their name.
#pragma once

#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/pad/PadButtons.h"

#include <string_view>

namespace corvath {

/// The pad bit of the first button among `bits`, which are in game order; 0 when there is none.
u8 glyphNumberOfButton(u16 bits, bool swappedLayout);

constexpr bool isWideGlyphButton(u16 bits)
{
    return bits == static_cast<u16>(GameButton::L1) || bits == static_cast<u16>(GameButton::R1);
}

/// Empty for a button that the game has no picture of.
std::string_view consoleButtonName(u8 padBit);

/// A frame of a screen's sprite sheet that already shows a console button. Frame 0 stands for none.
struct SheetGlyphRow {
    GlyphVariant variant;
    std::string_view name;
    s32 frame;
};

std::span<const SheetGlyphRow> battleSheetGlyphs(bool swappedLayout);

/// The Menu's sheet shows the four face buttons and the shoulders alike in either layout.
std::span<const SheetGlyphRow> menuSheetGlyphs();

} // namespace corvath
