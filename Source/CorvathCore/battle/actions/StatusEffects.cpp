/*
 * Inflicts statuses on fighters on foot, sets the turn counters that end them, and runs those
 * counters down. `applyStatus` goes from the chance roll through each class's guards to the status
 * word and its message, but starts no countdown; that takes a separate call. Counter numbers tie
 * the two halves together: `countdownIndices` picks them from class and bits, and `tickOnFoot`
 * clears bits by the same numbers. A fighter in a gear uses the same counter array under another
 * numbering.
 */
#include "battle/actions/StatusEffects.h"

#include "battle/actions/Resolution.h"

#include <bit>

namespace corvath {

namespace {

constexpr u16 kTakesCommands = 0x0002; ///< The `status0` condition that hands a member's commands over.
constexpr u16 kUnselectable = 0xC002;
// Assigned whole rather than masked in, so it sets every command flag except 0x0010.
constexpr u16 kTakenCommandFlags = 0xFFEF;
constexpr u8 kRefusedMessage = 57;

/// The battle message of each status bit on foot, by class.
constexpr StatusMessageRow StatusMessage[] = {
    {0, 0x2000, 1},  {0, 0x1000, 2},  {0, 0x0800, 3},  {0, 0x0400, 4},  {0, 0x0200, 5},  {0, 0x0001, 8},
    {2, 0x0020, 7},  {2, 0x2000, 9},  {2, 0x1000, 10}, {2, 0x0800, 11}, {2, 0x0400, 12}, {2, 0x0001, 13},
    {5, 0x8000, 14}, {5, 0x4000, 15}, {5, 0x2000, 16}, {5, 0x1000, 17}, {5, 0x0800, 18}, {5, 0x1800, 19},
    {7, 0x8000, 21}, {7, 0x4000, 22}, {7, 0x1000, 24}, {7, 0x0008, 25}, {7, 0x0002, 25}, {7, 0x0004, 26},
    {7, 0x0001, 26}, {9, 0x8000, 27}, {9, 0x4000, 28}, {9, 0x2000, 29}, {9, 0x1000, 30}, {9, 0x0400, 31},
    {9, 0x0800, 32}, {9, 0x0100, 33}, {9, 0x0200, 34},
};

void inflictClassZero(BattleKernel& kernel, Combatant& t, u16 bits)
{
    // `status0` 0x1000 and `status5` 0x8000 exclude each other; class 5 in `applyStatus` does the
    // reverse.
    if (bits & 0x1000)
        t.status5 &= ~0x8000;
    // The command-taking bit is held back until the party test below, while any other bits land
    // whatever that test says.
    t.status0 |= bits & ~kTakesCommands;
    if (!(bits & kTakesCommands))
        return;
    if (partyConditionTest(kernel)) {
        t.status0 |= kTakesCommands;
        // This message, like the 50 below, survives the later `statusMessage` call for bits
        // 0x0002, since no class 0 row matches that value.
        kernel.action.messageCode = 49;
        t.commandFlags = kTakenCommandFlags;
    } else {
        kernel.action.messageCode = 50;
    }
}

/// The element fields of `status9`: a field the permanent word holds refuses, any other is replaced.
bool elementGuardStep(BattleKernel& kernel, Combatant& t, u16 bits)
{
    // From 0x1000 up, some bit of the top field is set. The caller only ORs bits in, so the old
    // element has to go first: `status9` 0x8300 becomes 0x0300 before a new 0x4000 makes it
    // 0x4300.
    if (bits >= 0x1000) {
        if (t.innate9 >= 0x1000) {
            kernel.action.messageCode = kRefusedMessage;
            return false;
        }
        t.status9 &= 0x0FFF;
    }
    if (bits & 0x0F00) {
        if (t.innate9 & 0x0F00) {
            kernel.action.messageCode = kRefusedMessage;
            return false;
        }
        t.status9 &= ~0x0F00;
    }
    return true;
}

/// Attack and defence steps cancel their opposites, which then go without a message.
std::optional<bool> cancelledSteps(Combatant& t, u16 bits)
{
    // A step that meets its opposite is used up: bits 0x0008 against `status7` 0x0001 clear both
    // 0x0005 bits and set nothing. An empty result means there was nothing to cancel, and the
    // caller then sets the bits.
    if (bits & 0x000A) {
        if (t.status7 & 0x0005) {
            t.status7 &= ~0x0005;
            return true;
        }
    } else if ((bits & 0x0005) && (t.status7 & 0x000A)) {
        t.status7 &= ~0x000A;
        return true;
    }
    return std::nullopt;
}

// Gives a mask with bit i for counter i, and 0 for a status without a countdown. The tests with ==
// need the exact bits value, so a combination of those bits picks nothing.
u32 countdownIndices(const BattleKernel& kernel, u8 statusClass, u16 bits)
{
    const bool alternative = kernel.options.alternativeRules;
    u32 chosen = 0;
    const auto pick = [&](bool when, u32 index) { chosen |= when ? 1u << index : 0; };
    switch (statusClass) {
    case 0:
        pick(bits == 0x2000, 0);
        pick(bits == 0x1000, 1);
        break;
    case 2:
        pick(bits == 0x1000, 2);
        pick(!alternative && bits == 0x0800, 3);
        break;
    case 5:
        pick(bits == 0x8000, 4);
        pick(!alternative && bits == 0x4000, 5);
        // These test single bits, so 0x1800 picks counters 7 and 8 together, a mask of 0x0180.
        if (kernel.options.everyBuffExpires) {
            pick(bits & 0x2000, 6);
            pick(bits & 0x1000, 7);
            pick(bits & 0x0800, 8);
        }
        break;
    case 7:
        pick(bits == 0x8000, 9);
        pick(bits == 0x4000, 10);
        pick(bits == 0x1000, 11);
        break;
    case 9:
        // The alternative rules pick at most one counter, the 0x0F00 field first; the others judge
        // each field alone and want exactly one bit in it. Bits 0x8100 give counter 13 here but 12
        // and 13 below, and 0x0300 gives 13 here but none below.
        if (alternative) {
            pick(bits & 0x0F00, 13);
            pick(!(bits & 0x0F00) && bits >= 0x1000, 12);
        } else {
            pick(std::popcount(static_cast<u16>(bits & 0x0F00)) == 1, 13);
            pick(std::popcount(static_cast<u16>(bits & 0xF000)) == 1, 12);
        }
        break;
    }
    return chosen;
}

/// One countdown: while `running`, a turn off it, and at 0 the bits go and the expiry is noted.
struct Ticker {
    Combatant& q;
    u16 expiries = 0;

    void tick(u32 index, u16& word, u16 bits, bool running, u16 expiry, u16 keep = 0)
    {
        if (!running)
            return;
        // The decrement comes before the test, so a count of 3 ends the status on the third tick.
        if (--q.statusCountdown[index] != 0)
            return;
        word &= keep != 0 ? keep : static_cast<u16>(~bits);
        expiries |= expiry;
    }
};

void tickOnFoot(Ticker& t)
{
    Combatant& q = t.q;
    t.tick(1, q.status0, 0x1000, q.status0 & 0x1000, 0x4000);
    t.tick(2, q.status2, 0x1000, q.status2 & 0x1000, 0x2000);
    // Read before the tick, so that command flag 0x0020, which `applyStatus` set along with this
    // status, is dropped only on the turn the status ends.
    const bool stopped = q.status2 & 0x0800;
    t.tick(3, q.status2, 0x0800, stopped, 0x1000);
    if (stopped && !(q.status2 & 0x0800))
        q.commandFlags &= ~0x0020;
    for (u32 i = 0; i < 5; ++i) {
        const u16 bit = static_cast<u16>(0x8000 >> i);
        // Bit, counter and expiry move in step: i = 2 pairs 0x2000 with counter 6 and expiry
        // 0x0200. A bit that `innate5` also holds is permanent, and its counter stands still.
        t.tick(4 + i, q.status5, bit, (q.status5 & bit) && !(q.innate5 & bit), static_cast<u16>(0x0800 >> i));
    }
    constexpr u16 kSevenBits[] = {0x8000, 0x4000, 0x1000};
    for (u32 i = 0; i < 3; ++i) {
        const u16 bit = kSevenBits[i];
        t.tick(9 + i, q.status7, bit, (q.status7 & bit) && !(q.innate7 & bit), static_cast<u16>(0x0040 >> i));
    }
    t.tick(12, q.status9, 0xF000, q.status9 >= 0x1000 && q.innate9 <= 0x0FFF, 0x0008, 0x0FFF);
    t.tick(13, q.status9, 0x0F00, (q.status9 & 0x0F00) && !(q.innate9 & 0x0F00), 0x0004);
}

void tickInGear(const BattleKernel& kernel, Ticker& t)
{
    Combatant& q = t.q;
    constexpr u16 kGearBits[] = {0x0200, 0x0100, 0x0080, 0x0020, 0x0010};
    for (u32 i = 0; i < 5; ++i) {
        const u16 bit = kGearBits[i];
        const bool held = q.gearStatus & bit;
        t.tick(1 + i, q.gearStatus, bit, held, 0);
        // Only the tick that ends this gear status takes `status0` 0x1000 with it; `held` keeps a
        // gear without it from losing that bit every turn.
        if (bit == 0x0020 && held && !(q.gearStatus & bit))
            q.status0 &= ~0x1000;
    }
    // A reference, so both element ticks below clear their bits in whichever word the option
    // selects.
    u16& element = kernel.options.gearElementsExpire ? q.gearElementWord : q.gearStatus;
    t.tick(7, element, 0xF000, element >= 0x1000, 0, 0x0FFF);
    t.tick(8, element, 0x0F00, element & 0x0F00, 0);
    constexpr u16 kSecondBits[] = {0x1000, 0x0040, 0x0020};
    for (u32 i = 0; i < 3; ++i)
        t.tick(10 + i, q.gearStatus2, kSecondBits[i], q.gearStatus2 & kSecondBits[i], 0);
}

} // namespace

bool partyConditionTest(const BattleKernel& kernel)
{
    u32 n = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s)
        n += (kernel.combatants[s].status0 & kUnselectable) != 0;
    // With two present nobody may be affected yet; with three, exactly two affected refuses. Any
    // other party size refuses, so a lone member cannot lose command this way.
    switch (kernel.party.presentCount) {
    case 2: return n == 0;
    case 3: return n != 2;
    }
    return false;
}

bool applyStatus(BattleKernel& kernel, u8 chance, u8 statusClass, u16 bits)
{
    // Must stay ahead of the roll: drawing for a target in a gear would shift the later random
    // results.
    if (fightsInGear(kernel, kernel.action.targetIndex))
        return false;
    // A roll equal to `chance` still succeeds.
    if (kernel.rollPercent() > chance)
        return false;
    Combatant& t = registerFighter(kernel, kernel.action.target);
    switch (statusClass) {
    case 0:
        // One guarded bit refuses the whole set: immunity to 0x1000 also turns away 0x1002. The
        // command-taking bit is left out, so `immune0` does not stop it.
        if (bits & t.immune0 & ~kTakesCommands)
            return false;
        inflictClassZero(kernel, t, bits);
        break;
    case 2:
        if (bits & t.immune2)
            return false;
        t.status2 |= bits;
        if (bits & 0x0800)
            t.commandFlags |= 0x0020;
        break;
    case 5:
        // 0x0001 blocks the whole class, whether the fighter suffers it or is immune to it.
        if ((t.status0 | t.immune0) & 0x0001)
            return false;
        if (bits & 0x8000)
            t.status0 &= ~0x1000;
        t.status5 |= bits;
        break;
    case 7:
        if ((t.status2 | t.immune2) & 0x0001)
            return false;
        if (bits & 0x000F) {
            // A cancellation counts as success but returns before any bit is set or message
            // chosen.
            if (const auto cancelled = cancelledSteps(t, bits))
                return *cancelled;
        } else if (!kernel.options.etherBuffsSetDirectly && !elementGuardStep(kernel, t, bits)) {
            return false;
        }
        t.status7 |= bits;
        break;
    case 9:
        if (!elementGuardStep(kernel, t, bits))
            return false;
        t.status9 |= bits;
        break;
    }
    statusMessage(kernel, statusClass, bits);
    return true;
}

void statusMessage(BattleKernel& kernel, u8 statusClass, u16 bits)
{
    // The alternative rules word two statuses their own way; every other one keeps its usual message.
    if (kernel.options.alternativeRules) {
        if (statusClass == 0 && bits == 0x0040) {
            kernel.action.messageCode = 40;
            return;
        }
        if (statusClass == 2 && bits == 0x0800) {
            kernel.action.messageCode = 13;
            return;
        }
    }
    // The special wordings return before the table, which would otherwise overwrite them or leave
    // an older message standing.
    if (statusClass == 0 && bits == 0x0100 && kernel.options.defDownOnFoot) {
        kernel.action.messageCode = 6;
        return;
    }
    showStatusMessage(kernel, StatusMessage, statusClass, bits);
}

void startStatusCountdown(BattleKernel& kernel, u8 combatant, u8 statusClass, u16 bits, u8 turns)
{
    setStatusCountdown(kernel, kernel.action.actor, kNoCombatant, combatant, statusClass, bits, turns);
}

void setStatusCountdown(BattleKernel& kernel, u8 source, u8 other, u8 combatant, u8 statusClass, u16 bits, u8 turns)
{
    // Settled before any fighter is looked up, so a status without a countdown returns without
    // touching a register.
    const u32 chosen = countdownIndices(kernel, statusClass, bits);
    if (chosen == 0)
        return;
    const Combatant& s = registerFighter(kernel, source);
    u32 n = turns;
    if (s.innate7 & 0x2000)
        n *= 2;
    Combatant& q = registerFighter(kernel, combatant);
    if (statusClass == 5 || statusClass == 7 || statusClass == 9) {
        // With no second fighter named, the target register's fighter supplies the steps that
        // scale the count.
        const Combatant& o = registerFighter(kernel, other != kNoCombatant ? other : kernel.action.target);
        const u16 x = o.innate7 | o.status7;
        // The scalings stack in this order. With 3 turns, a source with `innate7` 0x2000 gives 6,
        // a 0x0005 step 12, a 0x000A step back to 6, and the fighter's reaction flag 12. The count
        // is cut to a byte, so 130 doubled to 260 would end as 4.
        if (x & 0x0005)
            n = static_cast<u8>(n * 2);
        if (x & 0x000A)
            n = (n / 2) & 0x7F;
        if (q.reactionFlags & 0x0040)
            n = static_cast<u8>(n * 2);
    }
    // The new count replaces what was left, so a repeated status restarts its turns instead of
    // adding to them.
    for (u32 i = 0; i < q.statusCountdown.size(); ++i)
        if (chosen & (1u << i))
            q.statusCountdown[i] = static_cast<u8>(n);
}

u16 tickStatusCountdowns(BattleKernel& kernel, u8 combatant)
{
    Ticker ticker{registerFighter(kernel, combatant)};
    if (fightsInGear(kernel, combatant)) {
        tickInGear(kernel, ticker);
        return 0;
    }
    tickOnFoot(ticker);
    return ticker.expiries;
}

} // namespace corvath
