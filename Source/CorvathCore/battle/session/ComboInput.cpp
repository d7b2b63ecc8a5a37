// The attack input on foot: the three buttons spend the turn's attack points, one hit a press, and a run of
// presses that matches a combo the member has learned ends in its daravuvad.
#include "battle/data/BattleProgramTables.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleStage.h"
#include "battle/session/CommandInput.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u8 kNone = 255;
constexpr u8 kGunner = 4;
constexpr u8 kFootAttackInput = 5;
constexpr u8 kFirstDaravuvad = 8;
constexpr u8 kLastDaravuvad = 15;
constexpr u8 kDaravuvadPoints = 3;
constexpr u32 kTurnDelayScale = 1872500; ///< About 25/14 in 20-bit fixed point.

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
    if (d > kLastDaravuvad || !(kernel.secondRecordWord(character, 0) & (0x8000u >> d)))
        return std::nullopt;
    return d;
}

void finishCombo(BattleKernel& kernel, u32 slot)
{
    closeInput(kernel, slot);
    kernel.input.comboFinished = 1;
}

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
        if (input.gunnerPanel == 1)
            return pushTask(kernel, TaskKind::GunnerPanelOff);
    }
    return TaskStep::Finished;
}

/// Unless the target is locked, the cursor's target is shown with the directions that would move it. The
/// gunner's panel, which depends on the battle's gear mode, is not run yet.
void showTargetChoices(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    if (input.targetLocked)
        return;
    const u8 cursor = input.targetCursor;
    if (BattleStage* stage = kernel.links.stage) {
        stage->frameSlots(combatantBit(kernel, cursor));
        stage->markSlots(combatantBit(kernel, cursor));
    }
    u8 arrows = 0;
    for (u8 d = 0; d < 4; ++d)
        if (kernel.targetInDirection(cursor, d) != cursor)
            arrows |= static_cast<u8>(1u << d);
    hudCommand(kernel, Hud::TargetArrows, static_cast<u8>(slot), arrows);
}

/// While the target is free, a direction moves it.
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
    resetActionQueue(kernel, static_cast<u8>(slot), next);
    playStageSound(kernel, MenuSound::Cursor);
}

TaskStep press(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandInputState& input = kernel.input;
    u8 code = input.inputCode;
    const AttackButton* button = buttonOf(code);
    if (button && isLocked(kernel, slot, button->lockWord)) {
        playStageSound(kernel, MenuSound::Locked);
        code = MenuInput::Cross;
        button = nullptr;
    }
    if (code == MenuInput::Cross)
        return cancel(kernel, slot);
    moveTarget(kernel, slot, code);
    hudCommand(kernel, Hud::AttackTurn, static_cast<u8>(slot), 1);
    if (!button || kernel.failed())
        return TaskStep::Wait;

    if (button->code == MenuInput::Circle && input.comboCount != 0)
        if (const std::optional<u32> k = matchCombo(kernel, button->input))
            if (learnedComboDaravuvad(kernel, slot, *k) && input.attackPoints >= kDaravuvadPoints)
                ++input.daravuvadCounter;
    if (input.attackPoints < button->cost) {
        playStageSound(kernel, MenuSound::Locked);
        if (input.attackPoints == 0 || input.attackKind >= kFirstDaravuvad)
            finishCombo(kernel, slot);
        return TaskStep::Finished;
    }

    playStageSound(kernel, MenuSound::Confirm);
    lockTarget(kernel, slot);
    input.menuKind = kFootAttackInput;
    input.attackPoints = static_cast<u8>(input.attackPoints - button->cost);
    hudCommand(kernel, Hud::AttackOpens, static_cast<u8>(slot));
    const std::optional<u32> combo = matchCombo(kernel, button->input);
    if (input.comboCount >= input.comboInputs.size()) {
        kernel.fail(RulesFault::StackFullOrBadField);
        return TaskStep::Wait;
    }
    input.comboInputs[input.comboCount++] = button->input;
    if (input.daravuvadCounter != 0 && combo && !isLocked(kernel, slot, 2))
        if (const std::optional<u8> d = learnedComboDaravuvad(kernel, slot, *combo))
            input.attackKind = static_cast<u8>(*d + kFirstDaravuvad);
    hudCommand(kernel, Hud::ButtonShown, static_cast<u8>(slot));
    task.spare = button->cost;
    task.state = 3;
    return TaskStep::Wait;
}

/// The hit, and the member's next turn by the points he spent.
TaskStep hit(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandInputState& input = kernel.input;
    const Flags<HitFlag> flags = queueHit(kernel, slot, task.spare, false);
    const u8 start = input.attackPointsStart, left = input.attackPoints;
    u32 delay = 0;
    if (start >= 8 || left >= 8)
        kernel.fail(RulesFault::StackFullOrBadField);
    else
        delay = (u64{kernel.links.tables->turnDelays[start][left]} * kTurnDelayScale) >> 20;
    kernel.clock.armedCounters[slot] = static_cast<u16>(delay);
    input.bankAp = 1;
    if (input.attackPoints == 0 || flags.has(HitFlag::Daravuvad))
        finishCombo(kernel, slot);
    return TaskStep::Finished;
}

} // namespace

/// Every point at once, which one character's other form may use, and the member's turn toward a new target
/// are not run yet; every press is one hit.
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
        task.state = 1;
        showTargetChoices(kernel, slot);
        return TaskStep::Wait;
    case 1: return press(kernel, task, slot);
    case 3: return hit(kernel, task, slot);
    default: return TaskStep::Finished;
    }
}

} // namespace corvath
