// What the main Menu's numbered layout blocks hold for the character page, the member cards, the status screen, the
// equipment screen and the gear screen. The program keeps them as runs of 32-bit values; these are the places of
// each value in its run, so that the screens and the writers of a program read them alike.
#pragma once

#include "kernel/geometry/ScreenPoint.h"
#include "menufiles/MainModuleTables.h"

namespace corvath {

namespace page_layout {

/// Sheet frame 331 + s frames display slot s's portrait; 0xFFFF in a table of frames is none.
constexpr int kFirstSlotFrame = 331;
constexpr u32 kNoFrame = 0xFFFF;
/// A member's name is 72 pixels of his row of the party's name images; his gear's, 96 of row 3 + his slot.
constexpr s32 kMemberNameWidth = 72;
constexpr s32 kGearNameWidth = 96;
constexpr s32 kGearNameRows = 3;
/// The kernel's name tables of what members and gears wear.
constexpr s32 kAccessoryNames = 17;
constexpr s32 kWeaponNames = 23;
constexpr s32 kGearPartNames = 50;
constexpr s32 kGearWeaponNames = 51;

/// The gear screen's and the status screen's rows of the command table (block 150368).
constexpr s32 kGearCommandRow = 1;
constexpr s32 kStatusCommandRow = 2;
/// Block 152476: the character page's 8 decoration frames of a member, then 8 of a gear (0xFFFF none), the 8
/// places they share, and the eight number places.
constexpr size_t kDecorationCount = 8;
constexpr size_t kDecorationPlaces = 2 * kDecorationCount;
constexpr size_t kNumberPlaces = 4 * kDecorationCount;
constexpr size_t kNumberCount = 8;
/// Block 151304: the name's place, the two riding markers' frames and the member arrows' left and right x.
constexpr size_t kNamePlace = 0;
constexpr size_t kRidingFrames = 2;
constexpr size_t kArrowX = 4;
/// Block 152668: the bars' label frames, seven of a member, then those of a gear.
constexpr size_t kBarRows = 7;
/// Block 150848: the seven labels' places, then the first bar's and the first number's; x from the page's base.
constexpr size_t kBarPlace = 2 * kBarRows;
constexpr size_t kBarNumberPlace = kBarPlace + 2;
/// Block 150920: the equipment names' y, five rows of layout 0, then four of layouts 1 and 2. Its last three values
/// are the first of block 150972.
constexpr size_t kNameRowsOfLayout0 = 5;
constexpr size_t kNameRowsOfLayout = 4;
/// Block 151188: the member arrows' y for rows 0 to 3; row 3's is the first of the saves page's label offsets.
constexpr size_t kArrowRows = 4;

/// Block 152796: the cards' nine frames of a member, then of a gear. Block 151636: of each kind in turn the nine
/// frames' places, the portrait's, the name's and five numbers'; then the two name plates' places.
constexpr size_t kCardFrames = 9;
constexpr size_t kCardNumbers = 5;
constexpr size_t kCardKindWords = 2 * (kCardFrames + 2 + kCardNumbers);
constexpr size_t kCardPortrait = 2 * kCardFrames;
constexpr size_t kCardName = kCardPortrait + 2;
constexpr size_t kCardNumberPlaces = kCardName + 2;
constexpr size_t kNamePlates = 2 * kCardKindWords;

/// Block 151368: the status screen's three label offsets, then the places of its three fixed texts.
constexpr size_t kStatusFixedTexts = 3;
/// Block 152884: the status screen's six table texts (three command labels, three fixed texts).
/// Block 149372: the Daravuvad list's name place. Block 152932: the list's two title texts.
/// Block 151344: the equipment slot labels' y. Block 150972: the slot cursor's y, four for each page.
/// Block 151116: the gear screen's headings at (0, 3) and (1, 4).

} // namespace page_layout

inline ScreenPoint pointAt(const auto& block, size_t word)
{
    return {block.template at<s32>(word), block.template at<s32>(word + 1)};
}

} // namespace corvath
