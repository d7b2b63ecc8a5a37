/*
 * Looks a key up by binary search, which works because sort orders the pairs by key, then by
 * index.
 */
#include "graphics/screen/KeyIndex.h"

#include <algorithm>

namespace corvath {

s32 KeyIndex::find(u32 key) const
{
    // kNoMatch is below every stored index, so among equal keys this lands on the lowest index.
    const auto first = std::ranges::lower_bound(entries_, std::pair(key, kNoMatch));
    return first != entries_.end() && first->first == key ? first->second : kNoMatch;
}

void KeyIndex::sort()
{
    std::ranges::sort(entries_);
}

} // namespace corvath
