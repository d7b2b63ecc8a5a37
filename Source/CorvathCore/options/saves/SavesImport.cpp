// The saves manager's moves of saves: a picked file's saves in, their copy into a card, a card out as an image.
#include "base/PlainFiles.h"
#include "base/Strings.h"
#include "options/saves/SavesPage.h"
#include "options/saves/SavesTexts.h"
#include "saves/card/CardTransfer.h"
#include "saves/folder/SaveFolder.h"

#include <cstdlib>
#include <filesystem>

#include <utility>

namespace corvath {
namespace {

constexpr s32 kCopyRow = 1;
constexpr s32 kExportRow = 1;

enum class FileRead : u8 { Read, CannotRead, TooLarge };

/// The whole file, unless it is larger than a memory-card image can be; the reading stops past the limit in case
/// the file grows meanwhile. A pipe or a device is no file to import, and is not waited for.
FileRead readImportFile(const std::filesystem::path& path, Bytes& bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > SavesPage::kLargestImportFile)
        return FileRead::TooLarge;
    Result<Bytes> read = readRegularFile(path, SavesPage::kLargestImportFile);
    if (read.failed())
        return FileRead::CannotRead;
    bytes = *std::move(read);
    return bytes.size() > SavesPage::kLargestImportFile ? FileRead::TooLarge : FileRead::Read;
}

/// A save whose slot byte names no slot of a card, or two saves of one slot, would be written over another card's
/// save or over each other: such a file is refused whole.
std::optional<HelpLines> refusedSlots(const std::vector<SaveData>& saves)
{
    std::array<bool, kSlotsPerCard> seen{};
    for (const SaveData& save : saves) {
        const u8 slot = slotNumberOfSave(save);
        if (slot >= kSlotsPerCard)
            return helpLines("A save is in slot {}, but", "a card has 15 slots.", "Nothing was imported.",
                             {slotLabel(slot)});
        if (std::exchange(seen[slot], true))
            return helpLines("Two saves are both in slot", "{}: one would overwrite", "the other. Nothing imported.",
                             {slotLabel(slot)});
    }
    return std::nullopt;
}

std::string startFolder(const SaveFolder& saveFolder)
{
    if (std::optional<std::string> remembered = saveFolder.importFolder())
        return *std::move(remembered);
    if (const char* home = std::getenv("HOME"))
        return home;
    std::error_code error;
    return std::filesystem::current_path(error).native();
}

} // namespace

void SavesPage::openImportFolder()
{
    listing_.close();
    listing_.open(startFolder(saveFolder_));
    listing_.isOpen = true;
    changeMode(SavesPageMode::Folder);
    messageRow_ = -1;
}

bool SavesPage::importFile(std::string_view path, s32 messageRow)
{
    Bytes bytes;
    switch (readImportFile(std::filesystem::path(path), bytes)) {
    case FileRead::Read: break;
    case FileRead::CannotRead: showMessage(messageRow, helpLines("Couldn't read the file.", "", "")); return false;
    case FileRead::TooLarge:
        showMessage(messageRow, helpLines("Too big for a memory card", "image or save (over 1 MB).", ""));
        return false;
    }
    Result<std::vector<SaveData>> saves = savesFromCardImage(bytes);
    if (saves.failed()) {
        showMessage(messageRow, helpLines("Not a memory card image", "or save file.", ""));
        return false;
    }
    if (saves->empty()) {
        showMessage(messageRow, helpLines("No Tessarine saves found.", "", ""));
        return false;
    }
    if (std::optional<HelpLines> refusal = refusedSlots(*saves)) {
        showMessage(messageRow, *std::move(refusal));
        return false;
    }

    importedSaves_ = *std::move(saves);
    // The first card on which every save's slot is free; card 1 when there is none.
    targetCard_ = 0;
    for (u32 card = 0; card < kSaveCardCount; ++card) {
        if (takenCount(card) == 0) {
            targetCard_ = card;
            break;
        }
    }
    overwriteConfirmation_ = false;
    messageRow_ = -1;
    changeMode(SavesPageMode::Import);
    return true;
}

void SavesPage::copyIntoCard()
{
    overwriteConfirmation_ = false;
    for (const SaveData& save : importedSaves_) {
        if (saveFolder_.writeSlotFile(targetCard_ * kSlotsPerCard + slotNumberOfSave(save), save.bytes).failed()) {
            showMessage(kCopyRow, helpLines("A save couldn't be copied.", "", ""));
            return;
        }
    }
    showMessage(kCopyRow,
                helpLines("Copied {} into", "{}.", "", {saveCountText(importedSaves_.size()), cardLabel(targetCard_)}));
}

bool SavesPage::exportCard()
{
    const Result<Bytes> image = cardImageFromFolder(saveFolder_, exportCard_, saveTitles_);
    if (image.failed()) {
        showMessage(kExportRow, helpLines("A save on the card is", "damaged. Nothing was written.", ""));
        return true;
    }
    const Result<std::filesystem::path> written = saveFolder_.writeCardImage(exportCard_, *image);
    if (written.failed()) {
        showMessage(kExportRow, helpLines("Couldn't write the card", "image.", ""));
        return true;
    }
    if (deviceFiles_)
        return startDeviceJob(DeviceJobKind::HandOutCardImage, written->native());
    showMessage(kExportRow, helpLines("Saved as {}.mcr in", "the Cards folder.", "", {cardLabel(exportCard_)}));
    return true;
}

} // namespace corvath
