/*
 * Turns a finished battle into lasting gains: money, experience, learned daravuvads and ethers,
 * gear unlocks and attack points. computeBattleRewards runs the steps in a fixed order, because
 * later ones read what earlier ones leave: the counted enemies decide the experience and the drop
 * rolls, the marks decide each character's share, and learning looks at the levels already raised.
 * What the display needs is gathered in kernel.rewards; the drops are only rolled here and wait
 * there to be handed out.
 */
#include "battle/results/BattleRewards.h"

#include "battle/results/Experience.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/Attributes.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kMoneyLimit = 9'999'999;
constexpr u8 kNoMember = kNoCharacter;
constexpr u16 kDown = static_cast<u16>(StatusBit::Down);
constexpr u16 kOutOfFight = static_cast<u16>(StatusBit::OutOfFight);
constexpr u16 kWholeShares = 0x8000;     ///< Of the progress flags: both tracks take the whole share.
constexpr u16 kLaterDaravuvads = 0x4000; ///< Of the progress flags: daravuvads 7 to 12 and a seventh point.
constexpr u16 kCertainDrop = 0x0800;     ///< Of a member's reactions: every enemy gives its first drop.
constexpr u16 kHalfMoreExperience = 0x2000;
constexpr u16 kHalfMoreEtherExperience = 0x1000;
// A mark below kPartySlotCount is a slot number, so this value and kOut must lie above the slots
// and differ from each other: shareExperience gives an outsider the reserve share and a member who
// is out nothing.
constexpr u16 kOutsider = 100; ///< The mark of a character outside the battle.
constexpr u16 kOut = 0xFF;
constexpr u8 kGearingCharacter = 7;
constexpr u8 kGearByLevels = 8;
constexpr u8 kNoDaravuvads = 8;
constexpr u8 kNoEthers = 10;
constexpr u8 kStandIn = 3;
constexpr u8 kStandInsSpecialGear = 18;
constexpr u8 kSpecialSourceGear = 12;

// A character's growth row.
constexpr u32 kDaravuvadThresholds = 0; ///< Entry i at 14i: seven thresholds on the use counters.
// The offsets count bytes from the start of the row. The level for the step from 4 to 5 points,
// for example, is byte 205.
constexpr u32 kAttackPointLevels = 204;
constexpr u32 kGearAttackUnlocks = 208;
constexpr u32 kGearEtherUnlocks = 224;
constexpr u32 kEtherLevels = 240;
constexpr u32 kDaravuvadLevels = 256;

struct Marks {
    std::array<u16, 12> byCharacter;
    // The divisor of the experience. It can be 0, which shareExperience tests for.
    u32 fighters;
};

void countDefeatedEnemies(BattleKernel& kernel)
{
    BattleRewards& out = kernel.rewards;
    u32 experience = 0, money = 0;
    for (u32 k = 0; k < 8; ++k) {
        const u32 slot = kFirstEnemySlot + k;
        const Combatant& enemy = kernel.combatants[slot];
        // An enemy pays only if he is present, visible and down, and his script has not set him
        // aside. One who left the fight without going down brings nothing.
        if (!kernel.present[slot] || kernel.places[slot].hidden || !(enemy.status0 & kDown) ||
            kernel.enemyScripts.standsAside[k])
            continue;
        experience += enemy.word332;
        money += enemy.word342;
        // rollDrops goes by these bits, so an enemy passed over above leaves no drop either.
        out.countedEnemies |= static_cast<u16>(1u << k);
    }
    out.experienceTotal = applyRewardRate(experience, static_cast<RewardRate>(kernel.options.experience));
    const u32 gained = applyRewardRate(money, static_cast<RewardRate>(kernel.options.gold));
    GameState& game = *kernel.links.game;
    // Added in 64 bits and then capped. With 9,999,900 in hand a gain of 500 gives 9,999,999,
    // while moneyGained below still reports 500.
    game.setMoney(static_cast<u32>(std::min<u64>(u64{gained} + game.money(), kMoneyLimit)));
    kernel.links.stage->markSlots(0);
    out.moneyGained = gained;
}

void clearEmptySlots(BattleKernel& kernel)
{
    // Has to come before markFighters, which recognises an empty slot by kNoMember alone.
    for (u8& c : kernel.party.characters)
        if (c == kNoEnemy)
            c = kNoMember;
    if (!kernel.party.fixedCompanionBattle)
        return;
    // Only slot 0 is left as a party member, so it is the one possible fighter and takes the
    // undivided share, while the companion's character keeps the outsider's mark. The combatant
    // records are not touched, which is how learn still reaches him.
    for (u32 s = 1; s < kPartySlotCount; ++s) {
        kernel.party.characters[s] = kNoMember;
        kernel.places[s].id = kNoEnemy;
    }
}

std::optional<Marks> markFighters(BattleKernel& kernel)
{
    Marks marks{};
    marks.byCharacter.fill(kOutsider);
    marks.byCharacter[11] = 0;
    u32 out = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (kernel.party.characters[s] == kNoMember) {
            ++out;
            continue;
        }
        const Combatant& member = kernel.combatants[s];
        // byCharacter has 12 entries, so a larger number would index past it. The fault ends the
        // rewards before any experience is shared, though the money is already paid.
        if (member.character > 11) {
            kernel.fail(RulesFault::StackFullOrBadField);
            return std::nullopt;
        }
        // Has to be noted before shareExperience raises the levels, since noteGains subtracts
        // these values from the new ones.
        kernel.rewards.startLevels[s] = {member.level, member.level99};
        // The word is compared as a number, so the out-of-fight bit and any bit above it each rule
        // the member out.
        const bool fights = member.status0 < kOutOfFight;
        marks.byCharacter[member.character] = fights ? static_cast<u16>(s) : kOut;
        out += !fights;
    }
    marks.fighters = 3 - out;
    return marks;
}

struct Shares {
    u32 levels, ether;
};

Shares fighterShares(BattleKernel& kernel, u32 slot, u32 share)
{
    const Combatant& member = kernel.combatants[slot];
    const u64 a = member.battleByte344 == 0 ? 1 : member.battleByte344;
    const u64 b = member.battleByte345 == 0 ? 1 : member.battleByte345;
    // Splits the share in the ratio of the two bytes, a 0 counting as 1. A share of 300 with bytes
    // 2 and 1 gives 200 and 100; with both 0 it gives 150 each. Widening a and b to 64 bits keeps
    // the products from overflowing.
    Shares s{static_cast<u32>(share * a / (a + b)), static_cast<u32>(share * b / (a + b))};
    if (kernel.links.game->progressFlags() & kWholeShares)
        s = {share, share};
    // A fighter gets at least one point on each track, even from a share of 0.
    s.levels = std::max(s.levels, 1u);
    s.ether = std::max(s.ether, 1u);
    const u16 reactions = kernel.links.game->character(member.character).reactionFlags;
    // The bonuses build on each other: 100 ether points become 150 with the first flag and 225
    // with both. Halves are rounded down, so a single point gains nothing.
    if (reactions & kHalfMoreExperience) {
        s.levels += s.levels / 2;
        s.ether += s.ether / 2;
    }
    if (reactions & kHalfMoreEtherExperience)
        s.ether += s.ether / 2;
    kernel.rewards.experienceGained[slot] = s.levels;
    kernel.rewards.etherGained[slot] = s.ether;
    return s;
}

void shareExperience(BattleKernel& kernel, const GrowthTable& table, const Marks& marks)
{
    const u32 total = kernel.rewards.experienceTotal;
    const u32 share = marks.fighters == 0 ? 0 : total / marks.fighters;
    // Does not depend on how many fought. A total of 1000 gives 333 * 3 / 4 = 249, while two
    // fighters would have a share of 500 each before the split.
    const u32 reserve = (total / 3) * 3 / 4;
    for (u32 c = 0; c < kCharacterCount && !kernel.failed(); ++c) {
        const u16 mark = marks.byCharacter[c];
        if (mark == kOut)
            continue;
        const Shares s = mark < kPartySlotCount ? fighterShares(kernel, mark, share) : Shares{reserve, reserve};
        CharacterRecord& record = kernel.links.game->character(c);
        record.etherExperience += s.ether;
        record.experience += s.levels;
        // At level 99 the record's total has still grown, but 0 is passed on here. Each track is
        // tested by its own level, so one can go on after the other has reached 99.
        addExperience(kernel, table, c, ExperienceTrack::Level, record.level == 99 ? 0 : s.levels);
        addExperience(kernel, table, c, ExperienceTrack::EtherLevel, record.etherLevel == 99 ? 0 : s.ether);
    }
}

void noteGains(BattleKernel& kernel)
{
    BattleRewards& out = kernel.rewards;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const u8 n = kernel.party.characters[s];
        if (n == kNoMember || n >= kCharacterCount)
            continue;
        const CharacterRecord& r = kernel.links.game->character(n);
        // The gain is the new level less the one noted by markFighters: 14 after 12 gives 2.
        // runResultSteps opens a level panel for any first value but 0.
        out.levelsGained[s] = {static_cast<u8>(r.level - out.startLevels[s][0]),
                               static_cast<u8>(r.etherLevel - out.startLevels[s][1])};
        // Character 4 is rated by his two weapons together, the others by their own attack and one
        // weapon. The sum is cut to a byte.
        const u8 attack = n == 4 ? static_cast<u8>(r.weapon.power + r.secondWeapon.power)
                                 : static_cast<u8>(r.attack + r.weapon.power);
        out.statsAfter[s] = {attack,   r.hit,   static_cast<u8>(r.defence + r.bonuses.defenceBase),
                             r.evade,  r.ether, r.etherDefence,
                             r.agility};
    }
}

// Teaches at most one entry a battle, the first in the list that is still unknown and has its
// conditions met.
bool learnsDaravuvad(BattleKernel& kernel, const GrowthTable& table, u32 slot, u8 n, CharacterSideRecord& side)
{
    const Combatant& member = kernel.combatants[slot];
    const u8 level = kernel.links.game->character(n).level;
    const u32 entries = (kernel.links.game->progressFlags() & kLaterDaravuvads) ? 13 : 7;
    for (u32 i = 0; i < entries; ++i) {
        const u16 bit = static_cast<u16>(0x8000 >> i);
        if (side.learnedMasks[0] & bit)
            continue;
        // An unknown entry above the level ends the whole search. One that only lacks uses is
        // passed over, and the entries after it are still tried.
        if (table.byte(n, kDaravuvadLevels + i) > level)
            return false;
        bool met = true;
        // All seven use counters must reach their thresholds. Entry 2's threshold for counter 3 is
        // at 14 * 2 + 2 * 3 = 34.
        for (u32 k = 0; k < 7; ++k)
            met = met && table.word(n, kDaravuvadThresholds + 14 * i + 2 * k) <= member.actionUses[k];
        if (met) {
            side.learnedMasks[0] |= bit;
            // Entry 0 is learned without being noted, as a 0 here could not be told from nothing
            // learned.
            if (i != 0)
                kernel.rewards.learnedDaravuvad[slot] = static_cast<u8>(i);
            return true;
        }
    }
    return false;
}

void learnEther(BattleKernel& kernel, const GrowthTable& table, u32 slot, u8 n, CharacterSideRecord& side)
{
    const u8 level = kernel.links.game->character(n).level;
    // Also stops after one new entry, but here an entry above the level is merely passed over, so
    // the list need not be in order of level. A 255 ends it.
    for (u32 j = 0; j < 12; ++j) {
        const u8 needed = table.byte(n, kEtherLevels + j);
        if (needed == 255)
            return;
        const u16 bit = static_cast<u16>(0x8000 >> j);
        if (needed <= level && !(side.learnedMasks[1] & bit)) {
            side.learnedMasks[1] |= bit;
            // Stored plus one, so that entry 0 gives 1 and differs from no ether at all.
            kernel.rewards.learnedEtherPlusOne[slot] = static_cast<u8>(j + 1);
            return;
        }
    }
}

/// Each listed number (plus one) whose bit the learned word has opens its bit of the unlocked word.
void unlockFrom(const GrowthTable& table, u8 n, u32 list, u32 count, u8 end, u16 learned, u16& unlocked, u32 topBit)
{
    // Entry k of the list opens bit topBit - k. With topBit 12, a 3 at k = 2 asks for learned bit
    // 0x2000 and opens bit 10, 0x0400. Numbers outside 1 to 16 open nothing, but the list goes on
    // behind them.
    for (u32 k = 0; k < count; ++k) {
        const u8 c = table.byte(n, list + k);
        if (c == end)
            return;
        if (c >= 1 && c <= 16 && (learned & (0x8000 >> (c - 1))))
            unlocked |= static_cast<u16>(1u << (topBit - k));
    }
}

void growCharacterSevensGear(BattleKernel& kernel, const Combatant& member)
{
    GearRecord& gear = kernel.links.game->gear(kGearingCharacter);
    // The values are set anew from the member's figures and not added up, so repeating this
    // changes nothing. A maxHp of 120 gives 24000 here and 1200 for defence and armour; an
    // attackBase of 42 gives 42 / 5 + 1 = 9.
    gear.maxHp = u32{member.maxHp} * 200;
    gear.thirdPartBytes[0] = static_cast<u8>(member.attackBase / 5 + 1);
    gear.defence = gear.armour = static_cast<u16>(member.maxHp * 10);
}

void learn(BattleKernel& kernel, const GrowthTable& table)
{
    GameState& game = *kernel.links.game;
    for (u32 s = 0; s < kPartySlotCount && !kernel.failed(); ++s) {
        const Combatant& member = kernel.combatants[s];
        const u8 n = member.character;
        // An empty slot's record is all zeros, which would teach character 0 again; a fixed companion, whose
        // party byte the rewards have already cleared, still learns.
        if (!kernel.present[s] || (member.status0 & kDown) || n >= kCharacterCount)
            continue;
        CharacterSideRecord& side = game.sideRecord(n);
        if (n != kGearingCharacter && n != kNoDaravuvads)
            learnsDaravuvad(kernel, table, s, n, side);
        if (n != kNoEthers)
            learnEther(kernel, table, s, n, side);
        // Comes after the learning above, so a daravuvad learned in this battle opens its gear
        // attack at once. The nine entries use bits 12 down to 4, which leaves bits 3 to 1 for
        // unlockGearLevels.
        if (n <= 6 || n == 9)
            unlockFrom(table, n, kGearAttackUnlocks, 9, 255, side.learnedMasks[0], side.learnedMasks[2], 12);
        // This list ends at 0, while the attack list ends at 255.
        if (n <= 7)
            unlockFrom(table, n, kGearEtherUnlocks, 13, 0, side.learnedMasks[1], side.learnedMasks[3], 15);
        if (n == kGearingCharacter)
            growCharacterSevensGear(kernel, member);
        // Character 8 has no daravuvads to go by, so his gear attacks open by level. The bits are
        // placed as unlockFrom places them.
        if (n == kGearByLevels)
            for (u32 k = 0; k < 9; ++k) {
                const u8 level = table.byte(kGearByLevels, kGearAttackUnlocks + k);
                if (level == 255)
                    break;
                if (level <= game.character(kGearByLevels).level)
                    side.learnedMasks[2] |= static_cast<u16>(1u << (12 - k));
            }
    }
}

void raiseAttackPoints(BattleKernel& kernel, const GrowthTable& table)
{
    GameState& game = *kernel.links.game;
    for (u32 c = 0; c < kCharacterCount; ++c) {
        u8& points = game.sideRecord(c).attackPointsPerTurn;
        const u8 level = game.character(c).level;
        // One step a battle at most: a character who goes from 5 to 6 here does not reach the
        // branch below, whatever his level. Values under 3 and the final 7 stay as they are.
        if (points >= 3 && points <= 5 && level >= table.byte(c, kAttackPointLevels + points - 3u))
            ++points;
        else if (points == 6 && level > 49 && (game.progressFlags() & kLaterDaravuvads))
            points = 7;
    }
}

void unlockGearLevels(BattleKernel& kernel)
{
    GameState& game = *kernel.links.game;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        const u8 n = kernel.combatants[s].character;
        if (!kernel.present[s] || n >= kCharacterCount)
            continue;
        const u8 level = game.character(n).level;
        u16& word = game.sideRecord(n).learnedMasks[2];
        // The steps add up: level 65 sets 0x0008 and 0x0004, and level 70 adds 0x0002. Bits
        // already set remain.
        word |= (level > 49 ? 0x0008 : 0) | (level > 59 ? 0x0004 : 0) | (level > 69 ? 0x0002 : 0);
    }
}

void rollDrops(BattleKernel& kernel)
{
    BattleRewards& out = kernel.rewards;
    out.dropItems.fill(0);
    bool certain = false;
    // One member with the flag is enough for the whole party, whether he is still standing or not.
    for (u32 s = 0; s < kPartySlotCount; ++s)
        certain = certain || (kernel.combatants[s].reactionFlags & kCertainDrop);
    for (u32 k = 0; k < 8; ++k) {
        if (!(out.countedEnemies & (1u << k)))
            continue;
        const std::array<u8, 6>& drop = kernel.combatants[kFirstEnemySlot + k].battleBytes336;
        // The first roll is drawn even when the drop is certain; the second only when the first
        // misses. With a drop[0] of 30 a roll of 29 wins and 30 misses.
        const u8 first = kernel.rollPercent();
        if (certain || first < drop[0]) {
            out.dropItems[k] = drop[2];
            out.dropKinds[k] = drop[4];
        } else if (kernel.rollPercent() < drop[1]) {
            out.dropItems[k] = drop[3];
            out.dropKinds[k] = drop[5];
        }
    }
}

void setStandInsSpecial(BattleKernel& kernel)
{
    GameState& game = *kernel.links.game;
    if (game.character(kStandIn).gear != kStandInsSpecialGear)
        return;
    // The whole word is replaced: 0x4000 is set either way, and 0x8000 goes again once gear 12's
    // firstCount is 0.
    game.sideRecord(kStandIn).flagWord = game.gear(kSpecialSourceGear).firstCount != 0 ? 0xC000 : 0x4000;
}

bool partyAllDown(const BattleKernel& kernel)
{
    for (u32 s = 0; s < kPartySlotCount; ++s)
        if (!(kernel.combatants[s].status0 & kDown))
            return false;
    return true;
}

} // namespace

bool computeBattleRewards(BattleKernel& kernel, ByteSpan growthTable)
{
    // Says whether the results are to be shown, not whether anything was granted, and every return
    // below gives the same answer.
    const bool shown = kernel.endRequests.requests[1] == 0 && !kernel.setup.flags.has(BattleFlag::ClosingEvents);
    if (kernel.failed() || !kernel.links.game)
        return shown;
    kernel.rewards = {};
    if (kernel.endRequests.requests[2] == 0)
        countDefeatedEnemies(kernel);
    clearEmptySlots(kernel);
    // The money has been paid by now; experience, learning and drops are left out.
    if (partyAllDown(kernel))
        return shown;
    const GrowthTable table(kernel, growthTable);
    const std::optional<Marks> marks = markFighters(kernel);
    if (!marks)
        return shown;
    shareExperience(kernel, table, *marks);
    noteGains(kernel);
    learn(kernel, table);
    if (kernel.failed())
        return shown;
    raiseAttackPoints(kernel, table);
    unlockGearLevels(kernel);
    storePartyToGameState(kernel);
    rollDrops(kernel);
    setStandInsSpecial(kernel);
    return shown;
}

} // namespace corvath
