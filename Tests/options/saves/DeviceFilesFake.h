// A device's own file service whose status the test sets, and which keeps what the pages asked of it.
#pragma once

#include "menu/base/DeviceFiles.h"

#include <algorithm>
#include <utility>

namespace corvath::test {

class FakeDeviceFiles final : public DeviceFiles {
public:
    DeviceFileStatus status() const override { return current; }
    bool start(DeviceJobKind kind, std::string_view text) override
    {
        started.emplace_back(kind, std::string(text));
        return accepts;
    }
    std::vector<DeviceContentItem> installedContent() const override { return content; }
    DeviceRemoval remove(const DeviceContentItem& item) override
    {
        removed.push_back(item.name);
        if (removal == DeviceRemoval::Removed)
            std::erase(content, item);
        return removal;
    }

    /// A new status, with a generation of its own.
    void set(DeviceFileStatus status)
    {
        status.generation = ++generation_;
        current = std::move(status);
    }

    DeviceFileStatus current{};
    bool accepts = true;
    std::vector<std::pair<DeviceJobKind, std::string>> started;
    std::vector<DeviceContentItem> content;
    DeviceRemoval removal = DeviceRemoval::Removed;
    std::vector<std::string> removed;

private:
    u64 generation_ = 0;
};

} // namespace corvath::test
