// Where the menus' texts lie in VRAM: the name cells of page A, the number cells of page B and the help cell of
// page C, and the zeroed pictures that blank them before a list is typed.
#pragma once

#include "graphics/vram/VramImage.h"

namespace corvath {

inline constexpr s16 kNameCellX = 896, kNumberCellX = 960, kCellTop = 256;
inline constexpr s16 kNameCellWidth = 30, kMenuCellHeight = 13;
/// A row of a 16-pixel list: its cells are blanked whole and typed two pixels down.
inline constexpr s16 kListRowWidth = 27, kListRowHeight = 16;
inline constexpr VramRect kHelpCell{960, 0, 60, 13};
inline constexpr VramRect kBlankDigit{0, 0, 6, 13};

inline VramImage zeroImage(VramRect rect)
{
    VramImage image;
    image.rect = rect;
    image.pixels.assign(static_cast<size_t>(rect.width * rect.height), 0);
    return image;
}

} // namespace corvath
