// The start of the world map's own loop: its sound, the party's position, and the tasks of its play, a fixed set and
// a set by era; after a battle, what was kept for it in place of a fresh start.
#include "kernel/state/GameState.h"
#include "worldmap/GameWords.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/scene/ParticleEmitters.h"
#include "worldmap/scene/SceneFrame.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmaprunner/WorldMapRunner.h"

namespace corvath {
namespace {

using namespace world_words;

using RoutinePair = std::pair<u8, u8>;
using SlotRestart = std::pair<u8, s32>;

// Each pair is a start routine and the run routine handed over with it; startTasks spawns them in
// this order. The place in the list matters, because kFixedRestarts names slots that match it:
// slot 12 goes with {23, 24}, the entry at index 12. Moving or inserting a pair means renumbering
// the slots there and in eraRestarts.
constexpr std::array<RoutinePair, 15> kFixedPairs{{{1, 2},
                                                   {3, 4},
                                                   {5, 6},
                                                   {7, 6},
                                                   {8, 9},
                                                   {10, 11},
                                                   {12, 11},
                                                   {13, 14},
                                                   {15, 16},
                                                   {17, 18},
                                                   {19, 20},
                                                   {21, 22},
                                                   {23, 24},
                                                   {25, 26},
                                                   {27, 28}}};

// A routine and the slot it is put into after a battle. Slots 9 to 11 are missing on purpose here:
// no restart is asked for them, so they go on with the kept task as it stands.
constexpr std::array<SlotRestart, 12> kFixedRestarts{
    {{1, 0}, {49, 1}, {50, 2}, {51, 3}, {52, 4}, {53, 5}, {54, 6}, {55, 7}, {56, 8}, {23, 12}, {25, 13}, {27, 14}}};

// The pairs spawned after the fixed ones, so their places count on from 15. An era outside the
// table gets the empty list, and the returned reference stays valid because the lists are static.
const std::vector<RoutinePair>& eraPairs(s32 era)
{
    static const std::array<std::vector<RoutinePair>, kWorldMapEras> lists{{
        {{29, 30}},
        {},
        {},
        {{31, 32}, {33, 34}},
        {{31, 32}, {33, 34}, {35, 36}, {37, 38}, {39, 40}, {41, 42}},
        {{31, 32}, {33, 34}, {35, 36}, {37, 38}, {43, 44}, {41, 42}},
        {{31, 32}, {33, 34}, {35, 36}, {37, 38}, {43, 44}, {41, 42}, {45, 46}},
        {{31, 32}, {33, 34}, {35, 36}, {37, 38}, {43, 44}, {41, 42}, {45, 46}},
        {{43, 44}, {43, 44}, {35, 36}, {37, 38}, {43, 44}, {41, 42}, {45, 46}, {47, 48}},
    }};
    static const std::vector<RoutinePair> none;
    return era >= 0 && era < std::ssize(lists) ? lists[era] : none;
}

// The slots go with the places in eraPairs after the 15 fixed pairs. In era 4, {60, 19} belongs to
// {39, 40}, the entry at index 4, since 15 + 4 = 19; era 5 has {43, 44} at that place and no
// restart for it.
const std::vector<SlotRestart>& eraRestarts(s32 era)
{
    static const std::array<std::vector<SlotRestart>, kWorldMapEras> lists{{
        {},
        {},
        {},
        {{57, 15}, {58, 16}},
        {{57, 15}, {58, 16}, {59, 17}, {60, 19}},
        {{57, 15}, {58, 16}, {59, 17}},
        {{57, 15}, {58, 16}, {59, 17}},
        {{57, 15}, {58, 16}, {59, 17}},
        {{59, 17}},
    }};
    static const std::vector<SlotRestart> none;
    return era >= 0 && era < std::ssize(lists) ? lists[era] : none;
}

// Shift from the whole units of game words and entrances to the positions of the state: one unit
// is 1 << 12 = 4096.
constexpr s32 kUnit = 12;
/// The effects that play over the whole map in the first era.
constexpr s32 kFirstEraGroup = 14;

// The travel modes whose stored position is read from the vehicle's words and not from the
// party's.
bool aboard(s32 mode)
{
    return mode == 4 || mode == 5 || mode == 7;
}

void takeVehiclePosition(WorldMapState& state)
{
    // Words lie two bytes apart. The cast to s16 brings back the sign, so 0xFFFF becomes -1, and
    // the multiplication then gives -4096.
    const auto word = [&](s32 i) { return static_cast<s16>(state.gameWord(kVehiclePosition + 2 * i)); };
    state.startPosition = {word(0) * (1 << kUnit), word(1) * (1 << kUnit), word(2) * (1 << kUnit), 0};
    state.startFacing = state.gameWord(kVehiclePosition + 6);
}

void takeStoredPosition(WorldMapState& state)
{
    // Cleared at once, so that a stored position serves for one entry and the next one goes by the
    // other sources in placeParty.
    state.setGameWord(kPositionStored, 0);
    if (aboard(state.travelMode)) {
        takeVehiclePosition(state);
    } else if (state.travelMode == 1 || state.travelMode == 2) {
        // On foot two coordinates and a facing are stored, without a height, so the height starts
        // at 0. A mode that fits neither branch leaves the start position and facing untouched.
        const s32 x = state.gameWord(kPartyPosition), z = state.gameWord(kPartyPosition + 2);
        state.startPosition = {x << kUnit, 0, z << kUnit, 0};
        state.startFacing = state.gameWord(kPartyPosition + 4);
    }
}

// The mirror of makeWorldMapKeptState: a field added to one has to be added to the other. It
// overwrites the task slots, so it must run after they are cleared and before startTasks restarts
// routines in them.
void takeKeptState(WorldMapState& state, const WorldMapKeptState& kept)
{
    state.tasks = kept.tasks;
    state.viewFocus = kept.viewFocus;
    // The party starts where the view stood when the battle began, so one kept position fills both
    // fields.
    state.startPosition = kept.viewFocus;
    state.viewFocusFacing = kept.viewFocusFacing;
    state.encounters.period = kept.period;
    state.encounters.count = kept.count;
    state.encounters.periodLeft = kept.periodLeft;
    state.encounters.stepsLeft = kept.stepsLeft;
    state.trail = kept.trail;
    state.trailIndex = kept.trailIndex;
    WorldMapCamera& camera = state.camera;
    camera.pitch = kept.pitch;
    camera.yaw = kept.yaw;
    camera.roll = kept.roll;
    camera.distance = kept.distance;
    camera.screenCentreY = kept.screenCentreY;
    camera.focusX = kept.cameraFocus[0];
    camera.focusHeight = kept.cameraFocus[1];
    camera.focusZ = kept.cameraFocus[2];
    camera.focusFourth = kept.cameraFocus[3];
    state.syncPartyGear();
}

// The first entrance with the wanted number wins. Without a match the party starts at the origin;
// height and facing are not taken from the entrance.
void takeEntrancePosition(WorldMapState& state)
{
    state.startPosition = {};
    for (const WorldMapEntrance& entrance : state.scene->entrances)
        if (entrance.number == state.entranceWord) {
            state.startPosition[0] = entrance.x * (1 << kUnit);
            state.startPosition[2] = entrance.z * (1 << kUnit);
            return;
        }
}

// The order of the tests is a ranking: a stored position beats the kept state, which beats a
// vehicle left behind, and the entrance is the last resort. When the second branch is reached,
// keptForBattle must not be null, as it is dereferenced unchecked.
void placeParty(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    if (state.gameWord(kPositionStored) != 0) {
        takeStoredPosition(state);
    } else if (state.returnFromBattle) {
        takeKeptState(state, *runner.keptForBattle);
    } else if ((state.gameWord(kVehicleWord) & kLeftVehicleBit) && !state.vehicleAway) {
        // The bit is taken back so that the vehicle's position is used for this entry alone.
        state.setGameWord(kVehicleWord, state.gameWord(kVehicleWord) & ~kLeftVehicleBit);
        takeVehiclePosition(state);
    } else {
        takeEntrancePosition(state);
    }
}

void startTasks(WorldMapState& state)
{
    // After a battle the slots already hold the kept tasks, so chosen slots get a routine anew;
    // spawning the pairs as well would add a second set.
    if (state.returnFromBattle) {
        for (const auto& [routine, slot] : kFixedRestarts)
            state.restartWorldMapTask(routine, slot);
        for (const auto& [routine, slot] : eraRestarts(state.era))
            state.restartWorldMapTask(routine, slot);
        return;
    }
    for (const auto& [start, run] : kFixedPairs)
        state.spawnWorldMapTask(start, run);
    for (const auto& [start, run] : eraPairs(state.era))
        state.spawnWorldMapTask(start, run);
}

} // namespace

// Without a sound object this does nothing. The fresh start reads runner.state to choose the song,
// so the state must be built before the call.
void startWorldMapSound(WorldMapRunner& runner, s32 baseFile, bool fromBattle)
{
    WorldMapSound* sound = runner.sound;
    if (!sound)
        return;
    sound->setSceneGroup(baseFile);
    if (fromBattle) {
        sound->stopAllSongs();
        sound->dropSong();
        // The song set aside has to be back in place before resumeSong can go on with it.
        sound->takeBackSongSetAside();
        sound->loadEffects();
        sound->resumeSong(127, 240);
        return;
    }
    sound->stopFieldSong();
    sound->loadInstruments();
    sound->loadEffects();
    sound->loadSong(runner.state->travelMode == 7 ? 1 : 0);
    sound->startSong(127, 0);
}

void startWorldMapLoop(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    state.camera.projectionDistance = 256;
    // Must come before placeParty, which may fill the slots again from the kept state.
    clearTaskSlots(state.tasks);
    state.fade.mode = 2;
    state.fade.step = 4;
    state.camera.aimMode = 0;
    state.menuRequest = 0;
    state.l2r2NewlyHeld = state.l2r2Held = state.l2r2HeldAtCheck = 0;
    state.fading = 1;
    placeParty(runner);
    buildWorldMapModels(state);
    // A fault in building the models ends the start here, before a task is spawned; the caller
    // finds it in the state.
    if (state.faulted())
        return;
    state.markIndex = 0;
    seedDriftObjects(state);
    startTasks(state);
    state.worldMapFlag = state.era == 0 ? 1 : 0;
    if (state.era == 0)
        startEmitterGroup(state.emitters, kFirstEraGroup, EmitterPlace{}, std::nullopt);
    // After a battle the encounter counters go on from the kept values, which a reset would wipe
    // out.
    if (!state.returnFromBattle)
        state.resetEncounters();
}

std::shared_ptr<WorldMapKeptState> makeWorldMapKeptState(const WorldMapRunner& runner)
{
    const WorldMapState& state = *runner.state;
    auto kept = std::make_shared<WorldMapKeptState>();
    kept->tasks = state.tasks;
    // The indexes point at sprite objects of the present state, which are not kept, so each is set
    // to none in the copy; the running tasks keep theirs.
    for (WorldMapTask& task : kept->tasks)
        task.spriteIndex = -1;
    kept->viewFocus = state.viewFocus;
    kept->viewFocusFacing = state.viewFocusFacing;
    kept->period = state.encounters.period;
    kept->count = state.encounters.count;
    kept->periodLeft = state.encounters.periodLeft;
    kept->stepsLeft = state.encounters.stepsLeft;
    kept->trail = state.trail;
    kept->trailIndex = state.trailIndex;
    const WorldMapCamera& camera = state.camera;
    kept->pitch = camera.pitch;
    kept->yaw = camera.yaw;
    kept->roll = camera.roll;
    kept->distance = camera.distance;
    kept->screenCentreY = camera.screenCentreY;
    // The order is X, height, Z, fourth, and takeKeptState reads it back by the same indexes.
    kept->cameraFocus = {camera.focusX, camera.focusHeight, camera.focusZ, camera.focusFourth};
    return kept;
}

} // namespace corvath
