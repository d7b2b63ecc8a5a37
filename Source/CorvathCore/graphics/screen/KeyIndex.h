// Finds an element of the previous frame again by its key, for everything that is blended between frames.
#pragma once

#include "base/Types.h"

#include <utility>

namespace corvath {

/// In a list of matches: the element has no counterpart in the previous frame.
constexpr s32 kNoMatch = -1;

/// Its owner keeps it from frame to frame, so that rebuilding it allocates nothing.
class KeyIndex {
public:
    /// Takes the `key` of every element.
    template <typename Elements>
    void rebuild(const Elements& elements)
    {
        entries_.clear();
        for (const auto& element : elements)
            entries_.emplace_back(element.key, static_cast<s32>(entries_.size()));
        sort();
    }

    /// The index of the first element with that key, or `kNoMatch`.
    s32 find(u32 key) const;

private:
    void sort();

    std::vector<std::pair<u32, s32>> entries_;
};

} // namespace corvath
