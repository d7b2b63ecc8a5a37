// Battle-event script images put together by hand: 64 bytes no one reads, the context count, eight entry
// offsets for each context, then the code.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath::testing {

using EntryRecord = std::array<u16, 8>;

inline Bytes scriptImage(const std::vector<EntryRecord>& contexts, const Bytes& code)
{
    Bytes image(64, 0);
    const auto put16 = [&](u32 value) {
        image.push_back(static_cast<u8>(value));
        image.push_back(static_cast<u8>(value >> 8));
    };
    put16(static_cast<u32>(contexts.size()));
    put16(static_cast<u32>(contexts.size()) >> 16);
    for (const EntryRecord& entries : contexts)
        for (const u16 entry : entries)
            put16(entry);
    image.insert(image.end(), code.begin(), code.end());
    return image;
}

} // namespace corvath::testing
