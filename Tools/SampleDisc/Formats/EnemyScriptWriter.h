// Enemy scripts for the sample's battle scenes, spelled by what each instruction does and written as the game's
// whole four-byte instructions behind the four entry offsets.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <vector>

namespace sample {

using corvath::Bytes;
using corvath::u8;

/// One instruction: its name in the writer's table, then its three operand bytes.
struct EnemyStep {
    enum class Does : u8 {
        SetRequestByte,            ///< Byte `a` of the request being written = `b`; byte 0 goes on to the next request.
        RequestTarget,             ///< The request's target mask = word variable `b`.
        PickPartyMember,           ///< Word variable `a` = the bit of a party member on foot drawn at random.
        PickPartyGear,             ///< Word variable `a` = the bit of a party member in a gear drawn at random.
        PickWeakestEnemy,          ///< Word variable `a` = the bit of the enemy with the fewest hit points.
        CountStandingPartyMembers, ///< Byte variable `a` = how many party members still stand.
        StandingPartyMask,         ///< Word variable `a` = the standing members' bits; `b` 1: in gears only.
        OrWords,                   ///< Word variable `c` = word variable `a` OR word variable `b`.
        Always,                    ///< A condition that holds.
        ByteIs,                    ///< A condition: byte variable `a` is `b`.
        WordIsNot,                 ///< A condition: word variable `a` is not `b` + 256 `c`.
        End,
    };
    Does does;
    u8 a = 0, b = 0, c = 0;
};

/// Entries 0 (the turn) and 1, and the reaction (entry 2) and the step (entry 3) when there are any.
struct EnemyScriptEntries {
    std::vector<EnemyStep> turn;
    std::optional<std::vector<EnemyStep>> reaction;
};

Bytes writeEnemyScript(const EnemyScriptEntries& entries);

/// The turn of an enemy that uses its move `move` (performance `performance`) on a party member.
std::vector<EnemyStep> attackPartyMember(u8 move, u8 performance);
/// The same, that also takes in every party member who stands in a gear, whom `attackPartyMember` never aims at.
std::vector<EnemyStep> attackPartyMemberOrGear(u8 move, u8 performance);
/// The turn of an enemy in a gear that goes up to a party member's gear, keeping its place, and uses its move
/// `move` (performance `performance`) on it; with no gear left standing, it uses the move on a member on foot.
std::vector<EnemyStep> approachPartyGear(u8 move, u8 performance);
/// The turn of an enemy that uses its move `move` on the weakest of its own side.
std::vector<EnemyStep> tendWeakestEnemy(u8 move, u8 performance);
/// A turn that plays `lastStand` when one party member is left standing, and `otherwise` while more are: each a
/// whole turn of the steps above. A count that fails skips to the first condition behind it, so a `lastStand` with a
/// condition of its own (as `approachPartyGear` has) would be entered there in place of `otherwise`: it is refused.
std::vector<EnemyStep> whenOneIsLeft(std::vector<EnemyStep> lastStand, const std::vector<EnemyStep>& otherwise);
/// The reaction of an enemy that uses its move `move` (performance `performance`) on whoever acted on it, and then
/// goes home.
std::vector<EnemyStep> strikeBack(u8 move, u8 performance);

} // namespace sample
