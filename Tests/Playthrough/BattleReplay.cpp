// The play that the battle's replay was recorded from: out of the square into the meadow, where the rats come, and
// the battle fought with the pad to its end and back on the field.
#include "Game/Maps.h"
#include "Playthrough/ReplayRoutes.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnSteps.h"
#include "battleprogram/BattleProgram.h"

namespace corvath::test {
namespace {

constexpr int kSecond = 60;

BattleProgram* battleOf(ReplayPilot& pilot)
{
    return pilot.runner().battleProgram();
}

/// Up and down the meadow's path until the rats come.
testing::AssertionResult walkUntilABattle(ReplayPilot& pilot)
{
    for (int leg = 0; leg < 12; ++leg)
        if (pilot.runUntil([&] { return battleOf(pilot) != nullptr; }, 5 * kSecond,
                           leg % 2 == 0 ? PadButton::Right : PadButton::Left))
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no rats come in a minute's walk";
}

/// Presses as a player would, reading the battle only to know what it waits for: the ring's first command, the
/// attack; square after square until the turn's points run out; the confirm through the results.
testing::AssertionResult fightToTheEnd(ReplayPilot& pilot)
{
    for (int blank = 0; blank < 120 * kSecond; ++blank) {
        const BattleProgram* battle = battleOf(pilot);
        if (!battle)
            return testing::AssertionSuccess();
        const BattleKernel& k = battle->session().kernel();
        const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
        const bool commanding = k.turn.state == TurnStep::CommandTasks && top;
        const bool attackOpen = k.input.menuKind == 5 || k.input.menuKind == 25 || k.input.menuKind >= 100;
        if (commanding && top->kind == static_cast<u8>(TaskKind::CommandFlow) && top->state == 4 && !attackOpen)
            pilot.tap(PadButton::Circle);
        else if (commanding && top->kind == static_cast<u8>(TaskKind::ComboInput) && top->state == 1)
            pilot.tap(PadButton::Square);
        else if (battle->session().state() == SessionState::Results)
            pilot.tap(PadButton::Circle);
        else
            pilot.wait(1);
    }
    return testing::AssertionFailure() << "the battle is not over in two minutes";
}

} // namespace

void playTheRatsBattle(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 60 * kSecond));
    pilot.wait(3 * kSecond / 2);
    ASSERT_TRUE(pilot.walkTo(340, 100));
    ASSERT_TRUE(pilot.walkInto(PadButton::Right, sample::kMeadowMap));
    ASSERT_TRUE(walkUntilABattle(pilot));
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 10 * kSecond));
    pilot.wait(kSecond);
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kMeadowMap) << "the field goes on where the rats came";
}

} // namespace corvath::test
