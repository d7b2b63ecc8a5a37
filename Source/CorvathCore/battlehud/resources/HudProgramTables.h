// The HUD's fixed layout as the Battle program holds it: where each panel and label sits, which sheet frames label
// the menus and the result screen, and the command rings' tables. Copied out of the program's image with every
// pointer checked.
#pragma once

#include "base/Result.h"

#include <array>
#include <vector>

namespace corvath {

class KnownDigests;

/// The console address of the program image's first byte.
inline constexpr u32 kBattleProgramBase = 0x8006FAF0;

/// Draws frame `frame` of the current sheet at (x, y); frame 255 draws nothing.
struct HudLabel {
    u8 frame = 0;
    s16 x = 0;
    s16 y = 0;
};

struct HudTintedLabel {
    u8 frame = 255;
    bool tinted = false;
    u8 tint = 0; ///< A colour kind, 0 or 1.
    s16 x = 0;
    s16 y = 0;
};

/// As the program holds it.
struct CommandRingEntry {
    u16 type = 0;
    s16 x = 0;
    s16 y = 0;
    u16 flags = 0;
};

inline constexpr size_t kHudLayoutCount = 47;
using HudLayout = std::array<u16, kHudLayoutCount>;

/// The layout of most releases, and that of the one the known digest names.
extern const HudLayout kFirstHudLayout;
extern const HudLayout kSecondHudLayout;

/// Which `HudLayout` value places what, where the HUD itself reads one.
enum class HudLayoutValue : u8 {
    MessageBoxY = 0,
    MessageLineY = 1,
};

inline constexpr size_t kCommandRingPages = 26;
inline constexpr size_t kCommandRingLists = 19;

struct HudProgramTables {
    /// [layout][party slot]: layouts 0, 1 and 2 for a party of one, two and three.
    std::array<std::array<u16, 3>, 3> panelX{};
    /// One row per party slot: entries 0 to 6 place the figures on foot, 7 to 11 in a gear.
    std::array<std::array<s16, 24>, 3> figureOffsets{};
    /// One row of six pip offsets (screen y = value + 94) per list size's low three bits.
    std::array<std::array<u8, 6>, 8> listRowY{};
    /// Per ring page: the runs its two lists are laid into, a byte each, low first; 255 no list.
    std::array<u16, kCommandRingPages> pointedPairsFirst{};
    /// Per ring page: the numbers of its two lists in `commandRings`.
    std::array<u16, kCommandRingPages> pointedPairsSecond{};
    std::array<std::vector<CommandRingEntry>, kCommandRingLists> commandRings{};
    /// Frame substitution bytes by combo set.
    std::array<std::array<u8, 8>, 16> pointedWords{};
    std::array<u32, 3> pointedLongs{};
    /// Drawn at (160, 100) by a gear turn's target display.
    std::array<u8, 4> turnPanelFrames{};
    std::array<HudLabel, 16> commandMenuLabels{};
    std::array<HudLabel, 18> resultRowLabels{};
    std::array<HudTintedLabel, 27> resultPageLabels{};
    std::array<HudLabel, 7> spoilsLabels{};
    HudLayout layout = kFirstHudLayout;

    u16 layoutValue(HudLayoutValue which) const { return layout[static_cast<size_t>(which)]; }
};

/// From the unpacked program; the known digest of the program chooses the second layout.
Result<HudProgramTables> readHudProgramTables(ByteSpan program, const KnownDigests& digests);

} // namespace corvath
