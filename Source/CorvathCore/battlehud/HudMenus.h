// The open menu of the member whose turn it is: its quads and labels, the scroll marker, the frame, and the
// animated hand pointer, with the records of the lists the menus show.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

/// A caption typed once into a cell of the menus' texture page.
struct HudMenuLabel {
    u8 width = 0; ///< In texels.
    u8 plane = 0;
    u8 u = 0;
    u8 v = 0;
};

inline constexpr size_t kMenuLabelCount = 22;

/// An entry's first kind label: 9, 7 or 8 by bits 14 and 12 of its flag word.
constexpr u8 firstKindLabel(u16 flags)
{
    if (flags & 0x4000)
        return 9;
    return (flags & 0x1000) ? 7 : 8;
}

/// Its second: 13 or 21 for the low four bits 1 or 2, 12 for any other value.
constexpr u8 secondKindLabel(u16 flags)
{
    switch (flags & 15) {
    case 1: return 13;
    case 2: return 21;
    default: return 12;
    }
}

/// The menu's quads by role; 12 to 17 are the Vidiz list's footer, 18 its separator, 19 and 20 the detail bar.
namespace MenuQuad {
inline constexpr size_t NamesLeft = 0, NamesRight = 1, NumbersLeft = 2, NumbersRight = 3;
inline constexpr size_t ChosenName = 4, ChosenDigits = 5;
inline constexpr size_t HelpLine1 = 8, HelpLine2 = 9, LabelA = 10, LabelB = 11;
inline constexpr size_t FooterLabel = 12, FooterSecondLabel = 13, FooterDigits = 14, Separator = 18;
inline constexpr size_t DetailBar = 19, DetailBarRest = 20;
} // namespace MenuQuad

inline constexpr size_t kMenuQuadCount = 21;

/// The two help lines' widths in texels.
struct HelpWidths {
    s32 first = 0;
    s32 second = 0;
};

struct MenuState {
    std::array<HudPrimPair, kMenuQuadCount> menuQuads{};
    // The eight menu bytes, which every new menu clears.
    u8 detailBarShown = 0;
    u8 listParity = 0;
    /// Commands 15 and 18.
    u8 listShown = 0;
    u8 chosenParity = 0;
    u8 chosenShown = 0;
    /// Also the footer's and the detail bar's parity.
    u8 helpParity = 0;
    u8 helpShown = 0;
    /// 0 to 3.
    u8 chosenDigitCount = 0;
    u8 menuOpen = 0;
    /// Labels 0 to 10 in plane 0 and 11 to 21 in plane 1; label i and label 11 + i share cell i.
    std::array<HudMenuLabel, kMenuLabelCount> menuLabels{};
    /// The specials list's cursor row last shown.
    u8 specialsRow = 255;
};

template <size_t N>
struct ShownPairRun : HudPairRun<N> {
    u8 shown = 0;
};

struct MenuPointer {
    std::array<HudPrimPair, 20> pairs{};
    s32 count = 0;
    u8 parity = 0;
    u8 pointerShown = 0;
    /// So that the first pointer command rebuilds the pointer's list.
    s32 phase = 4;
    u8 ticks = 0;
    /// The cursor and the first row last shown.
    std::array<u8, 2> rememberedCursor{255, 255};
    /// The scroll offset last shown.
    u32 rememberedListValue = 65535;
    /// The character list's detail choice last shown.
    u8 rememberedListByte = 255;

    /// So that the next list command redraws everything.
    void forget()
    {
        phase = 4;
        ticks = 0;
        rememberedCursor = {255, 255};
        rememberedListValue = 65535;
        rememberedListByte = 255;
    }
};

struct HudMenus {
    MenuState menu{};
    ShownPairRun<60> scrollMarker{};
    ShownPairRun<30> menuFrame{};
    MenuPointer menuPointer{};
    /// The name of the special that a switch unlocks, typed from its letters on first use.
    Bytes unlockedSpecialName;
};

} // namespace corvath
