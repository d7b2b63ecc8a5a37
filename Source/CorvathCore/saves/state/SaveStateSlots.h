// The player's ten quick-save slots, one ".state" file each in the States folder, and the short messages that each
// action answers with. One slot is current; it is 1 at start and is not kept between runs.
#pragma once

#include "saves/state/SaveState.h"

#include <filesystem>

namespace corvath {

class Kernel;
class ProgramRunner;

inline constexpr s32 kStateSlotCount = 10;

/// The text for the screen, and a sentence for the log when something went wrong.
struct SlotNotice {
    std::string text;
    std::string detail;

    bool operator==(const SlotNotice&) const = default;
};

/// "Slot 3.state" in `folder`.
std::filesystem::path stateSlotPath(const std::filesystem::path& folder, s32 slot);

/// The play time of a slot's line: hours and minutes of a count of sixtieths of a second.
std::string slotPlayTime(u32 frameCounter);

class SaveStateSlots {
public:
    explicit SaveStateSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    s32 currentSlot() const { return slot_; }

    /// Steps by +1 or -1, round from 10 to 1, and says what the slot holds.
    SlotNotice moveSlot(s32 step);
    std::variant<SaveState, SlotNotice> readSlot() const;
    /// Writes the current slot; a failed write leaves its earlier file.
    SlotNotice saveSlot(const ProgramRunner& runner, const Kernel& kernel) const;

    SlotNotice loadedNotice() const;
    /// `disc` counts from 0.
    SlotNotice needsDiscNotice(u32 disc) const;
    SlotNotice needsFilesNotice(std::string detail) const;

private:
    std::filesystem::path path() const { return stateSlotPath(folder_, slot_); }

    std::filesystem::path folder_;
    s32 slot_ = 1;
};

} // namespace corvath
