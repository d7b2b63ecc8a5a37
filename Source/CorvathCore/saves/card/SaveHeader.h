// The 256 bytes that stand in front of a save's data on a memory card: the title that the console's card browser
// shows, in full-width Shift-JIS, and the save's one-frame icon. The save screens build the same header to show a
// save as the game as released shows it.
#pragma once

#include "base/Types.h"
#include "saves/data/SaveData.h"

#include <array>
#include <cstddef>

namespace corvath {

struct MenuFiles;

inline constexpr size_t kSaveTitleSize = 64;
/// The place a save was made at takes at most this many bytes of the title.
inline constexpr size_t kSavePlaceTextSize = 30;

struct SaveHeader {
    std::array<char, 2> magic;            ///< "SC".
    u8 iconKind;                          ///< kStaticIcon.
    u8 blockCount;                        ///< A save of this game takes one block.
    std::array<u8, kSaveTitleSize> title; ///< The game's name, "/No." and the slot, a space and the place.
    std::array<u8, 28> zero68;
    std::array<u16, 16> iconColours;
    std::array<u8, 128> iconPixels; ///< 16 x 16 pixels of 4 bits, two to a byte.

    static constexpr u8 kStaticIcon = 0x11;
};

static_assert(std::has_unique_object_representations_v<SaveHeader>, "no padding");
static_assert(sizeof(SaveHeader) == kSaveHeaderSize);
static_assert(offsetof(SaveHeader, title) == 4 && offsetof(SaveHeader, iconColours) == 96);
static_assert(offsetof(SaveHeader, iconPixels) == 128);

/// The title's place text: line v of the Menu's chapter titles, v being the save's game variable 0, at most 30 bytes;
/// empty past the last line.
std::array<u8, kSavePlaceTextSize> savePlaceText(ByteSpan chapterTitles, u16 line);

/// The header of a save stored as save `slot` (0 to 14) of its card.
std::array<u8, kSaveHeaderSize> buildSaveHeader(const MenuFiles& files, u32 slot, ByteSpan saveData);

} // namespace corvath
