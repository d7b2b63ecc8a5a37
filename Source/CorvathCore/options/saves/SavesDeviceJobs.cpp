// The saves manager's side of a device's own file service: starting its jobs and laying how they go over their rows.
#include "base/Strings.h"
#include "options/saves/DeviceJobTexts.h"
#include "options/saves/SavesPage.h"
#include "options/saves/SavesTexts.h"

namespace corvath {
namespace {

constexpr s32 kImportRow = 0;
constexpr size_t kNameLimit = 30;

/// The list row that shows a job of this kind; none for the Mods page's jobs.
std::optional<s32> rowOfJob(DeviceJobKind kind)
{
    using enum DeviceJobKind;
    // The numbers follow the order in which SavesPage::buildListRows adds its rows: import 0,
    // export 1, the header 2, then the device rows from 3 to 7. A row moved there must be moved
    // here too, or a job's progress lands on another row.
    switch (kind) {
    case AddDiscImages: return 3;
    case BackUpSaves: return 5;
    case RestoreSaves: return 6;
    case SaveTheLog: return 7;
    case PickFileToImport: return 0;
    case HandOutCardImage: return 1;
    case AddDiscFolder: return 4;
    case AddZipFile:
    case AddFolder: break;
    }
    return std::nullopt;
}

std::optional<HelpLines> finishedLines(const DeviceFileStatus& status, const std::string& name)
{
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned number.
    const std::string files = fileCountText(static_cast<u64>(std::max(status.totalCount, 0)));
    using enum DeviceJobKind;
    switch (status.jobKind) {
    case AddDiscImages:
    case AddDiscFolder: return helpLines("Copied {} into", "Corvath's folder.", "", {files});
    case BackUpSaves: return helpLines("Backed up {}.", "", "", {files});
    case RestoreSaves: return helpLines("Restored {}.", "", "", {files});
    case SaveTheLog: return helpLines("Saved a copy of the log.", "", "");
    case HandOutCardImage: return helpLines("Saved {}.", "", "", {name});
    // A picked file needs no closing text: pollDevice hands it on to importFile, which shows the
    // saves or a message.
    case PickFileToImport:
    case AddZipFile:
    case AddFolder: break;
    }
    return std::nullopt;
}

std::optional<HelpLines> statusLines(const DeviceFileStatus& status)
{
    const std::string name = deviceJobName(status, kNameLimit);
    switch (status.state) {
    case DeviceJobState::WaitingForPicker: return helpLines("Waiting for the file picker.", "", "");
    case DeviceJobState::Working:
        // While the total is still 0 the folder is being searched, so doneCount is shown as the
        // files found so far, not as files copied.
        if (status.jobKind == DeviceJobKind::AddDiscFolder && status.totalCount == 0)
            return helpLines("Scanning folder:", name, "{} disc files found.", {concat(status.doneCount)});
        // Both counts are raised to at least 1, so a job that has just begun with 0 of 0 reads
        // "Copying file 1 of 1".
        return helpLines("Copying file {} of {}:", name, "{}% done.",
                         {concat(std::max(status.doneCount, 1)), concat(std::max(status.totalCount, 1)),
                          concat(copyPercent(status))});
    case DeviceJobState::Finished: return finishedLines(status, name);
    case DeviceJobState::Failed: return deviceErrorLines(status.error, name);
    case DeviceJobState::None:
    case DeviceJobState::EndedWithNothingToShow: break;
    }
    return std::nullopt;
}

bool isRunning(DeviceJobState state)
{
    return state == DeviceJobState::WaitingForPicker || state == DeviceJobState::Working;
}

} // namespace

bool SavesPage::startDeviceJob(DeviceJobKind kind, std::string_view text)
{
    // The job is noted as pending only once the service has accepted it; a refusal leaves the
    // earlier job and message as they were.
    if (!deviceFiles_ || !deviceFiles_->start(kind, text))
        return false;
    pendingJob_ = {kind, true};
    // buildRows lays the page's message over the help last, so an old one would hide the progress
    // of this job.
    messageRow_ = -1;
    return true;
}

bool SavesPage::pollDevice()
{
    if (!deviceFiles_)
        return false;
    const DeviceFileStatus status = deviceFiles_->status();
    // The generation marks a change of status, so each change is acted on once however often this
    // is polled.
    if (status.generation == lastGeneration_)
        return false;
    lastGeneration_ = status.generation;
    if (isRunning(status.state)) {
        // A running job is noted even if this page did not start it, so that its outcome is shown
        // as well.
        pendingJob_ = {status.jobKind, true};
    } else if (status.state == DeviceJobState::Finished && pendingJob_.waiting &&
               pendingJob_.kind == DeviceJobKind::PickFileToImport &&
               status.jobKind == DeviceJobKind::PickFileToImport) {
        pendingJob_.waiting = false;
        // A file picked after the user has left the list is dropped, so an import never replaces
        // another mode.
        if (mode_ == SavesPageMode::List)
            importFile(status.pickedPath, kImportRow);
    }
    return true;
}

// Needs a device service: buildListRows returns before this call when there is none.
void SavesPage::showDeviceStatus(std::vector<OptionRow>& rows) const
{
    const DeviceFileStatus status = deviceFiles_->status();
    const std::optional<s32> row = rowOfJob(status.jobKind);
    if (!row || static_cast<size_t>(*row) >= rows.size())
        return;
    // An ended job is shown only while it is the pending one, so an outcome this page was not
    // waiting for stays hidden. Apart from a finished file pick, the flag stays set, and the
    // result remains on its row until another job takes over.
    if (!isRunning(status.state) && !(pendingJob_.waiting && pendingJob_.kind == status.jobKind))
        return;
    if (std::optional<HelpLines> lines = statusLines(status))
        rows[static_cast<size_t>(*row)].help = *std::move(lines);
}

} // namespace corvath
