#include "saves/state/StateCapture.h"

#include "field/party/StoredPlace.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "kernel/Kernel.h"
#include "kernel/runner/ProgramRunner.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath {
namespace {

/// Bits 11 and 12 of the leader's first word: he is carried or rides, and his place is another's.
constexpr u32 kLeaderNotSaveable = 0x1800;

bool isScriptRequestPending(const FieldState& state)
{
    const FieldDepartures& d = state.departures;
    return d.battlePending || d.mapChangePending || d.worldMapExitPending || d.programPending || d.arenaPending ||
           d.transitionPending || state.movie.moviePending || state.menu.requested();
}

bool isFieldIdle(const FieldProgram& program)
{
    if (program.status() != ProgramStatus::KeepRunning || program.menu() || program.movie() || program.notice())
        return false;
    const FieldRunner& runner = program.runner();
    if (runner.frameState != FrameState::Running || runner.request.kind != FieldRequestKind::None)
        return false;
    const FieldState& state = runner.state;
    if (!state.departures.mapSettled || !state.control.controlledSteered || state.run.extAnimLoading ||
        isScriptRequestPending(state) || state.messageWindows->openMask != 0)
        return false;
    const FieldActor* leader = state.findActor(state.party.leader);
    return leader && (leader->flags0() & kLeaderNotSaveable) == 0;
}

/// Resuming settles the leader and the party on the walkmesh once more, and settling steps an actor by the velocity
/// of the tick before. The next tick works that velocity out afresh for everyone it walks, so a state keeps it as
/// zero for them: they resume where they stood, not one step on. A battle's return keeps the game's step.
void dropLastSteps(const FieldState& field, FieldBattleSnapshot& snapshot)
{
    for (u32 index = 0; index < snapshot.actors.size(); ++index) {
        FieldActor& actor = snapshot.actors[index].actor;
        const bool gathered = index == field.party.leader || field.party.partySlotOf(actor.character) >= 1;
        const bool walkedNext =
            !actor.flags.hasAny({ActorFlag::Paused, ActorFlag::Jumping, ActorFlag::FollowsTrail}) && !actor.isDormant();
        if (gathered && walkedNext)
            actor.velocity.x = actor.velocity.z = 0;
    }
}

Result<SaveState> captureField(const FieldProgram& program, const Kernel& kernel)
{
    const FieldRunner& runner = program.runner();
    const FieldState& field = runner.state;
    SaveState state{kernel.gameState, kernel.request, kernel.randomSeed, kernel.playTime};
    ScriptVariables scratch = field.variables;
    storePlaceForSave(field, *field.findActor(field.party.leader), scratch, state.game);

    auto snapshot = std::make_shared<FieldBattleSnapshot>();
    CORVATH_CHECK(runner.saveSnapshot(*snapshot));
    dropLastSteps(field, *snapshot);
    ProgramRequest& request = state.request;
    request.sharedRecord.reset();
    request.fieldHandOver = runner.makeReturnRecord();
    request.fieldHandOver.battleSnapshot = std::move(snapshot);
    request.battleParameters = runner.lights.lightRecord;
    request.nextProgram = ProgramId::Field;
    request.fieldEntered = true;
    request.fieldCounter = 1;
    request.arenaReturnCount = 0;
    request.fieldFlag = false;
    return state;
}

bool isWorldMapIdle(const WorldMapProgram& program)
{
    return program.status() == ProgramStatus::KeepRunning && program.state() == WorldMapProgramState::Running &&
           program.runner().canSaveState();
}

/// The world map starts again from the place it writes into the state's game, as it does after the Menu.
SaveState captureWorldMap(const WorldMapProgram& program, const Kernel& kernel)
{
    SaveState state{kernel.gameState, kernel.request, kernel.randomSeed, kernel.playTime};
    program.runner().storeSavePlace(state.game);
    ProgramRequest& request = state.request;
    request.nextProgram = ProgramId::WorldMap;
    request.fieldHandOver.leaderGearForm = program.runner().state->worldMapFlag != 0;
    request.fieldHandOver.battleSnapshot.reset();
    request.fieldCounter = 0;
    request.arenaReturnCount = 0;
    request.sharedRecord.reset();
    return state;
}

} // namespace

Result<std::optional<SaveState>> captureSaveState(const ProgramRunner& runner, const Kernel& kernel)
{
    if (runner.state() != RunnerState::Running)
        return std::optional<SaveState>();
    if (const FieldProgram* field = runner.fieldProgram(); field && isFieldIdle(*field)) {
        CORVATH_TRY(state, captureField(*field, kernel));
        return std::optional<SaveState>(std::move(state));
    }
    if (const WorldMapProgram* worldMap = runner.worldMapProgram(); worldMap && isWorldMapIdle(*worldMap))
        return std::optional<SaveState>(captureWorldMap(*worldMap, kernel));
    return std::optional<SaveState>();
}

Result<std::unique_ptr<ProgramRunner>> restoreSaveState(Kernel& kernel, const SaveState& state,
                                                        ProgramFactories factories)
{
    const u32 disc = state.request.discIndex;
    if (!kernel.requestDisc(disc))
        return failure("the state was saved on disc ", disc + 1, ", which the game was not given");
    kernel.gameState = state.game;
    kernel.request = state.request;
    kernel.request.sharedRecord.reset();
    kernel.randomSeed = state.randomSeed;
    kernel.playTime = state.playTime;
    // The card of the chapter where the state stands has been shown already, and so has its expansion's subtitle.
    kernel.chapterCard =
        ChapterCard{.highestChapter = kernel.currentChapter(), .highestSubtitle = kernel.expansionSubtitleStory()};
    CORVATH_TRY(runner, ProgramRunner::createForSaveState(kernel, std::move(factories)));
    // Loading the map draws numbers for actors that the snapshot then replaces; the game goes on from the seed of the
    // moment it was saved, as it would have without the load.
    kernel.randomSeed = state.randomSeed;
    return std::move(runner);
}

} // namespace corvath
