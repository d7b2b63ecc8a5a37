/*
 * Carries out the small steps around a turn: guarding and escaping, a gear's fuel and booster
 * figures, the mask of those still standing, the search for the next actor and the clearing of
 * queue records. They work on the shared kernel, and the public ones that change it do nothing
 * once a fault is set. The standing mask also decides the battle's end code and takes the fallen
 * out of the turn order. A successful escape writes the party back to the game state.
 */
#include "battle/session/TurnHelpers.h"

#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kNoCharacterHere = 127;
constexpr u8 kMessageGuardInBooster = 61;
constexpr u8 kGunner = 4;
constexpr u8 kEverGearedCharacter = 7;
constexpr u8 kLastWrittenGear = 16;
constexpr u8 kUnwrittenGear = 7; ///< The game writes this gear back no more than those past 16.
/// The bit of the progress flags (the high byte of which the game counts as item 49's) that lets the booster start.
constexpr u16 kBoosterEnabled = 0x4000;
constexpr u8 kBoosterLevel = 4;
constexpr u32 kBoosterCountdown = 6;
constexpr u8 kAlwaysBoostedGear = 15;
constexpr u8 kNeverBoostedGear = 3;

// A plain comparison tests several bits at once: any bit at or above `OutOfFight` makes the word
// too large.
bool stands(u16 status)
{
    return status < static_cast<u16>(StatusBit::OutOfFight);
}

/// The character record that the game writes a party member back into; none past the eleven, where the game's
/// address would fall into the gears' records.
CharacterRecord* writableCharacter(BattleKernel& kernel, u8 character)
{
    if (character >= kCharacterCount) {
        kernel.fail(RulesFault::ReadPastTable);
        return nullptr;
    }
    return &kernel.links.game->character(character);
}

void storeMember(BattleKernel& kernel, u32 slot)
{
    Combatant& member = kernel.combatants[slot];
    // This character's own HP is worked out from the gear's, at one for fifty and never below 1:
    // gear HP 5000 gives 100, and 30 gives 1.
    if (member.character == kEverGearedCharacter && member.presence.has(Presence::InGear)) {
        member.hp = static_cast<u16>((member.gearHp + 1) / 50);
        member.hp = member.hp == 0 ? 1 : member.hp;
    }
    CharacterRecord* record = writableCharacter(kernel, member.character);
    if (!record)
        return;
    record->stat(CharacterStat::Hp) = std::min(member.hp, record->stat(CharacterStat::MaxHp));
    record->stat(CharacterStat::Ep) = std::min(member.ep, record->stat(CharacterStat::MaxEp));
    record->commandProgress = member.actionUses;
    record->finishingBlows = member.finishingBlows;
    // Comes after the capped HP is stored and replaces it, so a member out of the fight goes back
    // with 1 HP.
    if (!stands(member.status0))
        record->stat(CharacterStat::Hp) = 1;

    const u8 gear = member.gearNumber;
    // Only the gear's part is skipped; the member's own record has been written by now.
    if (gear > kLastWrittenGear || gear == kUnwrittenGear)
        return;
    GearRecord& gearRecord = kernel.links.game->gear(gear);
    gearRecord.fuel = std::min(member.fuel, gearRecord.maxFuel);
    // A downed gear goes back with a tenth of its maximum, so 8000 gives 800, whatever HP it had
    // left.
    gearRecord.hp = (member.gearStatus & static_cast<u16>(StatusBit::Down)) != 0
                        ? gearRecord.maxHp / 10
                        : std::min(member.gearHp, gearRecord.maxHp);
}

bool boosterItemHeld(const BattleKernel& kernel)
{
    return kernel.links.game && (kernel.links.game->progressFlags() & kBoosterEnabled) != 0;
}

// No charge costs a flat 30. Attack levels 1 to 3 add 20 each and the booster level multiplies by
// ten: without charge, level 2 gives 70 and level 4 gives 300.
u16 fuelPerCharge(const BattleKernel& kernel, const Combatant& member, u32 firstGearAttack)
{
    const u32 charge = member.chargeFuel;
    u32 fuel = charge == 0
                   ? 30
                   : charge * (kernel.options.alternativeRules ? 10 : kernel.attacks[firstGearAttack].wideWord32());
    const u8 level = member.attackLevel;
    if (level >= 1 && level <= 3)
        fuel += 20 * level;
    else if (level == kBoosterLevel)
        fuel *= 10;
    return static_cast<u16>(fuel);
}

u8 boosterChance(const BattleKernel& kernel, u32 slot, const Combatant& member)
{
    u32 t;
    // An undamaged gear counts its slot number plus one, or 1 under the option. A damaged one
    // counts the tenths lost: 250 HP left of 1000 gives 750 / 100 = 7. A maximum below 10 would
    // make the tenth zero, so the division is skipped.
    if (member.gearHp == member.gearMaxHp)
        t = kernel.options.infinityByDamageAlone ? 1 : slot + 1;
    else
        t = member.gearMaxHp >= 10 ? (member.gearMaxHp - member.gearHp) / (member.gearMaxHp / 10) : 0xFFFFFFFF;
    // Damage of less than a tenth would make the chance zero; it counts as 1 instead.
    if ((t & 0xFF) == 0)
        t |= 1;
    u8 v = 0;
    // Without the item, level 50 or an eligible gear the chance stays 0. Otherwise a gain of 5
    // with seven tenths lost gives (5 + 5) * 7 = 70.
    if (boosterItemHeld(kernel) && member.level >= 50 && member.gearNumber != kNeverBoostedGear)
        v = static_cast<u8>((member.attackLevelGain + 5) * t);
    // Gear 15 skips the conditions above, but `runBooster` still asks for attack level 3 and the
    // item.
    return member.gearNumber == kAlwaysBoostedGear ? 99 : std::min<u8>(v, 99);
}

u16 gearDisplayWord(const Combatant& member)
{
    u16 word = 0;
    if (member.gearStatus & 0x0100)
        word |= 0x8000;
    if (member.gearStatus & 0x0200)
        word |= 0x4000;
    if (member.gearStatus & 0x0080)
        word |= 0x2000;
    if (member.gearStatus & 0x0010)
        word |= 0x1000;
    // Fuel below an eighth of the maximum: with 800 at most, 99 sets the bit and 100 does not.
    if (member.fuel < member.maxFuel / 8)
        word += 0x0800;
    return word;
}

void runBooster(BattleKernel& kernel, Combatant& member, u8 chance)
{
    const u8 level = member.attackLevel;
    if (level == kBoosterLevel) {
        // Set before the countdown, so the turn on which the booster runs out still counts as a
        // booster turn.
        kernel.gearTurn.attackLevel = kBoosterLevel;
        if (--member.statusCountdown[kBoosterCountdown] == 0) {
            member.gearStatus2 &= ~0x4000;
            member.attackLevel = 0;
            member.attackLevelGain = 0;
        }
        return;
    }
    kernel.gearTurn.attackLevel = level;
    // The roll comes last, so no random number is drawn unless the level and the item allow the
    // booster.
    if (level == 3 && boosterItemHeld(kernel) && kernel.rollPercent() < chance) {
        member.gearStatus2 |= 0x4000;
        // The turn's own figure keeps level 3; the booster level reaches it the next time the
        // gear's turn is prepared.
        member.statusCountdown[kBoosterCountdown] = (member.reactionFlags & 0x0040) ? 6 : 3;
        member.attackLevel = kBoosterLevel;
    }
}

} // namespace

void guardCombatant(BattleKernel& kernel, u32 combatant)
{
    if (kernel.failed())
        return;
    Combatant& c = kernel.combatants[combatant];
    kernel.action.actionNumber = 0;
    c.presence.set(Presence::Guarding);
    // With this innate bit, guarding also cures four of the gear's status bits and one of the
    // pilot's.
    if (c.presence.has(Presence::InGear) && (c.gearInnate2 & 0x0010)) {
        c.gearStatus &= ~(0x0010 | 0x0020 | 0x0080 | 0x0100);
        c.status0 &= ~0x1000;
    }
    // Reads the level left by the last `prepareGearTurn`, not the guarding fighter's own.
    if (kernel.gearTurn.attackLevel == kBoosterLevel)
        kernel.action.messageCode = kMessageGuardInBooster;
}

void clearGuard(BattleKernel& kernel, u32 combatant)
{
    if (kernel.failed())
        return;
    kernel.combatants[combatant].presence.clear(Presence::Guarding);
}

bool tryEscape(BattleKernel& kernel)
{
    if (kernel.failed())
        return false;
    kernel.action.actionNumber = 0;
    const u8 roll = kernel.rollPercent();
    // A roll of 49 escapes and 50 does not. The party is stored before the caller learns of the
    // success.
    if (roll <= 49)
        storePartyToGameState(kernel);
    return roll < 50;
}

void storePartyToGameState(BattleKernel& kernel)
{
    // Both markers for an empty slot are passed over, and a fault in one member stops those after
    // him.
    for (u32 slot = 0; slot < kPartySlotCount && !kernel.failed(); ++slot)
        if (kernel.party.characters[slot] != kNoCharacterHere && kernel.party.characters[slot] != kNoCharacter)
            storeMember(kernel, slot);
}

void prepareGearTurn(BattleKernel& kernel, u32 slot)
{
    if (kernel.failed())
        return;
    const u32 first = attackRecordIndex(slot, true, 0);
    Combatant& member = kernel.combatants[slot];
    GearTurnFigures& figures = kernel.gearTurn;
    for (u32 i = 0; i < figures.fuelCosts.size(); ++i)
        figures.fuelCosts[i] = kernel.attacks[first + i].word32;
    figures.fuelPerCharge = fuelPerCharge(kernel, member, first);
    // Power times multiplier plus the first entry's attack: 10 * 12 + 30 = 150. The gunner adds
    // his third entry too.
    figures.attackFigure =
        static_cast<u16>(member.gearPowerAdd * member.gearPowerMul + member.gearEntries[0].attackPart +
                         (member.character == kGunner ? member.gearEntries[2].attackPart : 0));
    figures.agility = member.gearAgility;
    figures.wear = member.gearWear;
    const u8 chance = boosterChance(kernel, slot, member);
    figures.boosterChance = chance;
    figures.displayWord = gearDisplayWord(member);
    // Has to come before `gearFlag` is read, since the ordinary rules clear the very bit it is
    // taken from.
    if (member.fuel == 0) {
        if (kernel.options.alternativeRules) {
            member.gearInnate2 &= ~0x8000;
        } else {
            member.gearStatus2 &= ~0x8000;
            member.status5 &= ~0x8000;
        }
    }
    figures.gearFlag = member.gearStatus2 >> 15;
    // Runs last because it can change the attack level and gain that the fuel and chance above
    // were worked out from.
    runBooster(kernel, member, chance);
}

// Rebuilds the mask from nothing, with party members in bits 0 to 2 and enemies in bits 3 to 10.
// Those out of the fight get a ready value of 255, and hidden fighters are left out of the mask
// but keep their HP and turn.
void updateStandingMask(BattleKernel& kernel)
{
    if (kernel.failed())
        return;
    u16 mask = 0;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (!kernel.present[s])
            continue;
        Combatant& member = kernel.combatants[s];
        if (!stands(member.status0)) {
            if (member.status0 & static_cast<u16>(StatusBit::Down))
                member.hp = 0;
            kernel.clock.ready[s] = 255;
        } else if (!kernel.places[s].hidden) {
            mask |= 1u << s;
        }
    }
    for (u32 e = kFirstEnemySlot; e < kCombatantCount; ++e) {
        if (!kernel.present[e])
            continue;
        Combatant& enemy = kernel.combatants[e];
        const bool inGear = kernel.inGear(e);
        if (!stands(inGear ? enemy.gearStatus : enemy.status0)) {
            // An enemy the presentation still keeps standing stays in the mask, with its HP and
            // turn untouched for now.
            if (kernel.presentation.keepStandingMask & 1u << e) {
                mask |= 1u << e;
                continue;
            }
            if (inGear)
                enemy.gearHp = 0;
            else
                enemy.hp = 0;
            kernel.clock.ready[e] = 255;
        } else if (!kernel.places[e].hidden && !kernel.enemyScripts.standsAside[e - kFirstEnemySlot]) {
            mask |= 1u << e;
        }
    }
    kernel.standingMask = mask;
    if ((mask & 0x07F8) == 0)
        kernel.endCode = 1;
    // Tested after the enemies, so when both sides are gone the party's defeat, 129, replaces the
    // 1.
    if ((mask & 7) == 0) {
        kernel.endCode = 129;
        return;
    }
    if (kernel.endCode != 0)
        return;
    // When everyone in the mask carries bit 0x1000 of `status2`, the lowest slot loses it and the
    // others keep it.
    bool allHeld = true;
    for (u32 i = 0; i < kCombatantCount; ++i)
        if ((mask & 1u << i) && !(kernel.combatants[i].status2 & 0x1000))
            allHeld = false;
    if (allHeld)
        for (u32 i = 0; i < kCombatantCount; ++i)
            if (mask & 1u << i) {
                kernel.combatants[i].status2 &= ~0x1000;
                break;
            }
}

// Absent and hidden members do not count. If nobody counts, the answer is false, not a defeat.
bool isPartyDown(const BattleKernel& kernel)
{
    bool any = false;
    for (u32 s = 0; s < kPartySlotCount; ++s) {
        if (!kernel.present[s] || kernel.places[s].hidden)
            continue;
        any = true;
        if (stands(kernel.combatants[s].status0))
            return false;
    }
    return any;
}

NextActor lowestTurnCounter(const BattleKernel& kernel, u32 a)
{
    NextActor next;
    // Only a counter below 255 can be chosen; with none, the result stays as `NextActor` starts
    // out.
    s32 best = 255;
    for (u32 step = 0; step < kCombatantCount; ++step) {
        // The walk wraps after eleven entries, so a start at 9 visits 9, 10, 0, 1 and so on, and
        // the order's twelfth entry is not read.
        const u32 at = (kernel.clock.startIndex + step) % kCombatantCount;
        const u8 i = kernel.clock.randomOrder[at];
        if (i == a || i >= kCombatantCount)
            continue;
        const s16 counter = static_cast<s16>(kernel.clock.counters[i]);
        // The strict comparison gives a tie to the fighter met first in the random order.
        if (counter < best) {
            next.combatant = i;
            next.counter = static_cast<u8>(counter);
            best = next.counter;
        }
    }
    return next;
}

// `a` is left out of the search, so the stage hears who follows him even if his own counter is
// lowest.
void announceNextActor(BattleKernel& kernel, u32 a)
{
    if (kernel.links.stage)
        kernel.links.stage->startShowPerformance(kStayHome, a, 0, lowestTurnCounter(kernel, a).combatant);
}

void openActionQueue(BattleKernel& kernel, u8 actor)
{
    if (kernel.failed())
        return;
    // The count goes to zero first because `resetPerformanceRecord` clears the record the count
    // points at, here record 0.
    kernel.queueCount = 0;
    kernel.clearShownAmounts();
    resetPerformanceRecord(kernel);
    kernel.queue[0].actor = actor;
}

void resetPerformanceRecord(BattleKernel& kernel)
{
    // A full queue has no record at the count, so nothing is cleared.
    if (kernel.failed() || kernel.queueCount >= kActionQueueSize)
        return;
    // The performance, actor and target mask are not reset here; whoever fills the record must set
    // them.
    PerformanceRecord& record = kernel.queue[kernel.queueCount];
    record.amounts.fill(0);
    record.wholeAmounts.fill(0);
    record.shownAmounts.fill(0);
    record.shownWholeAmounts.fill(0);
    record.wholeAmountsFlag = 0;
    record.outcomes.fill(ActionOutcome::Untouched);
    record.shownWholeKinds.fill(ShownKind::Nothing);
    record.shownKinds.fill(ShownKind::Nothing);
    record.further = 0xFF;
}

void saveStepCursor(BattleKernel& kernel)
{
    if (kernel.failed())
        return;
    // The cursor is set back to its start, not kept; what is saved is the current actor, for
    // `restoreCurrentActor`.
    kernel.enemyScripts.stepCursor = 0;
    kernel.clock.savedActor = kernel.clock.currentActor;
}

void restoreCurrentActor(BattleKernel& kernel)
{
    if (kernel.failed())
        return;
    // Needs an earlier `saveStepCursor`; the saved actor stays, so a second restore gives the same
    // one.
    kernel.clock.currentActor = kernel.clock.savedActor;
}

u16 statusWordAt(const BattleKernel& kernel, u32 combatant, u32 offset)
{
    const Combatant& c = kernel.combatants[combatant];
    // Words lie two apart, from 122 to 140. Any other offset, odd ones too, reads `innate9`.
    switch (offset) {
    case 122: return c.commandFlags;
    case 124: return c.status0;
    case 126: return c.immune0;
    case 128: return c.status2;
    case 130: return c.immune2;
    case 132: return c.status5;
    case 134: return c.innate5;
    case 136: return c.status7;
    case 138: return c.innate7;
    case 140: return c.status9;
    default: return c.innate9;
    }
}

} // namespace corvath
