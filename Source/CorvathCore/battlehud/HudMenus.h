// The open menu of the member whose turn it is: its quads and labels, the scroll marker, the frame, and the
// animated hand pointer, with the records of the lists the menus show.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

/// A caption typed once into a cell of the menus' texture page.
struct MenuLabel {
    u8 width = 0; ///< In texels.
    u8 plane = 0;
    u8 u = 0;
    u8 v = 0;
};

inline constexpr size_t kMenuLabelCount = 22;

struct MenuState {
    std::array<HudPrimPair, 21> menuQuads{};
    u8 parity = 0;
    u8 shown = 0;
    u8 menuOpen = 0;
    /// Labels 0 to 10 in plane 0 and 11 to 21 in plane 1; label i and label 11 + i share cell i.
    std::array<MenuLabel, kMenuLabelCount> menuLabels{};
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
    std::array<u8, 2> rememberedCursor{255, 255};
    u32 rememberedListValue = 65535;
    u8 rememberedListByte = 255;
};

struct HudMenus {
    MenuState menu{};
    ShownPairRun<60> scrollMarker{};
    ShownPairRun<30> menuFrame{};
    MenuPointer menuPointer{};
};

} // namespace corvath
