// The sample's battles as the battle camera shows them: an event's opening looks across the meadow at its fighters,
// and the gear fight's shot of the guardian and the hound keeps both of them on the screen while the ring waits, the
// hound no taller there than a third of it.
#include "Game/BattleScenes.h"
#include "Support/Results.h"
#include "battle/session/CommandInput.h"
#include "battleprogram/support/SampleBattleDriver.h"
#include "battleview/BattleStageView.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/state/GameState.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

using testing::SampleBattleDriver;

constexpr s16 kScreenWidth = 320, kScreenHeight = 224;

const BattleMachine& machineOf(BattleProgram& program)
{
    return static_cast<BattleStageView&>(*program.session().kernel().links.stage).machine();
}

ProjectedVertex projected(const BattleMachine& machine, const ShortVector& point)
{
    GteContext view = machine.gte;
    view.rotation = machine.camera.view;
    return projectVertex(view, point);
}

/// Where a point of the stage falls through the frame's view, and whether that is on the screen, in front of the eye.
::testing::AssertionResult onScreen(const BattleMachine& machine, const char* what, const ShortVector& point)
{
    const ProjectedVertex at = projected(machine, point);
    if (at.z > 0 && at.x >= 0 && at.x < kScreenWidth && at.y >= 0 && at.y < kScreenHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " falls at (" << at.x << ", " << at.y << ") depth " << at.z;
}

/// The ring waits for the member in `slot`.
bool ringWaitsFor(const BattleKernel& k, u8 slot)
{
    const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
    return k.turn.state == TurnStep::CommandTasks && top && top->kind == static_cast<u8>(TaskKind::CommandFlow) &&
           top->state == 4 && k.input.partySlot == slot;
}

TEST(SampleBattleViews, TheBanditsOpeningLooksAcrossTheMeadowAtTheFighters)
{
    SampleBattleDriver f(sample::banditBattle());
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleKernel& k = program.session().kernel();
    for (u32 n = 0; n < 2000 && !k.script.confirmWait; ++n)
        ASSERT_OK(f.frame(program));
    ASSERT_TRUE(k.script.confirmWait) << "Wren's first line never waits";
    const BattleMachine& machine = machineOf(program);
    // The meadow's far edge, straight ahead, lies on the horizon.
    EXPECT_TRUE(onScreen(machine, "the horizon", {0, 0, 12000}));
    const SlotSnapshot slots = machine.slots.snapshotSlots();
    for (u32 slot = 0; slot < slots.size(); ++slot) {
        const SlotSnapshotEntry& fighter = slots[slot];
        if (fighter.hasObject) {
            EXPECT_TRUE(onScreen(machine, "a fighter's feet",
                                 {s16(fighter.x >> 16), s16(fighter.y >> 16), s16(fighter.z >> 16)}))
                << "slot " << slot;
        }
    }
}

TEST(SampleBattleViews, TheGearFightsShotKeepsTheGuardianAndTheHoundOnTheScreenWhileTheRingWaits)
{
    SampleBattleDriver f(sample::ironHoundBattle());
    f.game.kernel->gameState.setPartySlotInGear(0, true);
    f.showStandsIn = false;
    Result<std::unique_ptr<BattleProgram>> started = f.startInGame();
    ASSERT_OK(started);
    BattleProgram& program = **started;
    const BattleKernel& k = program.session().kernel();
    constexpr u8 kWren = 0, kHound = 3;
    for (u32 n = 0; n < 8000 && !ringWaitsFor(k, kWren); ++n)
        ASSERT_OK(f.fightUntilTheEnd(program, {PadButton::Circle}, 1));
    ASSERT_TRUE(ringWaitsFor(k, kWren)) << "the guardian's ring never opens";
    // The camera eases onto its shot.
    for (int n = 0; n < 90; ++n)
        ASSERT_OK(f.frame(program));
    const BattleMachine& machine = machineOf(program);
    EXPECT_TRUE(onScreen(machine, "the guardian's feet", {sample::kPartyGearPlace.x, 0, sample::kPartyGearPlace.z}));
    EXPECT_TRUE(onScreen(machine, "the hound's feet", {sample::kEnemyGearPlace.x, 0, sample::kEnemyGearPlace.z}));
    const s16 houndTop = static_cast<s16>(-machine.objects.slots[kHound].height);
    EXPECT_TRUE(onScreen(machine, "the hound's top", {sample::kEnemyGearPlace.x, houndTop, sample::kEnemyGearPlace.z}));
    // A beast of the guardian's size, it stands in the middle without walling it off.
    const s16 houndHeight =
        static_cast<s16>(projected(machine, {sample::kEnemyGearPlace.x, 0, sample::kEnemyGearPlace.z}).y -
                         projected(machine, {sample::kEnemyGearPlace.x, houndTop, sample::kEnemyGearPlace.z}).y);
    EXPECT_LT(houndHeight, kScreenHeight / 3);
}

} // namespace
} // namespace corvath
