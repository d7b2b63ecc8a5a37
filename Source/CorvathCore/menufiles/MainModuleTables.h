// The main Menu's layout and rule tables, copied from its console program (directory 16 file 5). Where two tables
// take overlapping bytes of the program, both hold them. Blocks named by a number are read by the screens that know
// their use; the number is their first byte in the program.
#pragma once

#include "base/Result.h"
#include "menufiles/ModuleBlocks.h"

namespace corvath {

/// A command list's entry as the program stores it: a label frame and the frame of its mark or shadow.
struct ModuleCommandEntry {
    s32 labelFrame = 0;
    s32 markFrame = 0;
};

/// Where a command list's label lies: the fifth and sixth words of the ninth are frame numbers.
struct LabelPlacement {
    std::array<s32, 8> words{};
};

struct MainModuleTables {
    static constexpr size_t kMinimumSize = 153064;

    ModuleArray<s32, 150016, 11> commandCursorX;
    ModuleArray<s32, 150060, 11> commandCursorY;
    ModuleArray<ModuleCommandEntry, 152020, 3> startEntries;
    ModuleArray<ModuleCommandEntry, 151964, 7> mainEntries;
    ModuleArray<LabelPlacement, 152044, 11> labelPlacements;
    ModuleBlock<151172, 12> startEntryHelpLabels;
    ModuleBlock<151140, 28> mainEntryHelpLabels;
    ModuleBlock<151432, 12> settingChoiceHelpLabels;
    /// The table texts of the four common text sprites.
    ModuleArray<u8, 152868, 4> commonTextNumbers;
    ModuleArray<u8, 152880, 8> startScreenTexts;
    ModuleArray<u8, 152948, 4> settingChoiceTexts;
    ModuleArray<u8, 152872, 8> partyPanelTexts;
    ModuleArray<s32, 152952, 9> nameRowX;
    ModuleArray<s32, 153028, 9> nameRowY;
    /// 0xFFFF for none.
    ModuleArray<s32, 152396, 20> panelDecorationFrames;
    ModuleArray<s32, 150136, 20> panelDecorationX;
    ModuleArray<s32, 150216, 20> panelDecorationY;
    /// Nine (x, y) pairs; the last is the name quad's.
    ModuleArray<s32, 150296, 18> panelFieldOffsets;
    /// The first six in Menu modes other than 2, the last six in mode 2.
    ModuleArray<u8, 152892, 12> savesCommandTexts;
    ModuleBlock<151200, 12> savesLabelOffsets;
    /// The saves page's `saveEntryX` and `saveEntryY`, as the saves screens read them.
    ModuleBlock<149652, 256> block149652;
    ModuleBlock<149532, 120> savePositionEntry;
    ModuleBlock<152724, 36> detailDecorationFrames;
    /// The details panel's `detailDecorationX` and `detailDecorationY`.
    ModuleBlock<151448, 72> block151448;
    /// The details panel's `detailPortraitX`, `detailPortraitY` and `detailNumberPositions`.
    ModuleBlock<151556, 72> block151556;
    ModuleBlock<151520, 36> detailPlayTimeX;
    ModuleBlock<151628, 8> detailTitlePosition;
    ModuleBlock<152476, 192> block152476;
    ModuleBlock<150368, 480> block150368;
    /// Its first four bytes are the end of `startScreenTexts`.
    ModuleBlock<152884, 6> block152884;
    ModuleBlock<151116, 24> block151116;
    ModuleBlock<151188, 16> block151188;
    ModuleBlock<150920, 64> block150920;
    ModuleBlock<152668, 56> block152668;
    ModuleBlock<150848, 72> block150848;
    ModuleBlock<149372, 8> block149372;
    ModuleBlock<151908, 32> block151908;
    ModuleArray<u16, 149192, 16> etherEntryBits;
    /// 13 rows of 5 button-icon frames.
    ModuleArray<u8, 149420, 65> abilityButtonFrames;
    ModuleBlock<152932, 2> block152932;
    /// Its first 8 bytes are the end of block 151908.
    ModuleBlock<151932, 32> block151932;
    /// Two lists of 8 table-text numbers, at its start and at its byte 8.
    ModuleArray<u8, 152904, 44> etherLabelTexts;
    ModuleBlock<150972, 32> block150972;
    ModuleBlock<151344, 64> block151344;
    ModuleBlock<150104, 32> cornerMarkers;
    /// The member cards' layout.
    ModuleBlock<152796, 72> block152796;
    ModuleBlock<151636, 272> block151636;
    ModuleBlock<151236, 36> block151236;
    ModuleArray<s32, 151272, 7> etherLabelX;
    /// Its first value is the last of `etherLabelX`.
    ModuleArray<s32, 151296, 2> etherPointLabelX;
    ModuleBlock<151304, 24> block151304;
    ModuleArray<s32, 151328, 2> fuelLabelX;
    ModuleArray<s32, 151336, 1> etherLabelY;
    ModuleArray<s32, 151340, 1> etherPointLabelY;
    /// One for each character.
    ModuleArray<u16, 149488, 16> menuEtherMasks;
    ModuleArray<s32, 151004, 14> etherNumberX;
    ModuleArray<s32, 151060, 14> etherNumberY;
    /// By list kind.
    ModuleArray<s32, 149384, 3> etherListWidth;
    ModuleArray<s32, 149396, 3> etherDetailX;
    ModuleArray<s32, 149408, 3> etherDetailWidth;
    /// Its first 40 bytes are the end of block 151344.
    ModuleBlock<151368, 48> block151368;

    template <typename Visit>
    void forEachBlock(Visit&& visit)
    {
        visit(commandCursorX, commandCursorY, startEntries, mainEntries, labelPlacements, startEntryHelpLabels,
              mainEntryHelpLabels, settingChoiceHelpLabels, commonTextNumbers, startScreenTexts, settingChoiceTexts,
              partyPanelTexts, nameRowX, nameRowY, panelDecorationFrames, panelDecorationX, panelDecorationY,
              panelFieldOffsets, savesCommandTexts, savesLabelOffsets, block149652, savePositionEntry,
              detailDecorationFrames, block151448, block151556, detailPlayTimeX, detailTitlePosition, block152476,
              block150368, block152884, block151116, block151188, block150920, block152668, block150848, block149372,
              block151908, etherEntryBits, abilityButtonFrames, block152932, block151932, etherLabelTexts, block150972,
              block151344, cornerMarkers, block152796, block151636, block151236, etherLabelX, etherPointLabelX,
              block151304, fuelLabelX, etherLabelY, etherPointLabelY, menuEtherMasks, etherNumberX, etherNumberY,
              etherListWidth, etherDetailX, etherDetailWidth, block151368);
    }
};

static_assert(sizeof(ModuleCommandEntry) == 8 && sizeof(LabelPlacement) == 32);
static_assert(decltype(MainModuleTables::nameRowY)::kEnd == MainModuleTables::kMinimumSize);

Result<MainModuleTables> readMainModuleTables(ByteSpan program);

} // namespace corvath
