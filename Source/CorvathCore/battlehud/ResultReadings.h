// What the result screen reads of the battle's kernel, each value under the name of its meaning.
#pragma once

#include "battle/session/BattleKernel.h"

namespace corvath {

/// Which of its pages the results display shows; the rules set them.
struct ResultPages {
    bool rows = false;
    bool characterPage = false;
    bool learnedName = false;
    bool spoils = false;
};

inline ResultPages resultPagesOf(const BattleKernel& kernel)
{
    const ResultSteps& r = kernel.results;
    return {r.totalsPanel != 0, r.levelUpNotice != 0, r.learnedNotice != 0, r.dropsWindow != 0};
}

/// The rows show their second line: the ether experience is counted too.
inline bool showsSecondLine(const BattleKernel& kernel)
{
    return kernel.results.etherTrack != 0;
}

inline bool isEmptyRow(const BattleKernel& kernel, u8 row)
{
    return kernel.places[row].id == kNoEnemy;
}

/// A member's figures before the battle's growth, and his long values as the tally runs.
inline const MemberBaseStats& resultRecordOf(const BattleKernel& kernel, u8 row)
{
    return kernel.baseStats[row];
}

/// The level and ether level the member began the battle at, which the rows show until the tally has counted: the
/// two bytes of his saved word.
inline std::array<u8, 2> levelsAtStart(const BattleKernel& kernel, u8 row)
{
    const u16 saved = kernel.states[row].savedWord;
    return {static_cast<u8>(saved), static_cast<u8>(saved >> 8)};
}

/// The seven stats before growth, in the order the page shows them.
inline std::array<u8, 7> statsBefore(const MemberBaseStats& record)
{
    return {record.attack,     record.hit,          record.defence, record.evade,
            record.etherSkill, record.etherDefence, record.agility};
}

} // namespace corvath
