/*
 * Reads a container's count and offsets and turns the offsets into positions in the file: offset
 * 24 in a container at 100 becomes 124. A returned list has at least one section.
 */
#include "gears/packs/SectionContainer.h"

#include "base/ByteReader.h"

namespace corvath {

Result<std::vector<u32>> readSectionOffsets(ByteSpan file, u32 start, std::string_view name)
{
    constexpr u32 kMaxSections = 1023;
    ByteReader in(file, start);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("the gear's ", name, " lies past its file");
    std::vector<u32> starts = in.array<u32>(count);
    if (count == 0 || count > kMaxSections || in.overran())
        return failure("the gear's ", name, " is not a section container");
    for (u32& section : starts) {
        // Summed wide: an offset that wrapped past 32 bits would land back inside the file.
        const u64 at = u64{section} + start;
        // The file's very end passes, so readers of a section must still check for an overrun.
        if (at > file.size())
            return failure("the gear's ", name, " points past its file");
        section = static_cast<u32>(at);
    }
    return starts;
}

} // namespace corvath
