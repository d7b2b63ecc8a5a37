// The log's messages, for a test to look at.
#pragma once

#include "Platform/System/Log.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace corvath::test {

class CapturedLog {
public:
    /// The messages of that level since it was last taken.
    std::vector<std::string> take(platform::LogLevel level)
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(messages_[level], {});
    }

private:
    std::mutex mutex_;
    std::map<platform::LogLevel, std::vector<std::string>> messages_;
    platform::LogListener listener_{[this](const platform::LogLine& line) {
        const std::lock_guard lock(mutex_);
        messages_[line.level].push_back(line.message);
    }};
};

} // namespace corvath::test
