/*
 * Runs the saves page as three modes: the main list, the folder browser and the import preview.
 * buildRows() makes the rows of the current mode afresh from the page's state, while adjust(),
 * confirm() and back() change that state by row number, so the row order in the builders and the
 * row constants must agree. Messages and device progress are laid over the help of rows already
 * built. Overwriting slots and restoring a backup each take a second Confirm, remembered in a flag
 * that back() and clearMessage() drop.
 */
#include "options/saves/SavesPage.h"

#include "base/Strings.h"
#include "options/saves/SavesTexts.h"
#include "saves/folder/SaveFolder.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace corvath {
namespace {

constexpr s32 kImportRow = 0;
constexpr s32 kExportRow = 1;
constexpr s32 kIntoRow = 0;
constexpr s32 kCopyRow = 1;
constexpr size_t kTitleLimit = 22;
constexpr size_t kEntryNameLimit = 25;
/// With six or more overwritten slots only the first four are named.
constexpr size_t kNamedSlotsLimit = 6;
// Less than the limit by two, so the "+" count is at least 2.
constexpr size_t kNamedSlotsShort = 4;

struct DeviceRow {
    std::string_view label;
    std::array<std::string_view, 3> help;
};

/// The rows after "This device".
constexpr DeviceRow kDeviceRows[] = {
    {"Add disc images", {"Copies disc images into", "Corvath's folder.", ""}},
    {"Add disc folder",
     {"Copies new disc images from a", "folder. Download itself can't", "be picked: use a subfolder."}},
    {"Back up saves", {"Saves all your saves to a", "zip file.", ""}},
    {"Restore saves", {"Restores your saves from a", "backup zip file.", ""}},
    {"Save the log", {"Saves a copy of the log for a", "bug report.", ""}},
};
// The header is row 2 and kDeviceRows begins at row 3, so its fourth entry, "Restore saves", is
// row 6. Reordering the table means changing this, kRowJobs in confirmList and rowOfJob as well.
constexpr s32 kRestoreRow = 6;

u32 nextCard(u32 card, s32 direction)
{
    // Adding the card count before the remainder lets a step back from card 0 wrap to the last
    // card: 0 - 1 + count is count - 1, not a negative number.
    return static_cast<u32>((static_cast<s32>(card) + direction + kSaveCardCount) % kSaveCardCount);
}

/// Only a slot without a file is free: one that cannot be read is taken, so the page warns rather than overwrites
/// it unasked. The rows ask on every move of the cursor, so the file is looked at, not read.
bool isSlotTaken(const SaveFolder& saveFolder, u32 slot)
{
    const Result<std::filesystem::path> path = saveFolder.slotPath(slot);
    if (path.failed())
        return true;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(*path, error);
    // The error code needs no check: a missing file gives not_found, while any other failure gives
    // a different type and so counts as taken.
    return status.type() != std::filesystem::file_type::not_found;
}

OptionRow rowOf(std::string label, std::string value, HelpLines help)
{
    return {.label = std::move(label), .value = std::move(value), .help = std::move(help)};
}

} // namespace

std::string SavesPage::title() const
{
    switch (mode_) {
    case SavesPageMode::List: return "Saves";
    case SavesPageMode::Folder: return shortenText(listing_.title(), kTitleLimit);
    case SavesPageMode::Import: return "Import";
    }
    return {};
}

std::vector<OptionRow> SavesPage::buildRows() const
{
    std::vector<OptionRow> rows;
    switch (mode_) {
    case SavesPageMode::List: buildListRows(rows); break;
    case SavesPageMode::Folder: buildFolderRows(rows); break;
    case SavesPageMode::Import: buildImportRows(rows); break;
    }
    // Applied last, so a message wins over both the ordinary help and a device job's status. The
    // range check covers -1, which means no message, and a row the present mode does not have.
    if (messageRow_ >= 0 && messageRow_ < static_cast<s32>(rows.size()))
        rows[static_cast<size_t>(messageRow_)].help = message_;
    return rows;
}

void SavesPage::buildListRows(std::vector<OptionRow>& rows) const
{
    rows.push_back(
        rowOf("Import saves", {},
              helpLines("Copies saves from a memory", "card image or save file into", "one of your cards.")));
    rows.push_back(rowOf(
        "Export card", cardLabel(exportCard_),
        deviceFiles_ ? helpLines("Saves a card as a memory card", "image for emulators.", "")
                     : helpLines("Saves a card as a memory card", "image for emulators, in the", "Cards folder.")));
    if (!deviceFiles_)
        return;
    rows.push_back(makeHeaderRow("This device"));
    for (const DeviceRow& row : kDeviceRows)
        rows.push_back(rowOf(std::string(row.label), {}, helpLines(row.help[0], row.help[1], row.help[2])));
    // The question goes in before showDeviceStatus, so the status of a restore job, when there is
    // one to show, replaces it.
    if (restoreConfirmation_)
        rows[kRestoreRow].help = helpLines("This replaces your saves.", "Press Confirm again to pick", "the backup.");
    showDeviceStatus(rows);
}

void SavesPage::buildFolderRows(std::vector<OptionRow>& rows) const
{
    // One row for each entry, in the same order, because confirmFolder uses the row number as the
    // index into the listing.
    for (const FolderEntry& entry : listing_.entries()) {
        switch (entry.kind) {
        case FolderEntry::Kind::Up: rows.push_back(rowOf("..", {}, helpLines("Up one folder.", "", ""))); break;
        case FolderEntry::Kind::Folder:
            rows.push_back(rowOf(shortenText(entry.name, kEntryNameLimit), "Folder", splitHelpLines(entry.path)));
            break;
        case FolderEntry::Kind::File:
            rows.push_back(rowOf(shortenText(entry.name, kEntryNameLimit), {}, splitHelpLines(entry.path)));
            break;
        }
    }
    if (rows.empty())
        rows.push_back(rowOf("No folders", {}, {}));
}

void SavesPage::buildImportRows(std::vector<OptionRow>& rows) const
{
    const std::string card = cardLabel(targetCard_);
    rows.push_back(rowOf("Into", card, helpLines("The card to copy the saves", "to. Each keeps its slot", "number.")));

    // Looked up once and used for both the count and the slot names, so the two agree and the
    // files are not examined twice.
    const std::vector<bool> takenSlots = this->takenSlots(targetCard_);
    const auto taken = static_cast<size_t>(std::ranges::count(takenSlots, true));
    OptionRow copy = rowOf(concat("Copy ", saveCountText(importedSaves_.size())),
                           taken > 0 ? concat("Overwrites ", taken) : std::string(), {});
    const std::string overwritten = overwrittenSlotsText(takenSlots);
    // Three stages: nothing in the way, a warning that names the slots, and the last question
    // after the first Confirm. They mirror the test in confirmImport.
    if (taken == 0)
        copy.help = helpLines("Press Confirm to copy.", "", "");
    else if (!overwriteConfirmation_)
        copy.help = helpLines("This overwrites in {}:", overwritten, "Press Confirm twice to copy.", {card});
    else
        copy.help = helpLines("Confirm again to overwrite", overwritten, "in {}. Cancel keeps them.", {card});
    rows.push_back(std::move(copy));

    for (const SaveData& save : importedSaves_) {
        const std::string label = slotLabel(slotNumberOfSave(save));
        const std::string time = playTimeText(playFramesOfSave(save));
        rows.push_back(rowOf(label, time, helpLines("Slot {}, play time", "{}.", "", {label, time})));
    }
}

std::string SavesPage::overwrittenSlotsText() const
{
    return overwrittenSlotsText(takenSlots(targetCard_));
}

// `taken` must hold one flag for each imported save in the same order, as takenSlots returns it.
// Five taken slots are all named; six give four names and " +2".
std::string SavesPage::overwrittenSlotsText(const std::vector<bool>& taken) const
{
    std::vector<std::string> labels;
    for (size_t i = 0; i < importedSaves_.size(); ++i)
        if (taken[i])
            labels.push_back(slotLabel(slotNumberOfSave(importedSaves_[i])));
    const size_t shown = labels.size() < kNamedSlotsLimit ? labels.size() : kNamedSlotsShort;
    std::string text;
    for (size_t i = 0; i < shown; ++i)
        text += concat(i == 0 ? "" : " ", labels[i]);
    if (labels.size() >= kNamedSlotsLimit)
        text += concat(" +", labels.size() - kNamedSlotsShort);
    return text;
}

std::vector<bool> SavesPage::takenSlots(u32 card) const
{
    std::vector<bool> taken;
    // Slots are numbered through all cards: with 15 slots a card, slot 2 of card index 1 is 17.
    // importFile has already refused slot numbers beyond a card, which would reach into the next
    // one.
    for (const SaveData& save : importedSaves_)
        taken.push_back(isSlotTaken(saveFolder_, card * kSlotsPerCard + slotNumberOfSave(save)));
    return taken;
}

// Looks at the file system once for each imported save, so the answer is current at every call.
size_t SavesPage::takenCount(u32 card) const
{
    return static_cast<size_t>(std::ranges::count(takenSlots(card), true));
}

bool SavesPage::adjust(s32 row, s32 direction)
{
    if (mode_ == SavesPageMode::List && row == kExportRow)
        exportCard_ = nextCard(exportCard_, direction);
    else if (mode_ == SavesPageMode::Import && row == kIntoRow)
        targetCard_ = nextCard(targetCard_, direction);
    else
        return false;
    // A confirmation given for one card must not carry over to another, whose taken slots the user
    // has not been shown.
    overwriteConfirmation_ = false;
    messageRow_ = -1;
    return true;
}

bool SavesPage::confirm(s32 row)
{
    switch (mode_) {
    case SavesPageMode::List: return confirmList(row);
    case SavesPageMode::Folder: return confirmFolder(row);
    case SavesPageMode::Import: return confirmImport(row);
    }
    return false;
}

bool SavesPage::confirmList(s32 row)
{
    static constexpr DeviceJobKind kRowJobs[] = {DeviceJobKind::AddDiscImages, DeviceJobKind::AddDiscFolder,
                                                 DeviceJobKind::BackUpSaves, DeviceJobKind::RestoreSaves,
                                                 DeviceJobKind::SaveTheLog};
    // With a device service its own picker chooses the file and pollDevice imports it later;
    // without one the page opens its folder browser.
    if (row == kImportRow) {
        if (!deviceFiles_) {
            openImportFolder();
            return true;
        }
        return startDeviceJob(DeviceJobKind::PickFileToImport);
    }
    if (row == kExportRow)
        return exportCard();
    if (row == kRestoreRow) {
        // The first Confirm only sets the flag. The second clears it before starting the job, so
        // if the service refuses, the user is asked afresh. Without a device the row does not
        // exist, and the result is false.
        if (!deviceFiles_ || restoreConfirmation_) {
            const bool asked = std::exchange(restoreConfirmation_, false);
            return deviceFiles_ && asked && startDeviceJob(DeviceJobKind::RestoreSaves);
        }
        restoreConfirmation_ = true;
        return true;
    }
    // Row 3 takes the first job and row 7 the fifth. Row 6 never gets here, since the restore
    // branch above always returns.
    if (row >= 3 && row <= 7)
        return startDeviceJob(kRowJobs[row - 3]);
    return false;
}

bool SavesPage::confirmFolder(s32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= listing_.entries().size())
        return false;
    const std::optional<std::string> file = listing_.activate(static_cast<size_t>(row));
    if (!file) {
        // Moving to another folder keeps the mode, so the counter is raised here to mark that the
        // rows have changed.
        ++changeCounter_;
        return true;
    }
    if (importFile(*file, row))
        saveFolder_.setImportFolder(listing_.folder());
    return true;
}

bool SavesPage::confirmImport(s32 row)
{
    if (row != kCopyRow)
        return false;
    // The slots are looked up again at this moment, so a file that appeared since the preview
    // still brings up the question. copyIntoCard clears the flag, so after a copy the next Confirm
    // asks again, the slots now being taken.
    if (takenCount(targetCard_) > 0 && !overwriteConfirmation_)
        overwriteConfirmation_ = true;
    else
        copyIntoCard();
    return true;
}

bool SavesPage::back()
{
    messageRow_ = -1;
    overwriteConfirmation_ = false;
    restoreConfirmation_ = false;
    switch (mode_) {
    // Nothing lies above the list, so false tells the caller that the page did not use the press;
    // pending questions are dropped all the same.
    case SavesPageMode::List: return false;
    case SavesPageMode::Folder: changeMode(SavesPageMode::List); break;
    // An import from the folder browser returns to the folder it came from; one from the device's
    // picker returns to the list.
    case SavesPageMode::Import: changeMode(listing_.isOpen ? SavesPageMode::Folder : SavesPageMode::List); break;
    }
    return true;
}

void SavesPage::clearMessage()
{
    // Drops the message and both pending questions but stays in the same mode, unlike back().
    messageRow_ = -1;
    overwriteConfirmation_ = false;
    restoreConfirmation_ = false;
}

void SavesPage::showMessage(s32 row, HelpLines lines)
{
    // Only one message exists at a time. buildRows shows it in place of this row's help until
    // messageRow_ is set back to -1.
    messageRow_ = row;
    message_ = std::move(lines);
}

void SavesPage::changeMode(SavesPageMode mode)
{
    mode_ = mode;
    // Counts every call, even one that sets the mode already in force, as when a new import
    // replaces the preview.
    ++changeCounter_;
}

} // namespace corvath
