// The command ring: four commands round the member, one for each direction, each with a second one behind it,
// and the flow of one member's input from the ring's opening to the end of his turn.
#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"
#include "battle/session/StatusWords.h"
#include "battle/session/TurnHelpers.h"
#include "kernel/state/GameState.h"

#include <algorithm>

namespace corvath {

namespace {

// One value for several absences: no target, no lock word, no direction, and no ring command shown
// yet.
constexpr u8 kNone = 255;
constexpr u8 kGunner = 4;
constexpr u8 kGearedGunnerFriend = 7; ///< Keeps two commands in a gear that the flags would take away.
constexpr u8 kSavedPointsCap = 28;

/// Where the gunner's rounds are counted, by item: a 0 there locks the attack that fires them.
constexpr u32 kGunnerRoundsOnFoot = 8838;
constexpr u32 kGunnerRoundsInGear = 8886;
// These limits are exclusive: items 0 to 209 are accepted on foot and 0 to 161 in a gear. Both
// ranges stop at the same offset of the state block, 8838 + 210 = 8886 + 162 = 9048.
constexpr u8 kLastRoundOnFoot = 210;
constexpr u8 kLastRoundInGear = 162;
// Also exclusive: gear numbers 0 to 40 pass.
constexpr u8 kLastGearWithRounds = 41;

namespace Hud {
constexpr u8 Ring = 0, RingFrame = 2, RingCommand = 4, CloseRing = 6, GearRing = 32, GearRingOut = 33, GearRingIn = 34;
} // namespace Hud

enum class Rule : u8 {
    Move = 1,      ///< Always.
    Locked = 2,    ///< Unless the lock word is locked; then a buzz.
    Alternate = 3, ///< Unless locked; then a second press takes the alternate.
};

// What one direction does from one command. `lock` and `alternateLock` are indices into the
// member's command words, and kNone as an index means that nothing can lock the step.
struct RingStep {
    Rule rule;
    u8 next;
    u8 lock;
    u8 alternate = kNone;
    u8 alternateLock = kNone;
};

struct RingEntry {
    u8 command;
    // Indexed by the input code itself, so the order must stay that of MenuInput::Right to
    // MenuInput::Up, 0 to 3.
    std::array<RingStep, 4> steps; ///< Right, down, left, up.
};

constexpr RingStep move(u8 next)
{
    return {Rule::Move, next, kNone};
}
constexpr RingStep locked(u8 next, u8 word)
{
    return {Rule::Locked, next, word};
}
constexpr RingStep alternate(u8 next, u8 word, u8 other, u8 otherWord)
{
    return {Rule::Alternate, next, word, other, otherWord};
}

// Commands 1 to 4 and 7 to 10 form the ring on foot, 16 to 19 and 21 to 24 the one in a gear; no
// step leads from one set to the other. Pressing the direction a command lies in swaps it with the
// one behind it, as right does between 1 and 7. From 1, up goes to 4 while word 10 is zero; if
// that is locked, the first press buzzes and a second goes to 10, provided word 7 is zero.
constexpr RingEntry kRing[] = {
    {1, {locked(7, 5), locked(2, 11), move(3), alternate(4, 10, 10, 7)}},
    {2, {alternate(1, 9, 7, 5), locked(8, 11), move(3), alternate(4, 10, 10, 7)}},
    {3, {alternate(1, 9, 7, 5), locked(2, 11), locked(9, 8), alternate(4, 10, 10, 7)}},
    {4, {alternate(1, 9, 7, 5), locked(2, 11), move(3), locked(10, 7)}},
    {7, {locked(1, 9), locked(8, 11), alternate(9, 8, 3, kNone), alternate(10, 7, 4, 10)}},
    {8, {alternate(7, 5, 1, 9), locked(2, 11), alternate(9, 8, 3, kNone), alternate(10, 7, 4, 10)}},
    {9, {alternate(7, 5, 1, 9), locked(8, 11), move(3), alternate(10, 7, 4, 10)}},
    {10, {alternate(7, 5, 1, 9), locked(8, 11), alternate(9, 8, 3, kNone), locked(4, 10)}},
    {16, {locked(21, 13), locked(17, 12), move(18), alternate(19, 6, 24, 4)}},
    {17, {locked(16, 9), locked(22, 12), move(18), alternate(19, 6, 24, 4)}},
    {18, {locked(16, 9), locked(17, 12), locked(23, 8), alternate(19, 6, 24, 4)}},
    {19, {locked(16, 9), locked(17, 12), move(18), locked(24, 4)}},
    {21, {locked(16, 9), locked(22, 12), alternate(23, 8, 18, kNone), alternate(24, 4, 19, 6)}},
    {22, {alternate(21, 13, 16, 9), locked(17, 12), alternate(23, 8, 18, kNone), alternate(24, 4, 19, 6)}},
    {23, {alternate(21, 13, 16, 9), locked(22, 12), move(18), alternate(24, 4, 19, 6)}},
    {24, {alternate(21, 13, 16, 9), locked(22, 12), alternate(23, 8, 18, kNone), locked(19, 6)}},
};

// A word that is not zero locks. kNone has to be ruled out first, since it lies far past the
// sixteen words.
bool isLocked(const BattleKernel& kernel, u32 slot, u8 word)
{
    return word != kNone && kernel.input.commandWords[slot][word] != 0;
}

void buzz(BattleKernel& kernel)
{
    menuSound(kernel, MenuSound::Locked);
}

// Null for the attack inputs 5, 25, 100 and 101, which have no place on the ring; moveOnRing then
// leaves the command as it is.
const RingEntry* ringEntry(u8 command)
{
    for (const RingEntry& entry : kRing)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

// Changes only menuKind; state 3 of the flow notices that it differs from lastMenuKind and tells
// the HUD.
void moveOnRing(BattleKernel& kernel, u32 slot, u8 direction)
{
    CommandInputState& input = kernel.input;
    const RingEntry* entry = ringEntry(input.menuKind);
    if (!entry)
        return;
    const RingStep& step = entry->steps[direction];
    if (step.rule == Rule::Move || !isLocked(kernel, slot, step.lock)) {
        input.menuKind = step.next;
        return;
    }
    // A direction that is simply locked buzzes and leaves the arming of another as it was.
    if (step.rule == Rule::Locked) {
        buzz(kernel);
        return;
    }
    // The second press counts only while lastDirection still names this direction. Any other press
    // is taken as a first one: it arms and buzzes.
    if (!input.ringArmed || input.lastDirection != direction) {
        input.ringArmed = 1;
        buzz(kernel);
        return;
    }
    // Disarmed before the alternate is tested, so when that is locked too, the next press has to
    // arm again.
    input.ringArmed = 0;
    if (isLocked(kernel, slot, step.alternateLock))
        buzz(kernel);
    else
        input.menuKind = step.alternate;
}

// Setting actionDone is what ends the turn: the flow finds it in state 5 through inputEnds and
// closes the ring.
void endTurnWithoutAction(BattleKernel& kernel)
{
    kernel.input.targetLocked = 0;
    kernel.input.actionDone = 1;
}

void guard(BattleKernel& kernel, u32 slot)
{
    // A bankAp already set stays 1; otherwise the alternative rules decide. closeFlow saves the
    // points left over only when it is 1.
    kernel.input.bankAp = kernel.input.bankAp ? 1 : kernel.options.alternativeRules;
    guardCombatant(kernel, slot);
    endTurnWithoutAction(kernel);
}

void charge(BattleKernel& kernel, u32 slot)
{
    guardCombatant(kernel, slot);
    Combatant& member = kernel.combatants[slot];
    // The sum is taken in 32 bits and capped before it is narrowed, so it can't wrap. With 900
    // fuel, 200 a charge and a maximum of 1000, the gear ends at 1000.
    member.fuel = static_cast<u16>(std::min<u32>(member.fuel + kernel.gearTurn.fuelPerCharge, member.maxFuel));
    kernel.input.charged[slot] = 1;
    endTurnWithoutAction(kernel);
}

/// The booster's bit: in the gear's innate word under the alternative rules, else in its second status word,
/// which the member's third status word follows.
void toggleBooster(BattleKernel& kernel, u32 slot)
{
    Combatant& member = kernel.combatants[slot];
    constexpr u16 kBooster = 0x8000;
    bool on;
    if (kernel.options.alternativeRules) {
        member.gearInnate2 ^= kBooster;
        on = member.gearInnate2 & kBooster;
    } else {
        member.gearStatus2 ^= kBooster;
        on = member.gearStatus2 & kBooster;
        // Copies just the booster's bit and keeps the other bits of status5.
        member.status5 = static_cast<u16>((member.status5 & ~kBooster) | (member.gearStatus2 & kBooster));
    }
    // Switching the booster on also clears a bit in each of two other status words; switching it
    // off does not bring them back.
    if (on) {
        member.gearStatus &= ~0x0020;
        member.status0 &= ~0x1000;
    }
    kernel.input.actionDone = 1;
}

/// The escape of the ring writes the party's hit points, EP and fuel back as every other escape does.
void escape(BattleKernel& kernel)
{
    if (tryEscape(kernel))
        kernel.endCode = 64;
    // Set whether or not the escape succeeded, so a failed try costs the turn as well.
    kernel.input.actionDone = 1;
}

/// A list lies where the ring's labels stand, so the ring gives way to it until the ring waits for a choice again.
TaskStep openListOverRing(BattleKernel& kernel, TaskKind kind)
{
    kernel.hudBytes.ringShown = 0;
    return pushTask(kernel, kind);
}

TaskStep pushWhenAimed(BattleKernel& kernel, u32 slot, TaskKind kind)
{
    // Without a target the press only buzzes. Finished lets the flow go on, and the ring waits for
    // another choice.
    if (kernel.input.firstTargets[slot] == kNone) {
        buzz(kernel);
        return TaskStep::Finished;
    }
    return kind == TaskKind::DaravuvadChain ? openListOverRing(kernel, kind) : pushTask(kernel, kind);
}

/// What confirming the ring's command does. `Finished` means nothing was pushed.
TaskStep confirmCommand(BattleKernel& kernel, u32 slot)
{
    // The commands that push nothing set actionDone themselves, which is how the flow tells a
    // finished turn from a press that did nothing, although both answer Finished. A command not
    // listed here is ignored.
    switch (kernel.input.menuKind) {
    case 1:
    case 16: return pushWhenAimed(kernel, slot, TaskKind::AttackTarget);
    case 7: return pushWhenAimed(kernel, slot, TaskKind::DaravuvadChain);
    case 2:
    case 8:
    case 17:
    case 22: return openListOverRing(kernel, TaskKind::ItemList);
    case 4:
    case 19: return openListOverRing(kernel, TaskKind::VidizList);
    case 24: return openListOverRing(kernel, TaskKind::GearSpecials);
    case 10: return pushTask(kernel, TaskKind::CallGear);
    case 3: guard(kernel, slot); break;
    case 18: charge(kernel, slot); break;
    case 21: toggleBooster(kernel, slot); break;
    case 9:
    case 23: escape(kernel); break;
    }
    return TaskStep::Finished;
}

/// One frame of the ring: the commands that need no input push their tasks, a direction moves, a confirm
/// carries the command out.
TaskStep handleRing(BattleKernel& kernel, u32 slot, u8 code)
{
    CommandInputState& input = kernel.input;
    switch (input.menuKind) {
    case 100:
    // 255 matches no ring command, so the next pass through state 3 sends RingCommand again even
    // if menuKind has not changed.
    case 101: input.lastMenuKind = kNone; [[fallthrough]];
    case 5:
    case 25:
        return pushTask(kernel,
                        input.menuKind == 5 || input.menuKind == 100 ? TaskKind::ComboInput : TaskKind::GearAttack);
    }
    // The test also keeps the direction within the four steps of a ring entry. Cross, no input and
    // the remaining codes fall through and do nothing.
    if (code <= MenuInput::Up)
        moveOnRing(kernel, slot, code);
    else if (code == MenuInput::Circle || code == MenuInput::Square || code == MenuInput::Triangle)
        return confirmCommand(kernel, slot);
    return TaskStep::Finished;
}

/// A byte of the state block, held to its size.
u8 stateBlockByte(BattleKernel& kernel, u32 offset)
{
    if (!kernel.links.game || offset >= kStateBlockSize) {
        kernel.fail(RulesFault::ReadPastTable);
        // To lockEmptyRounds this 0 reads as no rounds left, so a failed read also locks the
        // attack.
        return 0;
    }
    return kernel.links.game->block()[offset];
}

/// A gunner's attack whose rounds have run out is locked.
void lockEmptyRounds(BattleKernel& kernel, u32 slot, bool inGear)
{
    Combatant& member = kernel.combatants[slot];
    CommandWords& words = kernel.input.commandWords[slot];
    const std::array<u16, 16>& masks = kernel.links.tables->commandMasks;
    // Returns before either word is touched; the fault then keeps runCommandFlow from opening the
    // ring.
    if (inGear && member.gearNumber >= kLastGearWithRounds) {
        kernel.fail(RulesFault::ReadPastTable);
        return;
    }
    const u32 base = inGear ? kGunnerRoundsInGear : kGunnerRoundsOnFoot;
    const u8 limit = inGear ? kLastRoundInGear : kLastRoundOnFoot;
    const std::array<std::pair<u8, u32>, 2> rounds = {
        std::pair{inGear ? member.gearAmmoA : member.ammoItemA, 0u},
        std::pair{inGear ? member.gearAmmoB : member.ammoItemB, 2u},
    };
    // The item number is the offset from the base: on foot, item 3 reads byte 8838 + 3 = 8841. A 0
    // there puts the whole mask into word 0 or 2, whatever commandFlags holds, which locks as long
    // as the mask itself is not zero.
    for (const auto& [item, word] : rounds) {
        if (item >= limit) {
            kernel.fail(RulesFault::ReadPastTable);
            words[word] = masks[word];
        } else if (stateBlockByte(kernel, base + item) == 0) {
            words[word] = masks[word];
        }
    }
}

void giveRingCommands(BattleKernel& kernel, u32 slot)
{
    Combatant& member = kernel.combatants[slot];
    CommandWords& words = kernel.input.commandWords[slot];
    const std::array<u16, 16>& masks = kernel.links.tables->commandMasks;
    const bool inGear = member.presence.has(Presence::InGear);
    // A bit set in commandFlags takes a command away: it survives the mask, and a word that is not
    // zero is a lock. This rewrites all sixteen words, so the special cases below must come after
    // it.
    for (u32 j = 0; j < words.size(); ++j)
        words[j] = masks[j] & member.commandFlags;
    if (member.character == kGearedGunnerFriend && inGear) {
        words[13] = masks[13];
        words[4] = masks[4];
    }
    if (member.character == kGunner)
        lockEmptyRounds(kernel, slot, inGear);
}

/// The attack inputs that the ring's commands 100 and 101 open on foot and in a gear.
bool isFadingAttackInput(u8 command)
{
    return command == 100 || command == 101;
}

// Needs the command words of giveRingCommands, because a locked word 9 decides which command the
// ring opens on.
void openRing(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    const Combatant& member = kernel.combatants[slot];
    if (member.presence.has(Presence::InGear)) {
        // Word 9 is the lock on the way to command 16, so when it is locked the ring opens on 19
        // instead.
        input.menuKind = isLocked(kernel, slot, 9) ? 19 : 16;
        prepareGearTurn(kernel, slot);
        hudCommand(kernel, Hud::GearRing, static_cast<u8>(slot));
    } else {
        // The later rule wins: a member whose own commands a status took opens on the items.
        input.menuKind = (member.status0 & status0_bit::kPartyCondition) ? 2 : isLocked(kernel, slot, 9) ? 4 : 1;
        hudCommand(kernel, Hud::Ring, static_cast<u8>(slot));
    }
    kernel.hudBytes.ringShown = 1;
}

// Clears what the member's last turn left behind. The lastMenuKind of 255 makes state 3 send the
// first command to the HUD, and the hudReadiness of 3 holds the flow in state 1 until it becomes
// 1.
void startFlow(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    input.targetLocked = 0;
    input.comboArmed = 0;
    input.lastMenuKind = kNone;
    input.actionDone = input.comboFinished = input.bankAp = input.daravuvadCounter = 0;
    input.attackInputKind = 8;
    input.attackKind = 0;
    // attackPoints is also what closeFlow adds to the saved points, so it has to start at the full
    // turn's worth.
    input.attackPoints = input.attackPointsStart = kernel.states[slot].attackPointsPerTurn;
    input.hudReadiness[slot] = 3;
    input.gearHits = 0;
    input.lastDirection = kNone;
    input.gunnerList = 0;
}

void aimRing(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    input.comboInputs.fill(kNone);
    input.comboCount = 0;
    // Must come before firstTargets is read; the ring's attack commands test the same entry later.
    kernel.chooseFirstTarget(slot);
    const u8 target = input.firstTargets[slot];
    if (BattleStage* stage = kernel.links.stage) {
        // With member 1 and target 4 this frames 0x0002 | 0x0010 = 0x0012 and marks 0x0010. A
        // target of 255 has no bit, so the member is framed alone.
        stage->frameSlots(static_cast<u16>(combatantBit(kernel, slot) | combatantBit(kernel, target)));
        stage->markSlots(target == kNone ? 1 : combatantBit(kernel, target));
    }
}

bool inputEnds(const BattleKernel& kernel)
{
    // Only bit 0 of inputBlocked counts here, while state 4 of the flow closes the ring on any
    // value but zero.
    const CommandInputState& input = kernel.input;
    return (input.inputBlocked & 1) || kernel.endCode != 0 || input.actionDone;
}

/// Closes the ring; true when it pushed the gunner panel's closing.
bool closeFlow(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandInputState& input = kernel.input;
    hudCommand(kernel, Hud::CloseRing, static_cast<u8>(slot));
    input.hudReadiness[slot] = 0;
    if (input.bankAp == 1) {
        const u8 saved = kernel.states[slot].actionPoints;
        // With 25 points saved and 5 left over, the sum of 30 is held to 28.
        setSavedPoints(kernel, slot, static_cast<u8>(std::min<u32>(saved + input.attackPoints, kSavedPointsCap)));
    }
    input.menuSounds = 0;
    // Set before anything is pushed: once the gunner's panel has closed, the flow goes on in state
    // 7 and does not close the ring a second time.
    task.state = 7;
    // When the input closes only because it was blocked, the flow still ends through state 7, but
    // the panels, the gear state and the gunner's panel are left alone.
    if (!(input.actionDone || kernel.endCode != 0))
        return false;
    leaveSlot(kernel, static_cast<u8>(slot));
    if (kernel.states[slot].gearState == CombatantState::CallingGear)
        kernel.states[slot].gearState = CombatantState::InGear;
    if (kernel.combatants[slot].character == kGunner && input.gunnerPanel == 1) {
        pushTask(kernel, TaskKind::GunnerPanelOff);
        // The caller has to answer Pushed for this, so that the new top task runs at once.
        return true;
    }
    return false;
}

} // namespace

// A state machine kept in task.state. States 0 and 1 prepare and open the ring, 8 and 9 bring in a
// gear's ring, 2 aims, 3 to 5 repeat for each input, and 6 and 7 close. `continue` enters the next
// state in the same frame, while Wait gives the frame up, so the state must be set before every
// return that is meant to move on.
TaskStep runCommandFlow(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u32 slot = input.partySlot;
    // The slot indexes the per-member arrays throughout the flow, so it is checked before any
    // state runs.
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    for (;;) {
        switch (task.state) {
        case 0:
            startFlow(kernel, slot);
            task.state = 1;
            return TaskStep::Wait;
        case 1: {
            if (input.hudReadiness[slot] != 1)
                return TaskStep::Wait;
            playStageSound(kernel, MenuSound::RingOpens);
            giveRingCommands(kernel, slot);
            // The state is still 1 and no ring has been opened when a lock could not be worked
            // out.
            if (kernel.failed())
                return TaskStep::Wait;
            openRing(kernel, slot);
            const Combatant& member = kernel.combatants[slot];
            // On foot, and for character 7 even in a gear, the ring is ready to aim at once. The
            // others go through states 8 and 9, with a wait of one frame before each.
            if (!member.presence.has(Presence::InGear) || member.character == kGearedGunnerFriend) {
                task.state = 2;
                continue;
            }
            task.state = 8;
            return pushWait(kernel, 1);
        }
        case 2:
            aimRing(kernel, slot);
            task.state = 5;
            continue;
        case 3:
            // Brings the ring back after a list that was opened over it.
            kernel.hudBytes.ringShown = 1;
            if (!kernel.combatants[slot].presence.has(Presence::InGear))
                hudCommand(kernel, Hud::RingFrame, static_cast<u8>(slot));
            // Only a change of command reaches the HUD. It also disarms the ring, so a locked
            // direction pressed on one command never counts as the first press on another.
            if (input.menuKind != input.lastMenuKind) {
                input.ringArmed = 0;
                input.lastMenuKind = input.menuKind;
                // An attack's input that opens on a ring just shown fades that ring instead of building one.
                kernel.hudBytes.ringFade = isFadingAttackInput(input.menuKind) ? 1 : 0;
                hudCommand(kernel, Hud::RingCommand, static_cast<u8>(slot), input.menuKind);
            }
            // A blocked input closes the ring in this same frame instead of waiting for a choice.
            if (input.inputCode == MenuInput::Blocked) {
                task.state = 6;
                continue;
            }
            task.state = 4;
            return TaskStep::Wait;
        case 4: {
            if (input.inputBlocked) {
                task.state = 6;
                continue;
            }
            if (!input.comboCount)
                input.menuSounds = 1;
            // Set before the input is handled, because a pushed task returns to this state when it
            // finishes, and state 5 then checks whether that task ended the turn.
            task.state = 5;
            const TaskStep step = handleRing(kernel, slot, input.inputCode);
            if (step == TaskStep::Pushed)
                return step;
            continue;
        }
        // This test follows every input and every finished task: either the ring closes, or state
        // 3 shows it and waits for the next frame.
        case 5: task.state = inputEnds(kernel) ? 6 : 3; continue;
        case 6:
            if (closeFlow(kernel, task, slot))
                return TaskStep::Pushed;
            // closeFlow has already moved the state to 7, so the loop finishes the turn in this
            // frame.
            continue;
        case 7:
            // The member's counter starts again from its armed value only here, once his input has
            // fully closed.
            kernel.clock.counters[slot] = kernel.clock.armedCounters[slot];
            input.acted[slot] = 1;
            return TaskStep::Finished;
        case 8:
            hudCommand(kernel, Hud::GearRingOut, static_cast<u8>(slot));
            task.state = 9;
            return pushWait(kernel, 1);
        case 9:
            hudCommand(kernel, Hud::GearRingIn, static_cast<u8>(slot));
            task.state = 2;
            continue;
        default: return TaskStep::Finished;
        }
    }
}

} // namespace corvath
