// The "This device" rows of the Mods page, shown only with a device's own file service: adding a mod or a texture
// pack from a zip file or a folder, and one row for each mod or pack the device keeps, removed with two Confirms.
// How a job goes is laid over its add row; what a removal did is a message over the help of its row.
#pragma once

#include "menu/base/DeviceFiles.h"
#include "options/rows/OptionRow.h"

#include <optional>
#include <utility>
#include <vector>

namespace corvath {

class DeviceContentPage {
public:
    /// Lists the content the device keeps and takes the service's present status as seen, its outcome as taken.
    explicit DeviceContentPage(DeviceFiles& deviceFiles);

    /// The header, the two add rows, then a row for each item.
    std::vector<OptionRow> buildRows() const;
    /// `row` counts from the header; true when handled.
    bool confirm(s32 row);
    /// Once a frame; true when the service's status changed.
    bool poll();
    void clearSelection() { selectedRow_ = -1; }

    const std::vector<DeviceContentItem>& items() const { return items_; }
    /// What the last finished add job brought in, for the Mods page.
    const std::optional<DeviceJobResult>& lastResult() const { return lastResult_; }
    /// The Mods page takes each outcome once, to switch on what it brought in.
    std::optional<DeviceJobResult> takeLastResult() { return std::exchange(lastResult_, std::nullopt); }
    s32 selectedRow() const { return selectedRow_; }

private:
    struct PendingJob {
        DeviceJobKind kind = DeviceJobKind::AddDiscImages;
        bool waiting = false;
    };

    void showJobStatus(std::vector<OptionRow>& rows) const;
    bool startJob(DeviceJobKind kind);
    bool confirmItem(size_t item, s32 row);

    DeviceFiles& deviceFiles_;
    std::vector<DeviceContentItem> items_;
    PendingJob pendingJob_{};
    u64 lastGeneration_ = 0;
    bool resultTaken_ = true;
    std::optional<DeviceJobResult> lastResult_;
    s32 selectedRow_ = -1;
    s32 messageRow_ = -1;
    HelpLines message_{};
};

/// "1 KB", "15 MB", "1.5 GB", in units of a thousand.
std::string contentSizeText(u64 bytes);

} // namespace corvath
