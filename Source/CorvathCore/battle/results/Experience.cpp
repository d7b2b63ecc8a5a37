/*
 * Turns earned experience into levels and grows the stats at each of them. addExperience takes the
 * amount off what the character still needs; while the rest is zero or less, it raises the level,
 * runs that track's growth and adds the next need. The growth functions read the level from the
 * record, so it must be raised before they run. Their rolls come from the kernel's shared random
 * numbers, which makes the order of the stats part of the result. A read past the table sets the
 * kernel's fault, which ends the loop.
 */
#include "battle/results/Experience.h"

#include "base/ByteReader.h"
#include "battle/session/BattleKernel.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

// Eleven rows of 272 bytes end at 2992, where level 1's word lies; level 0 would read the end of
// the last row.
constexpr u32 kToNextColumn = 2988; ///< Level L's amount is the word at 2988 + 4L.
constexpr u16 kHoldsLevelsAt99 = 0x8000;
constexpr u8 kLastLevel = 99;
constexpr s16 kHpLimit = 999;
constexpr u8 kStatLimit = 200;
constexpr u8 kEpLimit = 99;

// Where a level's targets stand in a character's row: the first byte for levels below 100, the second from 100.
constexpr u32 kHpTargets = 184;
constexpr u32 kAttackTarget = 188, kDefenceTarget = 190, kHitTarget = 192, kEvadeTarget = 194;
constexpr u32 kEtherTarget = 196, kEtherDefenceTarget = 198, kEpTarget = 200;

/// Whether a stat moving toward its target by `q` percent a level grows by one with this roll.
bool grows(s32 q, s32 roll)
{
    // Passes when q and the roll reach 100 together: with q 30 only rolls 70 to 99 do, with q 0 or
    // less none does.
    return static_cast<s16>(q + roll - 50) > 49;
}

/// A stat's step at level L toward target T, with M the top of the level's range.
void growStat(BattleKernel& kernel, const GrowthTable& table, u32 c, u8& stat, u32 target, u32 level, u32 top)
{
    const s32 v = stat;
    const s32 t = table.byte(c, target + (level >= 100 ? 1 : 0));
    const s32 roll = kernel.rollPercent();
    // The gap is spread over the levels left: stat 40, target 60 and level 60 of 100 give 2000 /
    // 40 = 50. At the top itself the divisor would be 0, so q is fixed there.
    const s32 q = level != top ? static_cast<s16>((t - v) * 100) / (static_cast<s32>(top) - static_cast<s32>(level))
                               : (t < v ? 1 : -1);
    if (grows(q, roll))
        stat = static_cast<u8>(std::min<s32>(v + 1, kStatLimit));
}

s32 hitPointGain(const GrowthTable& table, u32 c, s32 h, s32 level, s32 roll)
{
    if (level < 100) {
        const s32 t = table.word(c, kHpTargets);
        // Target 500, HP 200, level 50 and roll 50 give 349 * 50 / 5000 = 3, to which
        // growLevelStats adds 2.
        return static_cast<s16>((t - (h + level) + 99) * roll / ((100 - level) * 100));
    }
    const s32 t = table.word(c, kHpTargets + 2);
    const s32 q = level == 201 ? (t >= h ? -1 : 1) : (t - h) / ((201 - level) * 100);
    return roll * 2 * q;
}

u8& levelOf(CharacterRecord& record, ExperienceTrack track)
{
    return track == ExperienceTrack::Level ? record.level : record.etherLevel;
}

u32& toNextOf(CharacterRecord& record, ExperienceTrack track)
{
    return track == ExperienceTrack::Level ? record.toNextLevel : record.toNextEtherLevel;
}

} // namespace

u8 GrowthTable::byte(u32 character, u32 offset) const
{
    return tableByte(character * kRowSize + offset);
}

u16 GrowthTable::word(u32 character, u32 offset) const
{
    const u64 at = u64{character} * kRowSize + offset;
    if (!spanHolds(bytes_, at, 2)) {
        kernel_.fail(RulesFault::ReadPastTable);
        return 0;
    }
    return loadAt<u16>(bytes_, at);
}

u32 GrowthTable::toNext(u32 level) const
{
    const u64 at = kToNextColumn + 4 * u64{level};
    if (!spanHolds(bytes_, at, 4)) {
        kernel_.fail(RulesFault::ReadPastTable);
        return 0;
    }
    return loadAt<u32>(bytes_, at);
}

u8 GrowthTable::tableByte(u32 offset) const
{
    if (!spanHolds(bytes_, offset, 1)) {
        kernel_.fail(RulesFault::ReadPastTable);
        return 0;
    }
    return bytes_[offset];
}

void addExperience(BattleKernel& kernel, const GrowthTable& table, u32 c, ExperienceTrack track, u32 amount)
{
    CharacterRecord& record = kernel.links.game->character(c);
    u8& level = levelOf(record, track);
    const bool holdsAt99 = (kernel.links.game->progressFlags() & kHoldsLevelsAt99) != 0;
    // A need of 100 less 250 is -150 once read as signed. If the next two levels need 120 and 140,
    // the rest goes to -30 and then 110, so two levels are gained and 110 is stored. A rest of
    // exactly 0 also raises the level.
    s32 rest = static_cast<s32>(toNextOf(record, track) - amount);
    while (rest < 1 && !kernel.failed()) {
        const u8 old = level;
        level = static_cast<u8>(level + 1);
        // With the flag set the level goes back to what it was, but the loop runs on: the same
        // need is read again and the stats still take a growth step.
        if (level > kLastLevel && holdsAt99)
            level = old;
        const u32 next = table.toNext(level);
        // Every level needs something: a column of 0 would never be covered.
        if (next == 0) {
            kernel.fail(RulesFault::ReadPastTable);
            break;
        }
        if (track == ExperienceTrack::Level)
            growLevelStats(kernel, table, c);
        else
            growEtherStats(kernel, table, c);
        rest += static_cast<s32>(next);
    }
    toNextOf(record, track) = static_cast<u32>(rest);
}

void growLevelStats(BattleKernel& kernel, const GrowthTable& table, u32 c)
{
    CharacterRecord& record = kernel.links.game->character(c);
    const u32 level = record.level;
    const u32 top = level < 100 ? 100 : 200;
    u16& maxHp = record.stat(CharacterStat::MaxHp);
    const s32 h = static_cast<s16>(maxHp);
    const s32 roll = kernel.rollPercent();
    const s32 gain = hitPointGain(table, c, h, static_cast<s32>(level), roll);
    // A gain of -2 or less adds nothing, so growth itself does not lower the HP; only the limit
    // below can.
    const s32 raised = h + (gain + 2 > 0 ? gain + 2 : 0);
    maxHp = static_cast<u16>(static_cast<s16>(raised) > kHpLimit ? kHpLimit : raised);
    growStat(kernel, table, c, record.attack, kAttackTarget, level, top);
    growStat(kernel, table, c, record.defence, kDefenceTarget, level, top);
    growStat(kernel, table, c, record.hit, kHitTarget, level, top);
    growStat(kernel, table, c, record.evade, kEvadeTarget, level, top);
}

void growEtherStats(BattleKernel& kernel, const GrowthTable& table, u32 c)
{
    CharacterRecord& record = kernel.links.game->character(c);
    const u32 level = record.etherLevel;
    const u32 k = level >= 100 ? 1 : 0;
    u16& maxEp = record.stat(CharacterStat::MaxEp);
    const s32 v = static_cast<u8>(maxEp);
    const s32 t = table.byte(c, kEpTarget + k);
    const s32 roll = kernel.rollPercent();
    // Below level 100 this counts to 99, not to 100 as for the other stats, so it is 0 at 99 and
    // again at 200. With the option set the divisor is then 1, and a gap of one point already
    // gives q 100, a certain step.
    const s32 d = level < 100 ? 99 - static_cast<s32>(level) : 200 - static_cast<s32>(level);
    const s32 q = d == 0 && !kernel.options.epGrowsAtLastLevel ? (t < v ? 1 : -1)
                                                               : static_cast<s16>((t - v) * 100) / (d == 0 ? 1 : d);
    if (grows(q, roll))
        maxEp = static_cast<u16>(std::min<s32>(v + 1, kEpLimit));
    else
        maxEp = static_cast<u16>(v);
    const u32 top = level < 100 ? 100 : 200;
    growStat(kernel, table, c, record.ether, kEtherTarget, level, top);
    growStat(kernel, table, c, record.etherDefence, kEtherDefenceTarget, level, top);
}

} // namespace corvath
