// Where Member Change puts its cursor, its party and bench panels and its name images, as its console program's
// tables hold them (`MemberChangeTables`), which the Menu's loader copies.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

struct MemberChangeTables;

/// One panel's places, x then y: entries 0 to 8 the decoration parts, 9 the face, 10 and 12 to 15 the five numbers
/// (11 is not used) and 16 the name.
struct MemberPanelLayout {
    static constexpr size_t kPlaces = 17;
    static constexpr size_t kFirstDecoration = 0;
    static constexpr size_t kDecorations = 9;
    static constexpr size_t kFace = 9;
    static constexpr size_t kFirstNumber = 10;
    static constexpr size_t kSecondNumber = 12;
    static constexpr size_t kName = 16;

    std::array<s32, kPlaces> x{};
    std::array<s32, kPlaces> y{};
};

struct MemberChangeLayout {
    /// Rows 0 to 2 are the party's, 3 to 8 the bench's.
    static constexpr size_t kCursorPlaces = 9;
    static constexpr size_t kNamePairs = 6;
    static constexpr s32 kNoFrame = 0xFFFF;

    std::array<s32, kCursorPlaces> cursorX{};
    std::array<s32, kCursorPlaces> cursorY{};
    MemberPanelLayout party;
    MemberPanelLayout bench;
    /// The sheet frame of each decoration part, or `kNoFrame`.
    std::array<s32, MemberPanelLayout::kDecorations> partFrames{};
    /// Pair k holds the names of characters 2k and 2k + 1: x in 16-bit units from VRAM x 384.
    std::array<s32, kNamePairs> nameX{};
    std::array<u16, kNamePairs> nameY{};
    /// Menu texts that Member Change does not show.
    std::array<u8, 4> labelTexts{};
};

/// The tables' blocks in the order they record them: the cursor's places, the party's panel, the bench's, the
/// parts' frames, the name images' x and y (each y the low half of a 32-bit word), and the four label texts.
MemberChangeLayout readMemberChangeLayout(const MemberChangeTables& tables);

} // namespace corvath
