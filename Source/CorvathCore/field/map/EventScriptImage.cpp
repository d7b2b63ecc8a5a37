/*
 * Reads an event script section, in the order of variables, actor count, entry offsets and
 * bytecode, and then serves lookups and edits of that bytecode. Entries are offsets from the
 * bytecode's start, so edits either keep its length or add at its end, and no existing offset
 * shifts.
 */
#include "field/map/EventScriptImage.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

bool EventScriptImage::hasEntry(size_t actor, size_t entry) const
{
    if (actor >= entries.size() || entry >= kEntriesPerActor)
        return false;
    // Zero marks a missing entry, except for actor 0's entry 0, which may truly start at offset 0
    // when there is bytecode and no entrance table takes that place.
    return entries[actor][entry] != 0 || (actor == 0 && entry == 0 && bytecodeLength() > 0 && !hasEntranceTable());
}

std::optional<Entrance> EventScriptImage::entrance(s32 index) const
{
    if (!hasEntranceTable() || index < 0)
        return std::nullopt;
    ByteReader in(bytecode(), 1 + Entrance::kSize * static_cast<u64>(index));
    // Braces evaluate these reads from left to right, which the record's byte order relies on.
    const Entrance record{in.read<s16>(), in.read<s16>(), in.read<u8>(), in.read<u8>(), in.read<u8>()};
    if (in.overran())
        return std::nullopt;
    return record;
}

bool EventScriptImage::replaceExpectedBytes(size_t offset, ByteSpan expected, ByteSpan replacement)
{
    if (expected.size() != replacement.size() || !spanHolds(bytecode(), offset, expected.size()) ||
        !std::ranges::equal(bytecode().subspan(offset, expected.size()), expected))
        return false;
    std::ranges::copy(replacement, padded_.begin() + offset);
    return true;
}

std::optional<u32> EventScriptImage::appendBytecode(ByteSpan bytes)
{
    const size_t offset = bytecodeLength();
    if (offset + bytes.size() > kMaxBytecodeLength)
        return std::nullopt;
    // Goes in before the padding, which stays last; 20 bytes added to 100 start at offset 100.
    padded_.insert(padded_.begin() + offset, bytes.begin(), bytes.end());
    return static_cast<u32>(offset);
}

Result<EventScriptImage> parseEventScriptSection(ByteSpan section)
{
    EventScriptImage image;
    ByteReader in(section);
    image.unsignedVariables = in.read<decltype(image.unsignedVariables)>();
    const u32 actorCount = in.read<u32>();
    if (in.overran())
        return failure("event script section is shorter than its header");

    image.entries = in.array<EventScriptImage::ActorEntries>(actorCount);
    if (actorCount > kMaxScriptActors || in.overran())
        return failure("event script section names ", actorCount, " actors its ", section.size(), " bytes cannot hold");

    if (!image.appendBytecode(in.rest()))
        return failure("event script section holds ", in.remaining(),
                       " bytes of bytecode, more than a 16-bit offset reaches");
    return image;
}

} // namespace corvath
