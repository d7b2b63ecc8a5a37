/*
 * Looks each text up among all those reported before, so a repeat is tolerated but not queued
 * again, even after takePending.
 */
#include "base/NoticeSet.h"

#include <algorithm>
#include <utility>

namespace corvath {

bool NoticeSet::report(std::string_view text)
{
    if (strict)
        return false;
    if (std::ranges::find(seen_, text) == seen_.end()) {
        seen_.emplace_back(text);
        pending_.emplace_back(text);
    }
    return true;
}

std::vector<std::string> NoticeSet::takePending()
{
    return std::exchange(pending_, {});
}

} // namespace corvath
