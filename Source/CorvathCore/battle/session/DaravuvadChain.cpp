// The daravuvad chain: the member strings together daravuvads he has learned, paying each with his saved attack
// points, and looses them one after the other on one enemy.
#include "battle/session/BattleKernel.h"
#include "battle/session/CommandInput.h"
#include "battle/session/CommandLists.h"

namespace corvath {

namespace {

namespace Hud {
constexpr u8 CloseRing = 6, ListRow = 13, EntryChosen = 20, AskTarget = 22, ListClosed = 23, ListRowClosed = 24,
             ChainOpen = 27, ChainFollowed = 28, ChainPartsHidden = 29;
} // namespace Hud

constexpr u8 kChainRow = 3;          ///< HUD command 20's figure for the chain.
constexpr u8 kChainListMode = 3;     ///< The HUD draws the chain's detail bar under the list.
constexpr u8 kDone = 7;              ///< The entry past the seven daravuvads that looses the chain.
constexpr u32 kFirstChainRecord = 7; ///< A member's daravuvad k is his attack record 7 + k.
constexpr u8 kFirstDaravuvadKind = 8;
constexpr u16 kEnemiesOnly = 0x1000;
constexpr ListShape kChainShape{kDone, kDone, 2, 4, 16};

namespace State {
constexpr u8 SecondRow = 1, Opened = 2, Browse = 3, AwaitTarget = 4, Close = 5;
} // namespace State

bool isConfirm(u8 code)
{
    return code == MenuInput::Circle || code == MenuInput::Square || code == MenuInput::Triangle;
}

/// The saved points daravuvad `k` costs: byte 19 of its record.
u8 chainCost(const BattleKernel& kernel, u32 slot, u8 k)
{
    return kernel.attacks[attackRecordIndex(slot, false, kFirstChainRecord + k)].carried19;
}

bool learned(BattleKernel& kernel, u32 slot, u8 k)
{
    return (secondRecordWordOf(kernel, kernel.combatants[slot].character, 0) & (0x8000u >> k)) != 0;
}

void buzz(BattleKernel& kernel)
{
    playStageSound(kernel, MenuSound::Locked);
}

TaskStep confirm(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandListState& list = kernel.input.list;
    const u8 entry = list.entry;
    if (entry == kDone) {
        if (list.chainCount == 0) {
            buzz(kernel);
            return TaskStep::Wait;
        }
        hudCommand(kernel, Hud::EntryChosen, static_cast<u8>(slot), kChainRow);
        hudCommand(kernel, Hud::AskTarget, static_cast<u8>(slot));
        task.state = State::AwaitTarget;
        kernel.startTargetSelection(kEnemiesOnly, static_cast<u8>(slot), 0);
        return TaskStep::Pushed;
    }
    const u8 cost = chainCost(kernel, slot, entry);
    if (list.chainCount >= list.chain.size() || !learned(kernel, slot, entry) || list.budget < cost) {
        buzz(kernel);
        return TaskStep::Wait;
    }
    list.chain[list.chainCount++] = entry;
    list.budget = static_cast<u8>(list.budget - cost);
    return TaskStep::Wait;
}

TaskStep browse(BattleKernel& kernel, CommandTask& task, u32 slot)
{
    CommandListState& list = kernel.input.list;
    const u8 code = kernel.input.inputCode;
    if (code <= MenuInput::Up) {
        moveListCursor(kernel, kChainShape, code);
        return TaskStep::Wait;
    }
    if (isConfirm(code))
        return confirm(kernel, task, slot);
    if (code != MenuInput::Cross)
        return TaskStep::Wait;
    if (list.chainCount == 0) {
        task.state = State::Close;
        return TaskStep::Wait;
    }
    const u8 last = list.chain[--list.chainCount];
    list.budget = static_cast<u8>(list.budget + chainCost(kernel, slot, last));
    return TaskStep::Wait;
}

/// Each daravuvad of the chain is a hit on the chosen enemy.
void looseChain(BattleKernel& kernel, u32 slot)
{
    CommandInputState& input = kernel.input;
    hudCommand(kernel, Hud::CloseRing, static_cast<u8>(slot));
    input.targetCursor = kernel.targetChoice.current;
    lockTarget(kernel, slot);
    for (u32 i = 0; i < input.list.chainCount && !kernel.failed(); ++i) {
        input.attackKind = static_cast<u8>(kFirstDaravuvadKind + input.list.chain[i]);
        queueHit(kernel, slot, 0, true);
    }
    closeInput(kernel, slot);
    setSavedPoints(kernel, slot, input.list.budget);
}

} // namespace

TaskStep runDaravuvadChain(BattleKernel& kernel, CommandTask& task)
{
    CommandInputState& input = kernel.input;
    const u32 slot = input.partySlot;
    if (slot >= kPartySlotCount) {
        kernel.fail(RulesFault::CombatantOutOfRange);
        return TaskStep::Wait;
    }
    switch (task.state) {
    case 0:
        hudCommand(kernel, Hud::ListRow, static_cast<u8>(slot), 48);
        task.state = State::SecondRow;
        return TaskStep::Wait;
    case State::SecondRow:
        hudCommand(kernel, Hud::ListRow, static_cast<u8>(slot), 49);
        hudCommand(kernel, Hud::ChainOpen, static_cast<u8>(slot));
        task.state = State::Opened;
        return TaskStep::Wait;
    case State::Opened:
        openList(kernel, kChainShape);
        input.list.chainCount = 0;
        input.list.budget = kernel.states[slot].actionPoints;
        input.listMode = kChainListMode;
        hudCommand(kernel, Hud::ChainFollowed, static_cast<u8>(slot));
        task.state = State::Browse;
        return TaskStep::Wait;
    case State::Browse: {
        const TaskStep step = browse(kernel, task, slot);
        // The HUD follows the cursor and the chain's detail row only when told, so it is told every frame.
        if (task.state == State::Browse)
            hudCommand(kernel, Hud::ChainFollowed, static_cast<u8>(slot));
        return step;
    }
    case State::AwaitTarget:
        if (kernel.targetChoice.chosen != 1) {
            task.state = State::Browse;
            return TaskStep::Wait;
        }
        looseChain(kernel, slot);
        task.state = State::Close;
        [[fallthrough]];
    case State::Close:
        input.listMode = 0;
        hudCommand(kernel, Hud::ChainPartsHidden, static_cast<u8>(slot));
        hudCommand(kernel, Hud::ListClosed, static_cast<u8>(slot));
        // Both windows that its two opening rows made.
        hudCommand(kernel, Hud::ListRowClosed, static_cast<u8>(slot), 0);
        hudCommand(kernel, Hud::ListRowClosed, static_cast<u8>(slot), 1);
        return TaskStep::Finished;
    default: return TaskStep::Finished;
    }
}

} // namespace corvath
