// How the world map is left after a tick: the gears boarded or left, encounters, the Menu, and the hand-over to the
// field or to a battle; and the two questions the save states ask of it.
#include "kernel/Kernel.h"
#include "kernel/state/GameState.h"
#include "worldmap/GameWords.h"
#include "worldmap/cutscenes/CutsceneScene.h"
#include "worldmap/program/WorldMapProgramTables.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmap/travel/EncounterCounter.h"
#include "worldmaprunner/WorldMapRunner.h"

namespace corvath {
namespace {

using namespace world_words;

constexpr u16 kSelect = 0x0100;
constexpr size_t kPlaceIndexVariable = 2;
constexpr s32 kLandingGround = 4; ///< ground on which the party may not board or leave gears
constexpr s32 kVehicleExit = 2;
constexpr s32 kVehiclePlaceKind = 4;
constexpr s32 kStoryPlaceList = 3;
constexpr u8 kNoGearShown = 255;
constexpr size_t kStoryWord = 6448;

// A value of -1 means no message. Either message alone is enough to hold back the gears, an
// encounter and saving.
bool wantsTriggerMessage(const WorldMapState& state)
{
    return state.trigger.nameMessage != -1 || state.trigger.windowMessage != -1;
}

s32 groundUnderParty(const WorldMapState& state)
{
    return state.terrain.groundKind(state.viewFocus[0], state.viewFocus[2]);
}

/// The camera's yaw as the place words keep it: the high byte masked to 0x3F and its bit 0x20 flipped. That is bit 13,
/// above the 12-bit angle (half a turn would be 0x800); what the game keeps in it is not known, and on foot and in
/// gears the loop start takes the party's own facing word instead.
u16 storedFacing(const WorldMapState& state)
{
    const u16 yaw = static_cast<u16>(state.camera.yaw);
    return static_cast<u16>(((yaw & 0x3FFF) ^ 0x2000));
}

// Turns the vehicle's exit place into a trigger record, so that leaving the vehicle goes through
// leaveForField like any other place.
TriggerRecord vehicleExitRecord(const WorldMapProgramTables& tables)
{
    const VehiclePlaceRecord& place = tables.vehiclePlaces[kVehicleExit];
    return {place.x, place.z, place.width, place.depth, place.placeMap, place.entryWord, place.message, place.kind};
}

Outcome leaveForField(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    GameState& game = runner.gameState;
    // With noPlaceUpdate set or in a cutscene, the place words in the game state stay as they are
    // and no trigger is needed.
    if (!state.noPlaceUpdate && !state.inCutscene) {
        if (!state.trigger.present) {
            runner.phase = WorldMapPhase::Ended;
            return failure("the world map left for the field with no place's record");
        }
        // A story place only stands for a set of places; the one whose kind equals variable 0
        // replaces it. If none matches, the record at hand is used.
        if (state.trigger.place.kind == TriggerRecord::kStoryPlace)
            findPlaceByStory(state, game.variable(0));
        game.setPlaceMap(state.trigger.place.placeMap);
        state.setGameWord(kFacingWord, static_cast<u16>(state.camera.yaw));
        game.setPlaceWord8992(state.trigger.place.entryWord);
    }
    // Undoes the subtraction made on entry: index 6 is stored as 1030.
    game.setVariable(kPlaceIndexVariable, static_cast<u16>(state.placeIndex + 1024));
    runner.request.place = state.trigger.present ? state.trigger.place : TriggerRecord{};
    return {};
}

void leaveForBattle(WorldMapRunner& runner)
{
    GameState& game = runner.gameState;
    // Marks the next entry as a return from battle. The scene bits stay, so the same scene is
    // asked for again.
    game.setPlaceWord8992(game.placeWord8992() | kFromBattleBit);
    // Who rides is written to the game state before the kept state is made.
    runner.saveRidingWords();
    runner.request.kept = makeWorldMapKeptState(runner);
    if (WorldMapSound* sound = runner.sound) {
        sound->stopAllSongs();
        sound->setSongAside();
        sound->loadSong(2);
        sound->startSong(127, 0);
    }
}

} // namespace

// The offsets count bytes and each word takes two, so the slots lie at 0, 2 and 4 from the base.
void WorldMapRunner::saveRidingWords()
{
    for (s32 slot = 0; slot < 3; ++slot)
        state->setGameWord(kRidingWords + 2 * slot, state->partyMemberInGear(slot));
}

// Boards or leaves the gears for the whole party when L2 or R2 is newly held. Refused during a
// fade, a menu request, a trigger message or a due encounter, without player control, with the
// world map flag set, and on landing ground.
void WorldMapRunner::toggleGears()
{
    WorldMapState& s = *state;
    const bool asked = s.l2r2NewlyHeld != 0;
    // The press is used up even if it is refused, so it cannot take effect later.
    s.l2r2NewlyHeld = 0;
    if (!asked || s.worldMapFlag || s.fading || s.menuRequest || wantsTriggerMessage(s) || !s.playerControl ||
        s.encounters.due != 0 || groundUnderParty(s) == kLandingGround)
        return;
    saveRidingWords();
    // Slot 0 decides for all: if its member rides, everyone gets off.
    if (s.partyMemberInGear(0)) {
        for (s32 slot = 0; slot < 3; ++slot)
            s.setPartyMemberInGear(slot, 0);
    } else {
        // Boarding is tested slot by slot, and a member without a gear stays on foot.
        for (s32 slot = 0; slot < 3; ++slot)
            if (s.gearOfCharacter(s.partyMember(slot)).value_or(kNoGearShown) != kNoGearShown)
                s.setPartyMemberInGear(slot, 1);
    }
    s.syncPartyGear();
}

// Handles a due encounter first, then Select, then the menu, and leaves if control was taken away.
// An encounter that is picked clears playerControl, which also shuts out the menu in the same
// tick.
Outcome WorldMapRunner::checkExits()
{
    WorldMapState& s = *state;
    if (!s.fading && !s.menuRequest && !wantsTriggerMessage(s) && s.playerControl && s.encounters.due != 0) {
        const s32 x = s.viewFocus[0], z = s.viewFocus[2];
        CORVATH_TRY(pick, pickEncounter(s.terrain, programTables, s.scene->encounterRegions, x, z,
                                        s.gameWord(kStoryWord), *s.seed));
        // A pick of 0 means no battle this time. Otherwise the formation is the pick less
        // kEncounterPicked.
        if (pick != 0) {
            s.playerControl = 0;
            saveRidingWords();
            s.exitCode = 1;
            request.formation = static_cast<u8>(pick - kEncounterPicked);
            request.encounterRegion = encounterRegionAt(s.terrain, programTables, x, z);
        }
    }
    // Cleared whatever happened above: an encounter held back by a fade or a message is dropped,
    // not put off.
    s.encounters.due = 0;
    if (s.pad.pressed & kSelect)
        s.setGameWord(kMinimapWord, s.gameWord(kMinimapWord) ^ 1);

    if (s.menuRequest && !s.fading && s.playerControl) {
        // Modes 1 to 3 open the Menu. In the vehicle modes 4, 5 and 7 the same request leaves the
        // vehicle through its own place, with exit code 0 for the field.
        if (s.travelMode >= 1 && s.travelMode <= 3) {
            s.setGameWord(kPositionStored, 1);
            s.setGameWord(kFacingWord, storedFacing(s));
            saveRidingWords();
            // Kept because the next lines may force the flag to 1; returnFromMenu puts the old
            // value back.
            menuFlagAtRequest = s.worldMapFlag;
            if (groundUnderParty(s) == kLandingGround)
                s.worldMapFlag = 1;
            // The phase stays Running, but stepWorldMap refuses to go on until returnFromMenu
            // clears this request.
            request = {.kind = WorldMapRequestKind::Menu};
            return {};
        }
        s.playerControl = 0;
        s.exitCode = 0;
        s.trigger.place = vehicleExitRecord(programTables);
        s.trigger.present = 1;
        s.trigger.kind = kVehiclePlaceKind;
        s.trigger.index = kVehicleExit;
        s.setGameWord(kVehicleWord, s.gameWord(kVehicleWord) | kLeftVehicleBit);
    }
    s.menuRequest = 0;
    if (!s.playerControl)
        return leaveWorldMap(*this);
    return {};
}

// Turns exit code 1 into a battle request and 0 into a field request; other codes are failures. On
// each of these paths the phase ends as Ended.
Outcome leaveWorldMap(WorldMapRunner& runner)
{
    WorldMapState& state = *runner.state;
    if (runner.cutscene) {
        runner.cutscene->leave(state);
    } else if (runner.sound) {
        if (state.exitCode == 0)
            runner.sound->setSongVolume(0, 240);
        runner.sound->stopAllEffects();
        runner.sound->dropEffects();
    }
    WorldMapRequestKind kind = WorldMapRequestKind::None;
    if (state.exitCode == 1) {
        leaveForBattle(runner);
        kind = WorldMapRequestKind::Battle;
    } else if (state.exitCode == 0) {
        CORVATH_CHECK(leaveForField(runner));
        kind = WorldMapRequestKind::Field;
    } else {
        runner.phase = WorldMapPhase::Ended;
        return failure("the world map's loop ended with exit code ", state.exitCode);
    }
    runner.request.kind = kind;
    runner.request.nextProgram = static_cast<u8>(kind);
    runner.phase = WorldMapPhase::Ended;
    return {};
}

// Takes the first record that holds the party's position and whose kind equals the story value.
// Without a list or a match the trigger is left untouched.
void findPlaceByStory(WorldMapState& state, u16 story)
{
    const std::optional<std::vector<TriggerRecord>>& list = state.scene->triggerLists[kStoryPlaceList];
    if (!list)
        return;
    // Drops the 12 fraction bits and keeps 16 bits of the rest: 0x01234800 becomes 0x1234.
    const s32 x = static_cast<u16>(state.viewFocus[0] >> 12);
    const s32 z = static_cast<u16>(state.viewFocus[2] >> 12);
    for (size_t i = 0; i < list->size(); ++i) {
        const TriggerRecord& record = (*list)[i];
        if (record.holds(x, z) && record.kind == story) {
            state.trigger.place = record;
            state.trigger.present = 1;
            state.trigger.kind = kStoryPlaceList;
            state.trigger.index = static_cast<s32>(i);
            return;
        }
    }
}

// Undoes what checkExits stored for the Menu and drops the pad input queued meanwhile. The sprites
// are refreshed last, as the party or its forms may have changed.
Outcome WorldMapRunner::returnFromMenu()
{
    if (request.kind != WorldMapRequestKind::Menu)
        return failure("the world map is not waiting on the menu");
    request = {};
    kernel.pad.clearQueue();
    WorldMapState& s = *state;
    s.menuRequest = 0;
    s.setGameWord(kPositionStored, 0);
    s.worldMapFlag = menuFlagAtRequest;
    s.syncPartyGear();
    return refreshPartySprites(*this);
}

// Allows a save state only in a quiet moment on foot or in gears: running, with no request,
// cutscene, fade or message, and with the player in control.
bool WorldMapRunner::canSaveState() const
{
    if (phase != WorldMapPhase::Running || request.kind != WorldMapRequestKind::None || !state)
        return false;
    const WorldMapState& s = *state;
    return s.travelMode >= 1 && s.travelMode <= 3 && !s.inCutscene && !s.fading && s.playerControl && !s.menuRequest &&
           !wantsTriggerMessage(s);
}

// Writes the words that the Menu path stores too, but into the copy, so the running game is not
// changed. It needs an existing state.
void WorldMapRunner::storeSavePlace(GameState& copy) const
{
    const WorldMapState& s = *state;
    copy.setBlockWord(kPositionStored, 1);
    copy.setBlockWord(kFacingWord, storedFacing(s));
    for (s32 slot = 0; slot < 3; ++slot)
        copy.setBlockWord(kRidingWords + 2 * slot, s.partyMemberInGear(slot));
}

} // namespace corvath
