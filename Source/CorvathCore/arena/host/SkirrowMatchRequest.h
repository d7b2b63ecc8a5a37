// The six bytes in which a field script or the kernel asks for the arena: one match as given, or a visit whose
// matches the arena's own menus choose. The arena's program reads them once, at its start.
#pragma once

#include "arena/data/SkirrowFiles.h"
#include "base/Result.h"

#include <array>

namespace corvath {

enum class SkirrowRequestKind : u8 { VersusComputer = 0, Practice = 1, Tutorial = 2 };

struct SkirrowMatchRequest {
    /// The arena's own menus choose the matches.
    static constexpr u8 kScriptMode = 1;
    /// One match with the edge rule on.
    static constexpr u8 kEdgeRuleMatch = 2;

    /// 1 script mode; anything else one match. The program sets it to 0 at a one-match visit's start and to 1 when
    /// it leaves.
    u8 mode = 0;
    /// A `SkirrowRequestKind` outside script mode.
    u8 matchKind = 0;
    u8 gear0 = 0;
    u8 gear1 = 0;
    /// Round wins that end the match; 0 sets no limit.
    u8 winsNeeded = 0;
    /// 0 EASY, 1 NORMAL, 2 HARD.
    u8 computerLevel = 0;

    static SkirrowMatchRequest fromBytes(const std::array<u8, 6>& bytes);
    std::array<u8, 6> bytes() const;
};

/// Script mode serves any bytes; one match needs a kind below 3 and two gears the arena knows.
Outcome checkSkirrowMatchRequest(const SkirrowMatchRequest& request);

} // namespace corvath
