// The log's copy on disk, and the keeping of earlier runs' logs.
#pragma once

#include "Platform/System/Log.h"

#include <fstream>
#include <optional>
#include <string>

namespace platform {

/// Writes the log to a file for as long as it lives. A log that an earlier run left at "Name.log" becomes
/// "Name-2031-04-05-18.30.00.log", after its last write, and is deleted by the first start `kDaysKept` days later.
/// A file that cannot be opened costs a warning.
class LogFile {
public:
    static constexpr int kDaysKept = 5;

    explicit LogFile(const std::string& path);

    /// Absolute.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream file_;
    std::optional<LogListener> listener_;
};

} // namespace platform
