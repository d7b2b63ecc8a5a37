/*
 * Lists the content installed on the device below two rows that add a zip file or a folder, and
 * removes items from it. Confirm starts an add job or removes an item, which takes two presses
 * with selectedRow_ holding the row in between. poll watches the generation of the job status and,
 * when it moves, takes over a finished result and reloads the items. buildRows draws from that
 * state, then lays the job's progress and the last message over the help of their rows.
 */
#include "options/saves/DeviceContentPage.h"

#include "base/Strings.h"
#include "options/rows/DisplayText.h"
#include "options/saves/DeviceJobTexts.h"
#include "options/saves/SavesTexts.h"

#include <utility>

namespace corvath {
namespace {

// Row 0 is the "This device" header, so item i sits at row 3 + i. buildRows must push its fixed
// rows in this order.
constexpr s32 kZipRow = 1;
constexpr s32 kFolderRow = 2;
constexpr s32 kFirstItemRow = 3;
constexpr size_t kItemNameLimit = 22;
// The name limits follow from the 30 characters of a help line: a name alone may take 30, one with
// a full stop after it 29, and "Removed {}." leaves 30 - 9 = 21.
constexpr size_t kHelpNameLimit = 30;
constexpr size_t kRemovedNameLimit = 21;
constexpr size_t kResultNameLimit = 29;
constexpr size_t kQuillmarkNameLimit = 8;

constexpr std::string_view kKindLabels[] = {"Quillmark Build", "Mod", "Texture pack", "Music pack", "Asset files"};

std::string_view kindLabel(u8 kind)
{
    return kind < std::size(kKindLabels) ? kKindLabels[kind] : std::string_view();
}

bool isRunning(DeviceJobState state)
{
    return state == DeviceJobState::WaitingForPicker || state == DeviceJobState::Working;
}

bool isAddJob(DeviceJobKind kind)
{
    return kind == DeviceJobKind::AddZipFile || kind == DeviceJobKind::AddFolder;
}

OptionRow itemRow(const DeviceContentItem& item, bool selected)
{
    const std::string name = displayTextFitted(item.name, kHelpNameLimit);
    OptionRow row{.label = displayTextFitted(item.name, kItemNameLimit), .value = contentSizeText(item.sizeBytes)};
    // The order of the tests matters: an item waiting for its removal says so before anything
    // else, and the question before a removal hides the note about a replacement.
    if (item.pendingRemoval) {
        row.value = "Pending";
        row.help = helpLines("{}", "Will be removed when you", "restart Corvath.", {name});
    } else if (selected) {
        row.help = helpLines("{}", "Press Confirm again to", "remove it from this device.", {name});
    } else if (item.replaced) {
        row.help = helpLines("{}", "The new version replaces it", "when you restart Corvath.", {name});
    } else {
        // The arguments run on across the lines: the name fills the first, the kind and size the
        // second, as in "Mod, 12 MB.". The value still holds the size here, because only the
        // pending case overwrites it.
        row.help = helpLines("{}", "{}, {}.", "Press Confirm to remove it.", {name, kindLabel(item.kind), row.value});
    }
    return row;
}

std::optional<HelpLines> addedLines(const DeviceJobResult& result)
{
    const std::string name = displayTextFitted(result.name, kResultNameLimit);
    switch (result.kind) {
    case 0: {
        // The space is part of the argument, so a build without a name reads "Added Quillmark."
        // with no gap before the full stop.
        const std::string shown =
            result.name.empty() ? std::string() : concat(' ', displayTextFitted(result.name, kQuillmarkNameLimit));
        if (result.replacesCurrent)
            return helpLines("Added Quillmark{}.", "It replaces the current one", "when you restart Corvath.", {shown});
        return helpLines("Added Quillmark{}.", "Restart Corvath to use it.", "", {shown});
    }
    case 1: return helpLines("Added texture pack", "{}.", "", {name});
    case 2: return helpLines("Added music pack", "{}.", "", {name});
    case 3:
        return helpLines("Added {} from", "{}.", "Restart Corvath to use them.", {fileCountText(result.count), name});
    default: return std::nullopt;
    }
}

std::optional<HelpLines> failedLines(const DeviceFileStatus& status, const std::string& name)
{
    switch (status.error) {
    case DeviceJobError::NoStorageSpace:
    case DeviceJobError::CannotReadFile:
    case DeviceJobError::CannotWriteFile:
    case DeviceJobError::NoFilePicker: return deviceErrorLines(status.error, name);
    case DeviceJobError::NoUsableContent: return helpLines("No mod or texture pack found", "that Corvath can use.", "");
    case DeviceJobError::NotAZipFile:
        return helpLines("That's not a zip file. Unpack", ".7z and .rar files first, then", "use Add folder.");
    // With no lines to show, the row keeps its usual help.
    default: return std::nullopt;
    }
}

std::optional<HelpLines> statusLines(const DeviceFileStatus& status)
{
    const std::string name = deviceJobName(status, kHelpNameLimit);
    const std::string percent = concat(copyPercent(status));
    switch (status.state) {
    case DeviceJobState::WaitingForPicker: return helpLines("Waiting for the file picker.", "", "");
    case DeviceJobState::Working:
        if (status.jobKind == DeviceJobKind::AddZipFile)
            return helpLines("Extracting:", "{}", "{}% done.", {name, percent});
        // For a folder, a total of 0 means that the files are still being counted, so the scanning
        // text below is used until a total is known.
        if (status.totalCount != 0)
            return helpLines(
                "Copying file {} of {}:", "{}", "{}% done.",
                {concat(std::max(status.doneCount, 1)), concat(std::max(status.totalCount, 1)), name, percent});
        return helpLines("Scanning folder:", "{}", "{} files found.", {name, concat(status.doneCount)});
    case DeviceJobState::Finished: return status.result ? addedLines(*status.result) : std::nullopt;
    case DeviceJobState::Failed: return failedLines(status, name);
    case DeviceJobState::None:
    case DeviceJobState::EndedWithNothingToShow: break;
    }
    return std::nullopt;
}

} // namespace

// Remembers the generation as it is now, so poll reports only changes that come after the page was
// made.
DeviceContentPage::DeviceContentPage(DeviceFiles& deviceFiles)
    : deviceFiles_(deviceFiles), items_(deviceFiles.installedContent()),
      lastGeneration_(deviceFiles.status().generation)
{
}

std::vector<OptionRow> DeviceContentPage::buildRows() const
{
    std::vector<OptionRow> rows;
    rows.push_back(makeHeaderRow("This device"));
    rows.push_back({.label = "Add zip file", .help = helpLines("Adds a mod or texture pack", "from a zip file.", "")});
    rows.push_back(
        {.label = "Add folder",
         .help = helpLines("Adds a mod or texture pack", "from a folder. Unpack .7z and", ".rar files first.")});
    for (size_t i = 0; i < items_.size(); ++i)
        rows.push_back(itemRow(items_[i], selectedRow_ == kFirstItemRow + static_cast<s32>(i)));
    showJobStatus(rows);
    // Laid on last, so a message wins over job progress on the same row. The range is tested
    // because a reload may have shortened the list since the message was set.
    if (messageRow_ >= 0 && messageRow_ < static_cast<s32>(rows.size()))
        rows[static_cast<size_t>(messageRow_)].help = message_;
    return rows;
}

void DeviceContentPage::showJobStatus(std::vector<OptionRow>& rows) const
{
    const DeviceFileStatus status = deviceFiles_.status();
    if (!isAddJob(status.jobKind))
        return;
    // A job that has ended is shown only if this page has noted an add job of the same kind as
    // waiting.
    if (!isRunning(status.state) && !(pendingJob_.waiting && pendingJob_.kind == status.jobKind))
        return;
    const s32 row = status.jobKind == DeviceJobKind::AddZipFile ? kZipRow : kFolderRow;
    if (std::optional<HelpLines> lines = statusLines(status))
        rows[static_cast<size_t>(row)].help = *std::move(lines);
}

bool DeviceContentPage::confirm(s32 row)
{
    if (row == kZipRow)
        return startJob(DeviceJobKind::AddZipFile);
    if (row == kFolderRow)
        return startJob(DeviceJobKind::AddFolder);
    // Refuses the header and rows past the last item. The row is compared with the first item row
    // before the subtraction, as a negative result would turn into a huge index.
    if (row < kFirstItemRow || static_cast<size_t>(row - kFirstItemRow) >= items_.size())
        return false;
    return confirmItem(static_cast<size_t>(row - kFirstItemRow), row);
}

bool DeviceContentPage::startJob(DeviceJobKind kind)
{
    // The page's state is touched only once the job has started, so a refused start leaves the
    // selection and message alone.
    if (!deviceFiles_.start(kind, {}))
        return false;
    pendingJob_ = {kind, true};
    // Lets poll take the job's result even if the job ends before any poll has seen it running.
    resultTaken_ = false;
    selectedRow_ = -1;
    messageRow_ = -1;
    return true;
}

bool DeviceContentPage::confirmItem(size_t item, s32 row)
{
    // While a job runs the content may change under the list, so nothing is removed.
    if (items_[item].pendingRemoval || isRunning(deviceFiles_.status().state))
        return false;
    // The first press only marks the row and clears the old message. Confirm on another item moves
    // the mark there, so that one needs its own second press.
    if (selectedRow_ != row) {
        selectedRow_ = row;
        messageRow_ = -1;
        return true;
    }
    // Cleared before the removal is tried, so after a failure the player has to press twice again.
    selectedRow_ = -1;
    switch (deviceFiles_.remove(items_[item])) {
    case DeviceRemoval::Removed: {
        // The name is taken before the erase, which destroys the item or moves the next one into
        // its place.
        const std::string name = displayTextFitted(items_[item].name, kRemovedNameLimit);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(item));
        // After the erase the last row is size + 2. Removing the lower of two items, at row 4,
        // leaves one item and puts the message on row 3; removing the only item puts it on row 2,
        // "Add folder".
        messageRow_ = std::min(row, static_cast<s32>(items_.size()) + 2);
        message_ = helpLines("Removed {}.", "", "", {name});
        return true;
    }
    // The item stays in the list, where it now shows "Pending" and can't be confirmed again.
    case DeviceRemoval::RemovedAtNextStart: items_[item].pendingRemoval = 1; return true;
    case DeviceRemoval::Failed:
        messageRow_ = row;
        message_ = helpLines("Couldn't remove it.", "", "");
        return true;
    }
    return false;
}

bool DeviceContentPage::poll()
{
    const DeviceFileStatus status = deviceFiles_.status();
    if (status.generation == lastGeneration_)
        return false;
    lastGeneration_ = status.generation;
    if (isRunning(status.state)) {
        resultTaken_ = false;
        // Also notes an add job that this page did not start itself, so that its outcome is shown
        // as well.
        if (isAddJob(status.jobKind))
            pendingJob_ = {status.jobKind, true};
    } else if (!std::exchange(resultTaken_, true)) {
        // The exchange above lets only the first change after a job's end in here, so later
        // changes leave the stored result as it is. An ending other than a finished add job clears
        // it.
        const bool added = status.state == DeviceJobState::Finished && isAddJob(status.jobKind);
        lastResult_ = added ? status.result : std::nullopt;
    }
    std::vector<DeviceContentItem> items = deviceFiles_.installedContent();
    if (items != items_) {
        items_ = std::move(items);
        // The marked row may now hold a different item, and a second press there would remove the
        // wrong one.
        selectedRow_ = -1;
    }
    return true;
}

std::string contentSizeText(u64 bytes)
{
    // Sizes are decimal and rounded to the nearest unit: 1,500 bytes give "2 KB". Below 500 bytes
    // rounding would give 0, so 1 is shown instead, even for an empty item. The unit is chosen
    // before rounding, so 999,999 bytes read "1000 KB".
    if (bytes < 1'000'000)
        return formatText("%llu KB", static_cast<unsigned long long>(bytes < 500 ? 1 : (bytes + 500) / 1000));
    if (bytes < 1'000'000'000)
        return formatText("%llu MB", static_cast<unsigned long long>((bytes + 500'000) / 1'000'000));
    return formatText("%.1f GB", static_cast<double>(bytes) / 1e9);
}

} // namespace corvath
