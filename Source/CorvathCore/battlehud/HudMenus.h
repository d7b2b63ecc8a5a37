// The open menu of the member whose turn it is: its quads and labels, the scroll marker, the frame, and the
// animated hand pointer, with the records of the lists the menus show.
#pragma once

#include "battlehud/HudPrimPair.h"

namespace corvath {

struct MenuState {
    std::array<HudPrimPair, 21> menuQuads{};
    u8 parity = 0;
    u8 shown = 0;
    u8 menuOpen = 0;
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
