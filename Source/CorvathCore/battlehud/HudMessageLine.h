// The eight one-line texts: line 0 the label in the box at the top left (window 5), lines 1 to 7 the help and
// message lines in the box across the screen (window 4). Two lines share each strip of VRAM, one in each of the
// 4-bit texels' two 2-bit planes, and a quad shows one plane through its CLUT.
#pragma once

#include "battlehud/HudPrimPair.h"
#include "graphics/vram/VramRect.h"

namespace corvath {

inline constexpr u8 kHudLineCount = 8;
inline constexpr u8 kLabelLine = 0;
/// The line of the Battle program's second messages.
inline constexpr u8 kSecondMessageLine = 7;

/// Windows 5 and 4 hold the label and the message lines.
inline constexpr u8 kLabelWindow = 5;
inline constexpr u8 kMessageWindow = 4;

/// A strip is 60 units (240 texels) by 13 rows; the four lie one under another in texture page 15.
inline constexpr s16 kLineStripX = 960;
inline constexpr s16 kLineStripWidth = 60;
inline constexpr s16 kLineStripHeight = 13;

struct HudMessageLine {
    HudPrimPair quad{};
    VramRect strip{};
    /// 0 for the low two bits of each texel, 1 for the high two.
    u8 plane = 0;
    u8 shown = 0;
    /// In pixels, of the text last typed; its low 8 bits.
    u8 width = 0;
};

} // namespace corvath
