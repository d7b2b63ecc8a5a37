// The attack input in a gear: the three buttons pick an attack level, the gear's turn allows so many levels,
// each hit burns fuel, and a second level that continues the first into a gear daravuvad the rider has
// learned becomes that daravuvad.
#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"

namespace corvath {

namespace {

constexpr u8 kNone = 255;
constexpr u8 kUnbounded = 4; ///< The turn attack level while the booster runs: any level, any number of hits.
constexpr u8 kGearRing = 16;
constexpr u32 kFirstCombo = 3;      ///< Entries 3 + 3 x first level + level: the two-level combos.
constexpr u32 kUnboundedFirst = 12; ///< Entries 12 + level: the booster's.
constexpr u8 kLastGearDaravuvad = 15;
constexpr u32 kLearnedGearDaravuvads = 4; ///< Byte of the rider's second record.

namespace Hud {
constexpr u8 AttackTurn = 6, TargetLocked = 9, CancelGearAttack = 12, GearHit = 33, LevelShown = 36;
} // namespace Hud

/// The level a button picks, which is also its lock word.
std::optional<u8> levelOf(u8 code)
{
    switch (code) {
    case MenuInput::Square: return 0;
    case MenuInput::Triangle: return 1;
    case MenuInput::Circle: return 2;
    }
    return std::nullopt;
}

bool isLocked(const BattleKernel& kernel, u32 slot, u8 word)
{
    return kernel.input.commandWords[slot][word] != 0;
}

void buzz(BattleKernel& kernel)
{
    playStageSound(kernel, MenuSound::Locked);
}

u8 firstLevel(const BattleKernel& kernel)
{
    return kernel.input.comboCount != 0 ? kernel.input.comboInputs[0] : kNone;
}

/// Entry `index` of the gear attack numbers; fault 17 past the fifteen.
std::optional<u8> gearAttackEntry(BattleKernel& kernel, u32 index)
{
    if (index >= kernel.links.tables->gearAttacks.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return std::nullopt;
    }
    return kernel.links.tables->gearAttacks[index];
}

/// Whether entry `n` names a gear daravuvad that the rider has learned.
bool learnedGearDaravuvad(BattleKernel& kernel, u32 slot, u8 n)
{
    return n <= kLastGearDaravuvad &&
           (secondRecordWordOf(kernel, kernel.combatants[slot].character, kLearnedGearDaravuvads) & (0x8000u >> n)) !=
               0;
}

TaskStep cancel(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (input.gearHits != 0 && kernel.gearTurn.attackLevel != kUnbounded) {
        closeInput(kernel, slot);
        input.comboFinished = 1;
        return TaskStep::Finished;
    }
    hudCommand(kernel, Hud::CancelGearAttack, static_cast<u8>(slot));
    if (kernel.links.stage)
        kernel.links.stage->stopShowPerformance();
    input.menuSounds = 1;
    input.menuKind = kGearRing;
    hudCommand(kernel, Hud::TargetLocked, static_cast<u8>(slot));
    return TaskStep::Finished;
}

/// A level up to the turn's attack level, which starts a battle at 0 and so always allows the first; any level
/// while the booster runs. A later press is held to the same bound alone, since the continuations of a first
/// level are its triangle and circle.
bool levelAllowed(const BattleKernel& kernel, u8 level)
{
    const u8 turnLevel = kernel.gearTurn.attackLevel;
    return turnLevel == kUnbounded || level <= turnLevel;
}

struct LevelStep {
    u8 attack;      ///< The gear's action number.
    bool daravuvad; ///< The hit ends the input.
    bool goesOn;    ///< A learned continuation is left for another press.
};

/// How many of the triangle's and circle's continuations of `level` the rider has learned and may press.
u32 continuations(BattleKernel& kernel, u32 slot, u8 level, bool unbounded)
{
    u32 found = 0;
    for (u8 next = 1; next <= 2; ++next) {
        const u32 index = unbounded ? kUnboundedFirst + next : kFirstCombo + 3u * level + next;
        const std::optional<u8> n = gearAttackEntry(kernel, index);
        if (n && learnedGearDaravuvad(kernel, slot, *n) && !isLocked(kernel, slot, next))
            ++found;
    }
    return found;
}

std::optional<LevelStep> levelStep(BattleKernel& kernel, u32 slot, u8 level)
{
    CommandInputState& input = kernel.input;
    const bool unbounded = kernel.gearTurn.attackLevel == kUnbounded;
    const u8 target = input.firstTargets[slot];
    if (!unbounded && target < kCombatantCount && !kernel.inGear(target)) {
        const std::optional<u8> attack = gearAttackEntry(kernel, level);
        if (!attack)
            return std::nullopt;
        return LevelStep{*attack, false, false};
    }
    const bool first = input.gearHits == 0;
    const u8 opening = firstLevel(kernel);
    if (input.comboCount >= input.comboInputs.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return std::nullopt;
    }
    input.comboInputs[input.comboCount++] = level;
    hudCommand(kernel, Hud::LevelShown, static_cast<u8>(slot), level);
    const u32 index = unbounded ? kUnboundedFirst + (level == kNone ? 0 : level)
                      : first   ? kFirstCombo + 3u * level
                                : kFirstCombo + 3u * opening + level;
    const std::optional<u8> n = gearAttackEntry(kernel, index);
    if (!n)
        return std::nullopt;
    if (!first && learnedGearDaravuvad(kernel, slot, *n))
        return LevelStep{*n, true, false};
    const bool goesOn = unbounded || (first && continuations(kernel, slot, level, unbounded) != 0);
    return LevelStep{level, false, goesOn};
}

TaskStep press(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    u8 code = input.inputCode;
    std::optional<u8> level = levelOf(code);
    if (level && isLocked(kernel, slot, *level)) {
        buzz(kernel);
        code = MenuInput::Cross;
        level.reset();
    }
    if (code == MenuInput::Cross)
        return cancel(kernel, slot);
    moveTarget(kernel, slot, code);
    hudCommand(kernel, Hud::AttackTurn, static_cast<u8>(slot), 1);
    if (!level || kernel.failed())
        return TaskStep::Finished;
    Combatant& member = kernel.combatants[slot];
    if (!levelAllowed(kernel, *level) || kernel.gearTurn.fuelCosts[*level] > member.fuel) {
        buzz(kernel);
        return TaskStep::Finished;
    }
    playStageSound(kernel, MenuSound::Confirm);
    input.gunnerList = 1;
    lockTarget(kernel, slot);
    input.menuKind = ringCommandAfterPress(kernel, true);
    const std::optional<LevelStep> step = levelStep(kernel, slot, *level);
    if (!step)
        return TaskStep::Wait;
    if (step->attack >= kernel.gearTurn.fuelCosts.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return TaskStep::Wait;
    }
    input.attackKind = step->attack;
    queueHit(kernel, slot, *level, false);
    const u16 burnt = kernel.gearTurn.fuelCosts[step->attack];
    member.fuel = static_cast<u16>(member.fuel > burnt ? member.fuel - burnt : 0);
    hudCommand(kernel, Hud::GearHit, static_cast<u8>(slot));
    ++input.gearHits;
    if (step->daravuvad || !step->goesOn) {
        closeInput(kernel, slot);
        input.comboFinished = 1;
    }
    return TaskStep::Finished;
}

} // namespace

TaskStep runGearAttack(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u32 slot = input.partySlot;
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    if (task.state == 0) {
        input.menuSounds = 0;
        if (input.comboFinished)
            return TaskStep::Finished;
        task.state = 1;
        if (showTargetChoices(kernel, slot))
            return TaskStep::Pushed;
    }
    return press(kernel, slot);
}

} // namespace corvath
