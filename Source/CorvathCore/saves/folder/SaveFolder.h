// The player's memory-card saves as plain files: eight cards of fifteen slots, one file of save data each, beside
// the last slot saved to, the folder saves were last imported from and the exported card images. It keeps nothing
// but its path; every call goes to the file system.
#pragma once

#include "base/Result.h"

#include <filesystem>
#include <optional>

namespace corvath {

struct SaveData;

inline constexpr u32 kSaveSlotCount = 120;
inline constexpr u32 kSlotsPerCard = 15;
inline constexpr u32 kSaveCardCount = kSaveSlotCount / kSlotsPerCard;

class SaveFolder {
public:
    explicit SaveFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& path() const { return folder_; }

    /// Slot s is save s mod 15 of card s / 15: Card1/No01.sav to Card8/No15.sav.
    Result<std::filesystem::path> slotPath(u32 slot) const;
    /// None when the slot is empty.
    Result<std::optional<Bytes>> readSlotFile(u32 slot) const;
    Result<std::optional<SaveData>> readSlot(u32 slot) const;
    Outcome writeSlotFile(u32 slot, ByteSpan bytes) const;
    /// Writes the slot and remembers it as the last one saved to.
    Outcome saveToSlot(u32 slot, const SaveData& save) const;
    /// An empty slot is removed already.
    Outcome removeSlot(u32 slot) const;
    /// None unless the remembered slot still holds a file.
    std::optional<u32> lastSavedSlot() const;

    /// Writes the raw image of card `card` (from 0) and gives its path.
    Result<std::filesystem::path> writeCardImage(u32 card, ByteSpan bytes) const;

    /// The text exactly as stored; none when there is none.
    std::optional<std::string> importFolder() const;
    /// Best effort: a failure is not reported.
    void setImportFolder(std::string_view text) const;

private:
    std::filesystem::path folder_;
};

} // namespace corvath
