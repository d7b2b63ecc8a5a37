// The attack input on foot: the three buttons spend the turn's attack points, one hit a press, and a run of
// presses that matches a combo the member has learned ends in its daravuvad.
#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"

#include <algorithm>
#include <span>

namespace corvath {

namespace {

constexpr u8 kNone = 255;
constexpr u8 kGunner = 4;
// A daravuvad number d from the combo table is stored as attack kind d + 8, so 3 becomes 11, and a
// kind of 8 or more means that one has been chosen.
constexpr u8 kFirstDaravuvad = 8;
constexpr u8 kLastDaravuvad = 15;
constexpr u8 kDaravuvadPoints = 3;
constexpr u32 kTurnDelayScale = 1872500; ///< About 25/14 in 20-bit fixed point.
constexpr u8 kAllPointsCharacter = 0;
constexpr u32 kAllPointsSwitch = 1u << 24; ///< Of the character switches: his other form spends every point at once.
constexpr u8 kCircleLock = 2;
constexpr u8 kOneHitAPress = 8; ///< The attack-input kind of a press a hit; every point at once takes the button.

namespace Hud {
constexpr u8 AttackOpens = 5, AttackTurn = 6, CancelAttack = 7, TargetLocked = 9, TargetArrows = 10, ButtonShown = 11,
             GunnerList = 31;
} // namespace Hud

/// A button's cost, the combo input it adds and its lock word.
struct AttackButton {
    u8 code;
    u8 cost;
    u8 input;
    u8 lockWord;
};
constexpr AttackButton kButtons[] = {
    {MenuInput::Square, 1, 2, 0},
    {MenuInput::Triangle, 2, 3, 1},
    {MenuInput::Circle, 3, 0, 2},
};

const AttackButton* buttonOf(u8 code)
{
    for (const AttackButton& button : kButtons)
        if (button.code == code)
            return &button;
    return nullptr;
}

bool isLocked(const BattleKernel& kernel, u32 slot, u8 word)
{
    return kernel.input.commandWords[slot][word] != 0;
}

/// The combo that the inputs so far and `next` spell, or none.
std::optional<u32> matchCombo(const BattleKernel& kernel, u8 next)
{
    const CommandInputState& input = kernel.input;
    const u32 length = input.comboCount + 1u;
    if (length > input.comboInputs.size())
        return std::nullopt;
    const auto& combos = kernel.links.tables->combos;
    for (u32 k = 0; k < combos.size(); ++k) {
        // A row matches only if it starts with the inputs so far, goes on with next and then
        // stops, at its full length or at a 255. After 2, 2 a next of 0 fits the row 2, 2, 0, 255
        // but not 2, 2, 0, 0. The first match wins.
        const auto& combo = combos[k];
        if (!std::equal(input.comboInputs.begin(), input.comboInputs.begin() + input.comboCount, combo.begin()) ||
            combo[length - 1] != next || (length < combo.size() && combo[length] != kNone))
            continue;
        return k;
    }
    return std::nullopt;
}

/// The daravuvad of combo `k` when the member has learned it.
std::optional<u8> learnedComboDaravuvad(BattleKernel& kernel, u32 slot, u32 k)
{
    const u8 character = kernel.combatants[slot].character;
    const auto& rows = kernel.links.tables->comboDaravuvads;
    if (character >= rows.size())
        return std::nullopt;
    const u8 d = rows[character][k];
    // An entry above 15 counts as no daravuvad. Bits are numbered from the top: d = 0 tests 0x8000
    // and d = 3 tests 0x1000.
    if (d > kLastDaravuvad || !(secondRecordWordOf(kernel, character, 0) & (0x8000u >> d)))
        return std::nullopt;
    return d;
}

/// False, with fault 17, past the seventh.
bool addComboInput(BattleKernel& kernel, u8 comboInput)
{
    CommandInputState& input = kernel.input;
    if (input.comboCount >= input.comboInputs.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return false;
    }
    input.comboInputs[input.comboCount++] = comboInput;
    return true;
}

// Ends the whole attack input, not just one press: the queue gets its end marker, and
// comboFinished makes the next ComboInput task finish in state 0.
void finishCombo(BattleKernel& kernel, u32 slot)
{
    closeInput(kernel, slot);
    kernel.input.comboFinished = 1;
}

// Backing out is possible only while no point has been spent. With 7 points at the start and 6
// left, the same button closes the combo instead.
TaskStep cancel(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (input.attackPoints != input.attackPointsStart) {
        finishCombo(kernel, slot);
        return TaskStep::Finished;
    }
    if (kernel.links.stage)
        kernel.links.stage->stopShowPerformance();
    input.menuSounds = 1;
    hudCommand(kernel, Hud::CancelAttack, static_cast<u8>(slot));
    input.menuKind = 1;
    hudCommand(kernel, Hud::TargetLocked, static_cast<u8>(slot));
    if (kernel.combatants[slot].character == kGunner) {
        input.listMode = 0;
        hudCommand(kernel, Hud::GunnerList, static_cast<u8>(slot));
        // Closing the panel takes several steps, so it is a task of its own. This one stays
        // beneath in state 1 and runs press again afterwards; gunnerPanel is 0 by then, so a
        // second cancel finishes.
        if (input.gunnerPanel == 1)
            return pushTask(kernel, TaskKind::GunnerPanelOff);
    }
    return TaskStep::Finished;
}

} // namespace

// Returns true only when it has pushed the panel task, and the caller must then hand control back
// to the task loop.
bool showTargetChoices(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (input.targetLocked)
        return false;
    const u8 cursor = input.targetCursor;
    if (BattleStage* stage = kernel.links.stage) {
        stage->frameSlots(combatantBit(kernel, cursor));
        stage->markSlots(combatantBit(kernel, cursor));
    }
    u8 arrows = 0;
    // A direction that gives back the cursor itself has nowhere to go and gets no bit. Targets in
    // directions 1 and 3 alone give 2 + 8 = 10.
    for (u8 d = 0; d < 4; ++d)
        if (kernel.targetInDirection(cursor, d) != cursor)
            arrows |= static_cast<u8>(1u << d);
    hudCommand(kernel, Hud::TargetArrows, static_cast<u8>(slot), arrows);
    // The gunner aims with his panel open, unless the booster lets his gear fire without bounds.
    constexpr u8 kUnboundedGearMode = 4;
    if (kernel.combatants[slot].character != kGunner || kernel.gearTurn.attackLevel == kUnboundedGearMode ||
        input.listMode != 0)
        return false;
    pushTask(kernel, TaskKind::GunnerPanelOn);
    return true;
}

void moveTarget(BattleKernel& kernel, u32 slot, u8 code)
{
    CommandInputState& input = kernel.input;
    if (input.targetLocked || code > MenuInput::Up)
        return;
    const u8 next = kernel.targetInDirection(input.targetCursor, code);
    if (next >= kCombatantCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return;
    }
    input.targetCursor = next;
    input.firstTargets[slot] = next;
    // Every record carries the target's mask, so a new target means refilling them all. The
    // targetLocked test above keeps this from wiping hits queued after the lock.
    resetActionQueue(kernel, static_cast<u8>(slot), next);
    playStageSound(kernel, MenuSound::Cursor);
    kernel.faceTarget(slot, next);
}

namespace {

/// The member who spends every point with one press.
bool spendsAllAtOnce(BattleKernel& kernel, u32 slot)
{
    const Combatant& member = kernel.combatants[slot];
    return slot < kPartySlotCount && !member.presence.has(Presence::InGear) &&
           member.character == kAllPointsCharacter && (kernel.characterSwitches() & kAllPointsSwitch) != 0;
}

// Handles one input. A paid press keeps its cost in task.spare, sets state 3 and waits, so the hit
// itself is made on the next step; an input that buys nothing normally finishes the task.
TaskStep press(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandInputState& input = kernel.input;
    u8 code = input.inputCode;
    const AttackButton* button = buttonOf(code);
    if (button && isLocked(kernel, slot, button->lockWord)) {
        playStageSound(kernel, MenuSound::Locked);
        // A locked button acts as a cancel: before the first hit it backs out of the attack, after
        // it it closes the combo.
        code = MenuInput::Cross;
        button = nullptr;
    }
    if (code == MenuInput::Cross)
        return cancel(kernel, slot);
    moveTarget(kernel, slot, code);
    hudCommand(kernel, Hud::AttackTurn, static_cast<u8>(slot), 1);
    if (!button || kernel.failed())
        return TaskStep::Finished;

    const bool allAtOnce = spendsAllAtOnce(kernel, slot);
    const u8 cost = allAtOnce ? input.attackPoints : button->cost;
    if (allAtOnce) {
        input.attackInputKind = button->code;
    } else {
        if (button->code == MenuInput::Circle && input.comboCount != 0)
            if (const std::optional<u32> k = matchCombo(kernel, button->input))
                if (learnedComboDaravuvad(kernel, slot, *k) && input.attackPoints >= kDaravuvadPoints)
                    ++input.daravuvadCounter;
        // A button that costs too much need not end the turn: with 2 points left the circle is
        // refused while the triangle still fits. The combo closes only at 0 points or once a
        // daravuvad is chosen.
        if (input.attackPoints < cost) {
            playStageSound(kernel, MenuSound::Locked);
            if (input.attackPoints == 0 || input.attackKind >= kFirstDaravuvad)
                finishCombo(kernel, slot);
            return TaskStep::Finished;
        }
    }

    playStageSound(kernel, MenuSound::Confirm);
    lockTarget(kernel, slot);
    input.menuKind = ringCommandAfterPress(kernel, false);
    input.attackPoints = static_cast<u8>(input.attackPoints - cost);
    hudCommand(kernel, Hud::AttackOpens, static_cast<u8>(slot));
    task.spare = cost;
    task.state = 3;
    // Every point at once spells its combo with the hits it makes.
    if (allAtOnce)
        return TaskStep::Wait;
    // The match has to be taken before the input is added, because matchCombo tests the inputs so
    // far plus the new one; afterwards the button would count twice.
    const std::optional<u32> combo = matchCombo(kernel, button->input);
    if (!addComboInput(kernel, button->input))
        return TaskStep::Wait;
    if (input.daravuvadCounter != 0 && combo && !isLocked(kernel, slot, kCircleLock))
        if (const std::optional<u8> d = learnedComboDaravuvad(kernel, slot, *combo))
            input.attackKind = static_cast<u8>(*d + kFirstDaravuvad);
    hudCommand(kernel, Hud::ButtonShown, static_cast<u8>(slot));
    return TaskStep::Wait;
}

/// The hits that every point at once makes, by button and points (3 to 7), as their buttons.
constexpr u8 S = MenuInput::Square, T = MenuInput::Triangle, C = MenuInput::Circle;
struct HitRun {
    u8 count;
    std::array<u8, 5> buttons;
};
// The button costs in a run add up to its points, so square with 5 points gives 1 + 1 + 3. A
// change to kButtons' costs breaks that sum. The count is needed because unused places are zero,
// not a marker.
constexpr std::array<std::array<HitRun, 5>, 3> kAllAtOnceHits = {{
    {{{3, {S, S, S}}, {2, {S, C}}, {3, {S, S, C}}, {4, {S, S, S, C}}, {5, {S, S, S, S, C}}}},
    {{{2, {T, S}}, {2, {S, C}}, {2, {T, C}}, {3, {T, S, C}}, {3, {T, T, C}}}},
    {{{1, {C}}, {2, {S, C}}, {2, {T, C}}, {2, {C, C}}, {3, {C, S, C}}}},
}};
/// The performance that plays a folded run, by button.
constexpr u8 kFoldedPerformance[] = {29, 30, 31};

u32 buttonIndex(u8 code)
{
    return code == MenuInput::Square ? 0 : code == MenuInput::Triangle ? 1 : 2;
}

bool showsSecondValue(ShownKind kind)
{
    return kind == ShownKind::Damage || kind == ShownKind::Recovery || kind == ShownKind::GuardedDamage;
}

bool counts(ActionOutcome outcome)
{
    return outcome != ActionOutcome::Miss && outcome != ActionOutcome::NoEffect && outcome != ActionOutcome::Untouched;
}

/// The run's records become one at the place of its first: the amounts summed, the last hit's second half.
void foldHits(BattleKernel& kernel, std::span<const u32> records, u8 button)
{
    // Starting from the last record means that fields not rewritten below, such as the shown
    // kinds, come from the last hit.
    PerformanceRecord folded = kernel.queue[records.back()];
    for (u32 i = 0; i < kCombatantCount; ++i) {
        u32 sum = 0;
        ActionOutcome outcome = ActionOutcome::Untouched;
        // A hit that doesn't count adds nothing and leaves the earlier outcome alone: 40, a miss
        // and 25 give 65 with the third hit's outcome. A fighter no hit counted for ends as
        // Untouched with 0.
        for (const u32 r : records)
            if (counts(kernel.queue[r].outcomes[i])) {
                sum += kernel.queue[r].wholeAmounts[i];
                outcome = kernel.queue[r].outcomes[i];
            }
        folded.wholeAmounts[i] = sum;
        folded.outcomes[i] = outcome;
        folded.amounts[i] = showsSecondValue(folded.shownKinds[i]) ? folded.shownAmounts[i] : static_cast<u16>(sum);
    }
    folded.targetMask = 0;
    for (const u32 r : records)
        folded.targetMask |= kernel.queue[r].targetMask;
    folded.performance = kFoldedPerformance[buttonIndex(button)];
    // The first record is overwritten only after its amounts and mask have been read. Cutting the
    // count drops the rest: records 4, 5 and 6 become one at 4 with a count of 5.
    kernel.queue[records.front()] = folded;
    kernel.queueCount = records.front() + 1;
}

/// Every point at once: the run of hits the button and the points give, the last circle ending in the combo's
/// daravuvad when the member knows it.
Flags<HitFlag> hitAllAtOnce(BattleKernel& kernel, u32 slot, u8 points)
{
    CommandInputState& input = kernel.input;
    const u8 button = input.attackInputKind;
    const HitRun& run = kAllAtOnceHits[buttonIndex(button)][std::clamp<u8>(points, 3, 7) - 3];
    std::array<u32, 5> records{};
    Flags<HitFlag> flags;
    for (u32 h = 0; h < run.count && !kernel.failed(); ++h) {
        const AttackButton& hitButton = *buttonOf(run.buttons[h]);
        const bool last = h + 1 == run.count;
        const std::optional<u32> combo = matchCombo(kernel, hitButton.input);
        if (!addComboInput(kernel, hitButton.input))
            return flags;
        if (last && hitButton.code == MenuInput::Circle && combo && !isLocked(kernel, slot, kCircleLock))
            if (const std::optional<u8> d = learnedComboDaravuvad(kernel, slot, *combo))
                input.attackKind = static_cast<u8>(*d + kFirstDaravuvad);
        flags = flags | queueHit(kernel, slot, hitButton.cost, true);
        records[h] = kernel.queueCount - 1;
    }
    // After a fault the run may be incomplete and places in records may still hold 0, so folding
    // could merge the wrong records.
    if (!kernel.failed())
        foldHits(kernel, std::span(records).first(run.count), button);
    return flags;
}

/// The hit, and the member's next turn by the points he spent.
TaskStep hit(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandInputState& input = kernel.input;
    const Flags<HitFlag> flags = input.attackInputKind == kOneHitAPress ? queueHit(kernel, slot, task.spare, false)
                                                                        : hitAllAtOnce(kernel, slot, task.spare);
    const u8 start = input.attackPointsStart, left = input.attackPoints;
    // The delay depends on the points at the start and those left. A table value of 100 gives 178,
    // the shift dropping the fraction. The product is 64 bits wide because a value of 2294 would
    // already overflow 32.
    u32 delay = 0;
    if (start >= 8 || left >= 8)
        kernel.fail(RulesFault::StackFullOrBadField);
    else
        delay = (u64{kernel.links.tables->turnDelays[start][left]} * kTurnDelayScale) >> 20;
    kernel.clock.armedCounters[slot] = static_cast<u16>(delay);
    input.bankAp = 1;
    // Otherwise the task ends with comboFinished still clear. Inputs and points live in
    // kernel.input, so a later ComboInput task can go on with the same run.
    if (input.attackPoints == 0 || flags.has(HitFlag::Daravuvad))
        finishCombo(kernel, slot);
    return TaskStep::Finished;
}

} // namespace

TaskStep runComboInput(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u32 slot = input.partySlot;
    switch (task.state) {
    case 0:
        input.menuSounds = 0;
        if (input.comboFinished)
            return TaskStep::Finished;
        task.spare = 0;
        // Set before the panel may be pushed, so that once the panel task is popped this one goes
        // straight to the press instead of showing the choices again.
        task.state = 1;
        if (showTargetChoices(kernel, slot))
            return TaskStep::Pushed;
        [[fallthrough]];
    case 1: return press(kernel, task, slot);
    case 3: return hit(kernel, task, slot);
    default: return TaskStep::Finished;
    }
}

} // namespace corvath
