/*
 * Maps slot numbers to files and reads, writes and removes them. slotPath is the one place that
 * checks a slot's range, and the slot methods go through it. Slot contents are verified in
 * readSlot alone; the raw calls pass bytes through as they are. The two small text files are
 * conveniences: when they are missing or unreadable, the answer is none, not an error.
 */
#include "saves/folder/SaveFolder.h"

#include "base/PlainFiles.h"
#include "saves/data/SaveData.h"

#include <cstdio>
#include <sstream>

namespace corvath {
namespace {

constexpr std::string_view kLastSavedFile = "LastSaved.txt";
constexpr std::string_view kImportFolderFile = "ImportFolder.txt";
constexpr std::string_view kCardImageFolder = "Cards";
/// More than the number and any blanks before it; what lies past it is never read.
constexpr size_t kLastSavedLimit = 4096;

} // namespace

Result<std::filesystem::path> SaveFolder::slotPath(u32 slot) const
{
    if (slot >= kSaveSlotCount)
        return failure("there is no save slot ", slot);
    char name[16];
    std::snprintf(name, sizeof name, "No%02u.sav", slot % kSlotsPerCard + 1);
    // Both numbers count from 1 in the names: slot 17 is Card2/No03.sav, as 17 / 15 is 1 and 17 %
    // 15 is 2.
    return folder_ / concat("Card", slot / kSlotsPerCard + 1) / name;
}

// The bytes come back without a size or checksum check, so a damaged save can still be read here.
Result<std::optional<Bytes>> SaveFolder::readSlotFile(u32 slot) const
{
    CORVATH_TRY(path, slotPath(slot));
    return readFileIfPresent(path);
}

Result<std::optional<SaveData>> SaveFolder::readSlot(u32 slot) const
{
    CORVATH_TRY(path, slotPath(slot));
    CORVATH_TRY(bytes, readFileIfPresent(path));
    if (!bytes)
        return std::optional<SaveData>();
    CORVATH_TRY(save, std::move(checkSaveData(*bytes)).withContext(concat("the save ", path.string(), " is damaged")));
    return std::optional<SaveData>(save);
}

Outcome SaveFolder::writeSlotFile(u32 slot, ByteSpan bytes) const
{
    CORVATH_TRY(path, slotPath(slot));
    return writeFileAtomically(path, bytes);
}

Outcome SaveFolder::saveToSlot(u32 slot, const SaveData& save) const
{
    // The slot goes first: if it fails, the note still names the earlier slot. The note counts
    // from 1, so slot 17 is stored as 18.
    CORVATH_CHECK(writeSlotFile(slot, save.bytes));
    // The slot is safe; which one was last is only a convenience.
    (void)writeFileAtomically(folder_ / kLastSavedFile, asBytes(concat(slot + 1)));
    return {};
}

Outcome SaveFolder::removeSlot(u32 slot) const
{
    CORVATH_TRY(path, slotPath(slot));
    std::error_code error;
    // A missing file makes remove return false without setting `error`, so removing an empty slot
    // succeeds.
    std::filesystem::remove(path, error);
    if (error)
        return failure("the save ", path.string(), " cannot be removed: ", error.message());
    return {};
}

std::optional<u32> SaveFolder::lastSavedSlot() const
{
    // Read as a regular file only: a named pipe of that name would keep the Menu waiting for a writer.
    const Result<Bytes> bytes = readRegularFile(folder_ / kLastSavedFile, kLastSavedLimit);
    if (bytes.failed())
        return std::nullopt;
    std::istringstream file{std::string(asText(*bytes))};
    int number = 0;
    // Reading into a signed int lets the range test turn away "-3"; a number too large for an int
    // fails the extraction itself.
    if (!(file >> number) || number < 1 || number > static_cast<int>(kSaveSlotCount))
        return std::nullopt;
    const u32 slot = static_cast<u32>(number - 1);
    std::error_code error;
    // The range test above guarantees that slotPath has a value to dereference. Only a missing
    // file gives none; a status that fails for another reason still gives the slot.
    if (std::filesystem::status(*slotPath(slot), error).type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    return slot;
}

Result<std::filesystem::path> SaveFolder::writeCardImage(u32 card, ByteSpan bytes) const
{
    if (card >= kSaveCardCount)
        return failure("there is no save store ", card);
    std::filesystem::path path = folder_ / kCardImageFolder / concat("Card ", card + 1, ".mcr");
    CORVATH_CHECK(writeFileAtomically(path, bytes));
    return path;
}

std::optional<std::string> SaveFolder::importFolder() const
{
    const Result<std::optional<Bytes>> bytes = readFileIfPresent(folder_ / kImportFolderFile);
    // The tests run from the outside in, each making the next dereference valid. An empty file
    // counts as none, so storing empty text clears the folder.
    if (bytes.failed() || !*bytes || (*bytes)->empty())
        return std::nullopt;
    return std::string(asText(**bytes));
}

void SaveFolder::setImportFolder(std::string_view text) const
{
    (void)writeFileAtomically(folder_ / kImportFolderFile, asBytes(text));
}

} // namespace corvath
