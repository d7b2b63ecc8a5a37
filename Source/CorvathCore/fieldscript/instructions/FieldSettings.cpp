// Switches and values that hold for the whole map: its song, its encounters, and what the player may do.
#include "field/control/Encounters.h"
#include "field/map/Walkmesh.h"
#include "fieldscript/run/Instruction.h"
#include "sound/FieldMusicService.h"

#include <algorithm>

namespace corvath {

namespace {

/// Waits for a pending battle and, once the map runs, for a song that is still loading.
template <bool Silent>
void musicLoad(Instruction& in)
{
    // Yielding without advancing makes the same instruction run again later, which is how it
    // waits.
    if (in.state.departures.battlePending)
        return in.yield();
    const s32 song = in.value(0);
    FieldMusicService* const music = in.state.links.music;
    if (!music)
        return in.fault(FieldFault::NoMusic, song);

    // Has to be set before the song is started below. While the instruction waits for a pending
    // start, each new run sets the same value again.
    music->setSilentStart(song, Silent);
    // The init scripts change the song at once and do not wait. Later on, a start that is still
    // pending is waited for first, and a refused request is a fault.
    if (!in.state.run.initDone)
        music->changeSong(song);
    else if (music->isStartPending())
        return in.yield();
    else if (!music->requestSong(song))
        return in.fault(FieldFault::NoMusic, song);
    in.next();
}

void setEncounterRate(Instruction& in)
{
    EncounterSchedule& encounter = in.state.encounter;
    encounter.period = in.value(0);
    // The count is limited from above only. Period and count must both be in place before
    // reshuffle, which works on this schedule.
    encounter.count = std::min(in.value(1), EncounterSchedule::kMaxCount);
    u32* const seed = in.state.links.randomSeed;
    // A missing seed is tested first, so it is never dereferenced; it ends in the same fault as a
    // schedule that cannot be shuffled.
    if (!seed || !reshuffle(encounter, *seed, in.state.options.encounterBalance))
        return in.fault(FieldFault::EncounterSchedule, encounter.count);
    in.next();
}

/// The value is not cut to a byte, so it can set bits above the one that is named.
void setWalkAttrByte(Instruction& in)
{
    const u32 byte = in.byte(1);
    // A byte past the word is stepped over silently, even when the word's index is bad too, as
    // that is checked later.
    if (byte >= sizeof(u32))
        return in.next();
    const u32 value = static_cast<u32>(in.value(2));
    Walkmesh* const walkmesh = in.state.map.walkmesh;
    // Without a walkmesh the size is 0, so every index is refused and the null pointer is not
    // followed below.
    if (!in.requireIndex(in.byte(0), walkmesh ? walkmesh->attributeWords.size() : 0))
        return;
    u32& word = walkmesh->attributeWords[in.byte(0)];
    // The byte is cleared first and the value then laid over it. With word 0x11223344, byte 1 and
    // value 0x1AB, clearing gives 0x11220044 and the result is 0x1123AB44: the extra bit has
    // reached the byte above.
    word = withBitField(word, 8 * byte, 8, 0) | value << (8 * byte);
    in.next();
}

void setFloorPushAngle(Instruction& in)
{
    in.state.movement.floorPushAngle = in.signedBits(0);
    in.next();
}

void setWalkSpeedScale(Instruction& in)
{
    in.state.movement.walkSpeedScale = in.signedBits(0);
    in.next();
}

void setGearModeOverride(Instruction& in)
{
    in.state.party.gearModeOverride = in.bits(0);
    in.next();
}

// The first operand picks the target: zero sets the kind for encounters, anything else the kind
// for battles started by scripts.
void setBattleKind(Instruction& in)
{
    FieldDepartures& departures = in.state.departures;
    (in.byte(0) != 0 ? departures.scriptBattleKind : departures.encounterBattleKind) = static_cast<u8>(in.value(1));
    in.next();
}

void setMenuParam(Instruction& in)
{
    // Only the lowest bit is flipped: 0 becomes 1 and 1 becomes 0.
    in.state.menu.mainMenuArg = in.byte(0) ^ 1;
    in.next();
}

template <bool Allowed>
void allowMenu(Instruction& in)
{
    in.state.menu.menuDisabled = !Allowed;
    in.next();
}

template <bool Shown>
void showFieldHud(Instruction& in)
{
    in.state.control.compassHidden = Shown ? 0 : 1;
    in.next();
}

// Changes control, compass, menu and camera together. It keeps no earlier values, so giving
// control back also undoes a DisableMenu or HideFieldHud that the script ran before; a script that
// wants those to last has to run them again afterwards.
void takeControlFromPlayer(FieldState& state, bool taken)
{
    state.control.exitArea = taken ? FieldControl::kControlOff : 0;
    state.control.compassHidden = taken ? 1 : 0;
    state.menu.menuDisabled = taken;
    state.camera.flags.set({CameraFlag::NoGroundClamp, CameraFlag::NoTurning}, taken);
}

void enablePlayer(Instruction& in)
{
    takeControlFromPlayer(in.state, false);
    in.next();
}

void disablePlayer(Instruction& in)
{
    // Control is taken before the wait, so the player is already held while a battle or an exit to
    // the world map is pending. Each run of the wait takes it again.
    takeControlFromPlayer(in.state, true);
    in.waitUntil(!in.state.departures.battlePending && !in.state.departures.worldMapExitPending);
}

constexpr HandlerRow kRows[] = {
    {Opcode::MusicLoad, musicLoad<false>},
    {Opcode::MusicLoadSilent, musicLoad<true>},
    {Opcode::SetEncounterRate, setEncounterRate},
    {Opcode::SetWalkAttrByte, setWalkAttrByte},
    {Opcode::SetFloorPushAngle, setFloorPushAngle},
    {Opcode::SetWalkSpeedScale, setWalkSpeedScale},
    {Opcode::SetGearModeOverride, setGearModeOverride},
    {Opcode::SetBattleKind, setBattleKind},
    {Opcode::SetMenuParam, setMenuParam},
    {Opcode::EnableMenu, allowMenu<true>},
    {Opcode::DisableMenu, allowMenu<false>},
    {Opcode::ShowFieldHud, showFieldHud<true>},
    {Opcode::HideFieldHud, showFieldHud<false>},
    {Opcode::EnablePlayer, enablePlayer},
    {Opcode::DisablePlayer, disablePlayer},
};

} // namespace

HandlerRows fieldSettingInstructions()
{
    return kRows;
}

} // namespace corvath
