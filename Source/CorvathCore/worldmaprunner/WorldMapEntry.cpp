// Entering the world map: which scene the game state asks for, the cases the world map cannot play, the scene, the
// travel mode and the state, and then the world map's own loop.
#include "base/ByteReader.h"
#include "kernel/Kernel.h"
#include "kernel/state/GameState.h"
#include "mapmods/Disc2Expansion.h"
#include "worldmap/GameWords.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmaprunner/WorldMapRunner.h"

namespace corvath {
namespace {

using namespace world_words;

// Indexed by vehicle type less one: type 1 gives mode 4, type 2 mode 5, and types 3 and 4 both
// give mode 7.
constexpr std::array<s32, 4> kVehicleModes{4, 5, 7, 7};
constexpr u16 kPlaceMapBits = 0x3FFF;
// Place map 1030 becomes place index 6. Leaving for the field adds the same 1024 back.
constexpr s32 kFirstWorldMapPlace = 1024;
/// An exit code above this runs the loop.
constexpr s32 kLastCodeWithoutLoop = 1;

// The bytes are told apart by position alone, so their order must stay as it is.
std::array<u8, 4> worldMapFixBytes(const WorldMapFixes& fixes)
{
    return {fixes.landmarkBackAfterBattle, fixes.scene14SweepHeard, fixes.scene18EffectsWait, fixes.treesInDepthOrder};
}

// Needs runner.scene to be set, since the state is built on it. The pointers handed over here stay
// owned by the kernel and the runner, which must outlive the state.
Outcome buildState(WorldMapRunner& runner, const WorldMapSceneChoice& choice, s32 travelMode, bool vehicleAway,
                   u16 entry)
{
    Kernel& kernel = runner.kernel;
    runner.state = std::make_unique<WorldMapState>(runner.programTables, *runner.scene);
    WorldMapState& state = *runner.state;
    state.gameState = &runner.gameState;
    state.seed = &kernel.randomSeed;
    state.arctangent = &kernel.arctangentTable;
    state.text = &runner.text;
    state.sound = runner.sound;
    state.routines = runner.routines;
    state.lentCutsceneRoutines = runner.cutsceneRoutines;
    state.fixes = runner.fixFlags;
    state.encounters.rate = runner.encounterRate;
    state.sprites.seed = &kernel.randomSeed;
    state.sprites.arctangent = &kernel.arctangentTable;
    state.sprites.trimCells = runner.spriteFramesFix;

    // The message table is read only for ordinary scenes; a cutscene's state goes without one.
    if (!runner.cutscene) {
        CORVATH_TRY(messages, runner.scene->messageTable());
        state.sceneMessages = messages;
    }

    const GameState& game = runner.gameState;
    state.travelMode = travelMode;
    state.vehicleAway = vehicleAway;
    // The entry is passed in with its battle bit still set. The caller strips the bit from the
    // game state only after this.
    state.returnFromBattle = (entry & kFromBattleBit) != 0;
    state.entranceWord = game.blockTail().place.word8990;
    state.startFacing = game.placeFacing();
    state.sceneNumber = entry & kSceneBits;
    state.placeIndex = (game.placeMap() & kPlaceMapBits) - kFirstWorldMapPlace;
    // The era counts only if the scene was chosen by it; for other scenes it is 0.
    state.era = choice.byEra ? choice.era : 0;
    state.exitCode = choice.entry.loopCode;
    state.noPlaceUpdate = 0;
    return {};
}

/// The expansion's own documents take part only in its games.
bool playsExpansion(const GameState& game)
{
    return game.expansionMode == ExpansionMode::Expansion;
}

} // namespace

// Gives the vehicle's mode while the party is aboard, 2 if at least one slot is in a gear, and 1
// on foot. A vehicle that is away is passed over even if the aboard bit is set. An empty result
// means a vehicle type outside 1 to 4.
std::optional<s32> travelModeFor(const GameState& game, bool vehicleAway)
{
    const u16 vehicle = loadAt<u16>(game.block(), kVehicleWord);
    if (!vehicleAway && (vehicle & kAboardBit)) {
        const u16 type = vehicle & kVehicleTypeBits;
        // Type 0 must be refused as well, or the index below would be type - 1 = -1.
        if (type < 1 || type > kVehicleModes.size())
            return std::nullopt;
        return kVehicleModes[type - 1];
    }
    for (u32 slot = 0; slot < 3; ++slot)
        if (game.partySlotInGear(slot) == 1)
            return 2;
    return 1;
}

// The settings are copied into the runner here, and buildState passes the copies on to each state
// it makes.
WorldMapRunner::WorldMapRunner(Kernel& kernel, GameDisc disc, const WorldMapProgramTables& tables,
                               std::shared_ptr<WorldMapKeptState> kept, WorldMapSound* worldMapSound)
    : kernel(kernel), discImage(*disc.image), fileIndex(*disc.fileIndex), programTables(tables),
      gameState(kernel.gameState), keptForBattle(std::move(kept)), sound(worldMapSound)
{
    const PlayerSettings& settings = kernel.settings();
    text.assets = &kernel.textAssets;
    text.textSpeed = static_cast<s32>(settings.game.textSpeed);
    fixFlags = worldMapFixBytes(settings.fix.worldMap);
    spriteFramesFix = settings.fix.field.spriteFrames;
    encounterRate = settings.balance.encounters;
    carriedMapFlag = kernel.request.fieldHandOver.leaderGearForm;
}

WorldMapRunner::~WorldMapRunner()
{
    // The state was built on the scene, so it goes first.
    state.reset();
    scene.reset();
}

Outcome WorldMapRunner::resetSpritesAndEmitters()
{
    // Clearing before resizing leaves every task slot empty; a resize alone would keep the old
    // objects.
    state->spriteObjects.clear();
    state->spriteObjects.resize(kWorldMapTaskSlots);
    state->partyCount = 0;
    CORVATH_ASSIGN(state->emitters, loadWorldMapEmitters(scene->particleEffects));
    return {};
}

// Runs once per runner. It refuses what cannot be played, reads the scene, builds the state,
// starts the cutscene or the ordinary loop, and runs the tasks once. The phase becomes Running
// only at the end, so after a failure it is still NotEntered.
Outcome enterWorldMap(WorldMapRunner& runner)
{
    if (runner.phase != WorldMapPhase::NotEntered)
        return failure("the world map was entered already");
    GameState& game = runner.gameState;
    const u16 entry = game.placeWord8992();
    if (entry == 0)
        return failure("the world map was entered with scene 0, the program's own test start with a party of its own");
    // The battle bit promises a return, and the return needs what leaveForBattle kept.
    if ((entry & kFromBattleBit) && !runner.keptForBattle)
        return failure("the world map returns from a battle without what it kept for it");
    const s32 sceneNumber = entry & kSceneBits;
    // Scene numbers from this limit up are cutscenes. runner.cutscene stays null below it, and the
    // later steps choose their path by that.
    if (sceneNumber >= kFirstCutsceneSceneNumber) {
        runner.cutscene = cutsceneSceneOf(sceneNumber);
        // A record must hold every routine that its start spawns; one lacking any is refused as a missing record is.
        if (!runner.cutscene || !runner.cutscene->built(runner.cutsceneRoutines))
            return failure("the world map's cutscene scene ", sceneNumber, " is not built yet");
    }

    // The story variable takes part in the choice, so one scene number can lead to different
    // scenes as the story goes on.
    CORVATH_TRY(choice, worldMapSceneOfStory(runner.programTables, sceneNumber, game.variable(kStoryVariable)));
    if (choice.entry.loopCode <= kLastCodeWithoutLoop)
        return failure("the world map's scene ", sceneNumber, " starts with exit code ", choice.entry.loopCode,
                       ", which runs no loop");
    CORVATH_TRY(scene, readWorldMapScene(runner.discImage, runner.fileIndex, choice.entry));
    // The old state refers to the old scene and must be gone before the next line replaces it.
    runner.state.reset();
    runner.scene = std::make_unique<WorldMapScene>(std::move(scene));
    // The expansion changes the scene itself, so it has to merge before buildState reads the
    // scene. Cutscenes and scenes not chosen by era are left alone.
    if (choice.byEra && !runner.cutscene && runner.kernel.activeExpansion())
        CORVATH_CHECK(runner.kernel.activeExpansion()->mergeWorldMaps(choice.era, *runner.scene, playsExpansion(game)));

    const bool vehicleAway =
        choice.byEra && !runner.cutscene && runner.kernel.activeExpansion() &&
        runner.kernel.activeExpansion()->isShipAway(choice.era, game.variable(kStoryVariable), playsExpansion(game));
    const std::optional<s32> mode = travelModeFor(game, vehicleAway);
    if (!mode)
        return failure("the party is aboard a vehicle of type ",
                       loadAt<u16>(game.block(), kVehicleWord) & kVehicleTypeBits,
                       ", which the world map has no travel mode for");
    CORVATH_CHECK(buildState(runner, choice, *mode, vehicleAway, entry));
    // Drops the battle bit, so that a later entry does not count as a return from battle unless
    // leaveForBattle sets it again.
    game.setPlaceWord8992(entry & kSceneBits);
    CORVATH_CHECK(runner.resetSpritesAndEmitters());

    WorldMapState& state = *runner.state;
    if (runner.cutscene) {
        if (runner.sound)
            runner.sound->setSceneGroup(runner.scene->baseFile);
        state.worldMapFlag = runner.carriedMapFlag;
        runner.openingBlend = static_cast<u32>(runner.cutscene->fadeMode);
        startWorldMapCutscene(state, *runner.cutscene);
    } else {
        // The party's sprites must be there before the loop starts. A cutscene goes without them,
        // and stepRunning does not refresh them for one either.
        CORVATH_CHECK(loadPartySprites(runner));
        startWorldMapSound(runner, runner.scene->baseFile, state.returnFromBattle != 0);
        startWorldMapLoop(runner);
    }
    // Starting can leave a fault in the state. It is taken before the tasks run on top of it, and
    // their own faults are taken right after.
    CORVATH_CHECK(state.takeFault());
    state.runWorldMapTasks();
    CORVATH_CHECK(state.takeFault());

    // Input queued up before this point must not reach the first frame.
    runner.kernel.pad.clearQueue();
    // The first tick flips the parity before its tasks run, so they see 0.
    state.frameParity = 1;
    state.playerControl = 1;
    state.drawnScreenCentreY = state.camera.screenCentreY;
    runner.phase = WorldMapPhase::Running;
    return {};
}

} // namespace corvath
