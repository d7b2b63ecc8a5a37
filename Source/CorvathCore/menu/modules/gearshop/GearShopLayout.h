// Where the gear shop puts things: the command lists, the lists' sprites and totals, the faces, the places the shown
// gear moves to, the decorations and the stat panel, and the gear shop's own pilots. The module program keeps them
// in blocks that, laid end to end in the order the Menu's loader copies them, give these fields in this order.
#pragma once

#include "menu/base/MenuModule.h"

#include <array>

namespace corvath {

struct GearShopTables;

/// Four sprites of a list screen: frame k at (x[k], y[k]).
template <size_t Count>
struct GearShopSprites {
    std::array<u8, Count> frames{};
    std::array<s32, Count> x{};
    std::array<s32, Count> y{};
};

struct GearShopLayout {
    static constexpr size_t kSize = 1274;
    static constexpr u16 kNoFrame = 0xFFFF;

    /// The command cursor of each entry: 0 to 3 the top list, from 4 the sub-lists.
    std::array<s32, 9> cursorX{};
    std::array<s32, 9> cursorY{};
    std::array<CommandEntry, 4> topEntries{};
    /// For each top entry, up to four sub-list entries.
    std::array<std::array<CommandEntry, 4>, 4> pageEntries{};
    std::array<u8, 4> topTexts{};
    std::array<u8, 4> saleBuyTexts{};
    std::array<u8, 4> workTexts{};
    std::array<u8, 2> listHeadTexts{};
    std::array<s32, 4> topLabelOffsets{};
    std::array<s32, 4> saleBuyLabelOffsets{};
    std::array<s32, 4> workLabelOffsets{};
    std::array<s32, 4> choiceX{};
    std::array<s32, 4> choiceY{};
    std::array<u8, 4> startTexts{};
    /// Faces stand at y 166.
    std::array<s32, 11> faceX{};
    GearShopSprites<4> buySprites{};
    GearShopSprites<4> fitSprites{};
    GearShopSprites<2> saleSprites{};
    std::array<s32, 3> totalsX{};
    std::array<s32, 3> totalsY{};
    /// By gear number mod 17.
    std::array<s16, 17> gearDepths{};
    /// By sub-cursor + 12 x gear + 4 x top cursor.
    std::array<s16, 208> gearHeights{};
    /// By (sub-cursor + 4 x top cursor) mod 16.
    std::array<s16, 16> gearTurns{};
    std::array<s32, 2> arrowX{};
    /// Per emitter, five animation frames of four sprite frames; `kNoFrame` for none.
    std::array<std::array<std::array<u16, 4>, 5>, 2> emitterFrames{};
    /// By (4 x top cursor + sub-cursor) mod 16; its remainder by 6 picks the decorations' first places.
    std::array<u8, 16> motionPick{};
    std::array<s16, 2> emitterX{};
    std::array<std::array<s16, 6>, 2> emitterY{};
    std::array<s16, 6> flashX{};
    std::array<s16, 6> flashY{};
    std::array<s16, 6> triadX{};
    std::array<s16, 6> triadY{};
    std::array<s16, 14> panelFrames{};
    std::array<s16, 14> panelX{};
    std::array<s16, 14> panelY{};
    std::array<std::array<s16, 2>, 5> panelNumbers{};
    /// A pilot for each gear record.
    std::array<u8, 20> pilotList{};
};

/// The module program's blocks, laid end to end.
Bytes gearShopLayoutBytes(const GearShopTables& tables);
/// Reads the fields in order; bytes short of `kSize` read 0.
GearShopLayout readGearShopLayout(ByteSpan bytes);

} // namespace corvath
