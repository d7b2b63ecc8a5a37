#include "Playthrough/Harness/BattleMoves.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnSteps.h"
#include "battleprogram/BattleProgram.h"

namespace corvath::test {

namespace {

/// The ring's commands while an attack's input opens by itself.
bool attackOpening(u8 command)
{
    return command == 5 || command == 25 || command >= 100;
}

bool isTask(const CommandTask& task, TaskKind kind)
{
    return task.kind == static_cast<u8>(kind);
}

} // namespace

BattleMove nextBattleMove(const BattleProgram& battle)
{
    const BattleKernel& k = battle.session().kernel();
    const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
    if (top && k.turn.state == TurnStep::CommandTasks) {
        // The ring waits for the next frame; with an attack's input open that frame's press goes to the input.
        if (isTask(*top, TaskKind::CommandFlow) && top->state == 4)
            return attackOpening(k.input.menuKind) ? BattleMove::Attack : BattleMove::Ring;
    }
    if (battle.session().state() == SessionState::Results || k.script.confirmWait)
        return BattleMove::Confirm;
    return BattleMove::Wait;
}

} // namespace corvath::test
