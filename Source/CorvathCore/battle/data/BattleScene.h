// A battle scene as its file gives it: the eight enemy kinds that can fight in it, their scripts and texts.
#pragma once

#include "battle/session/Combatant.h"

namespace corvath {

struct BattleScene {
    Bytes bytes;
    std::array<Combatant, 8> enemies;
    std::array<u16, 8> scriptOffsets; ///< From the file's start.

    /// Word `i` of enemy kind `kind`'s script header: where its entry `i` starts, counted from its script.
    u16 enemyWord(u32 kind, u32 i) const;
};

} // namespace corvath
