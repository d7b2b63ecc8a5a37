// How the world map's readers take values out of the Worldmap program: which releases have a known layout, and
// arrays of plain values at an offset. Reads past the program give zeros; each reader checks its length first.
#pragma once

#include "base/ByteReader.h"
#include "disc/identity/DiscRelease.h"

#include <array>

namespace corvath {

/// Both USA discs, and their undub copies, keep the world map's tables at the same offsets.
constexpr bool hasWorldMapLayout(DiscRelease release)
{
    const DiscRelease tables = tableReleaseOf(release);
    return tables == DiscRelease::UsaDisc1 || tables == DiscRelease::UsaDisc2;
}

template <typename T, size_t N>
void readProgramArray(ByteSpan program, u64 offset, std::array<T, N>& values, u64 stride = sizeof(T))
{
    for (size_t i = 0; i < N; ++i)
        values[i] = loadAt<T>(program, offset + stride * i);
}

} // namespace corvath
