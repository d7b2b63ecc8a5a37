/*
 * Connects the current slot number with its state file and words the outcome for the player.
 * Saving captures the running game, encodes it and writes the file; reading goes the other way and
 * yields either a state or a notice. Only `moveSlot` changes the current slot, and the other
 * methods act on whichever slot it left.
 */
#include "saves/state/SaveStateSlots.h"

#include "base/PlainFiles.h"
#include "saves/state/StateCapture.h"

#include <cstdio>

namespace corvath {

std::filesystem::path stateSlotPath(const std::filesystem::path& folder, s32 slot)
{
    return folder / concat("Slot ", slot, ".state");
}

std::string slotPlayTime(u32 frameCounter)
{
    char text[32];
    // 216,000 is an hour of sixtieths and 3,600 a minute. A count of 1,000,000 gives 4 hours and
    // 277 % 60 = 37 minutes, "4:37".
    std::snprintf(text, sizeof text, "%u:%02u", frameCounter / 216000, frameCounter / 3600 % 60);
    return text;
}

SlotNotice SaveStateSlots::moveSlot(s32 step)
{
    // Adding the slot count keeps the sum from going negative, as C++'s % would then give a
    // negative remainder. From slot 1, a step of -1 gives (1 - 1 + 10 - 1) % 10 + 1 = 10.
    slot_ = (slot_ + step % kStateSlotCount + kStateSlotCount - 1) % kStateSlotCount + 1;
    const std::variant<SaveState, SlotNotice> read = readSlot();
    if (const SaveState* state = std::get_if<SaveState>(&read))
        return {concat("Slot ", slot_, ": ", slotPlayTime(state->game.frameCounter)), {}};
    return {concat("Slot ", slot_, ": empty"), {}};
}

std::variant<SaveState, SlotNotice> SaveStateSlots::readSlot() const
{
    const Result<std::optional<Bytes>> file = readFileIfPresent(path());
    if (file.failed())
        return SlotNotice{concat("Slot ", slot_, " can't be read."), file.error()};
    // An absent file is no error, so the detail for the log stays empty.
    if (!*file)
        return SlotNotice{concat("Slot ", slot_, " is empty."), {}};
    std::string damage;
    std::variant<SaveState, StateFault> read = readSaveState(**file, &damage);
    if (SaveState* state = std::get_if<SaveState>(&read))
        return std::move(*state);
    // Has to come before the damage notice, because `readSaveState` leaves `damage` empty for this
    // fault.
    if (std::get<StateFault>(read) == StateFault::OtherVersion)
        return SlotNotice{concat("Slot ", slot_, " is from another version."),
                          concat("the state ", path().string(), " is of another version")};
    return SlotNotice{concat("Slot ", slot_, " can't be read."),
                      concat("the state ", path().string(), " is damaged: ", damage)};
}

SlotNotice SaveStateSlots::saveSlot(const ProgramRunner& runner, const Kernel& kernel) const
{
    const std::string failed = concat("Slot ", slot_, " couldn't be saved.");
    const Result<std::optional<SaveState>> state = captureSaveState(runner, kernel);
    if (state.failed())
        return {failed, state.error()};
    // A successful capture without a state means that the game can't be saved at this moment; the
    // slot's file is not touched.
    if (!*state)
        return {"Can't save here.", {}};
    if (const Outcome written = writeFileAtomically(path(), writeSaveState(**state)); written.failed())
        return {failed, written.error()};
    return {concat("Saved to slot ", slot_, "."), {}};
}

SlotNotice SaveStateSlots::loadedNotice() const
{
    return {concat("Loaded slot ", slot_, "."), {}};
}

SlotNotice SaveStateSlots::needsDiscNotice(u32 disc) const
{
    return {concat("Slot ", slot_, " needs disc ", disc + 1, "."), {}};
}

SlotNotice SaveStateSlots::needsFilesNotice(std::string detail) const
{
    return {concat("Slot ", slot_, " needs other game files."), std::move(detail)};
}

} // namespace corvath
