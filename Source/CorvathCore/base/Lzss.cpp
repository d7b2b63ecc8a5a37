/*
 * Unpacks LZSS streams, whole, up to a given count or from a section of a file. The public
 * decoders check the stated size through readLzssSize and then share decodeLzssGroups, where
 * stopEarly decides whether the last group must be complete. A failure in one item ends the
 * decoding, and the partial output is dropped.
 */
#include "base/Lzss.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {

constexpr u32 kMaxSections = 64;

Failure endsEarly()
{
    return failure("LZSS stream ends before its data does");
}

Outcome decodeLiteral(ByteReader& in, Bytes& out)
{
    out.push_back(in.read<u8>());
    return in.overran() ? endsEarly() : Outcome();
}

Outcome decodeReference(ByteReader& in, Bytes& out)
{
    const u16 reference = in.read<u16>();
    if (in.overran())
        return endsEarly();
    // The low 12 bits are the distance, the top 4 the length less 3: 0x2005 copies 5 bytes from 5
    // back.
    const size_t distance = reference & kLzssMaxDistance;
    if (distance == 0 || distance > out.size())
        return failure("LZSS reference outside the output written so far");
    // One byte at a time: a distance shorter than the length repeats the last bytes.
    for (size_t length = (reference >> 12) + kLzssMinLength; length > 0; --length)
        out.push_back(out[out.size() - distance]);
    return {};
}

Result<Bytes> decodeLzssGroups(ByteSpan stream, size_t target, bool stopEarly)
{
    Bytes out;
    // With stopEarly the last item starts below the target and adds at most 18 bytes, so the
    // buffer never has to grow.
    out.reserve(target + kLzssMaxLength);
    ByteReader in(stream, sizeof(u32));
    while (out.size() < target) {
        const u8 flags = in.read<u8>();
        // Without stopEarly the group's remaining items are decoded even once the target is
        // reached, which is how a group that is not full comes to fail.
        for (size_t item = 0; item < kLzssGroupItems && !(stopEarly && out.size() >= target); ++item)
            CORVATH_CHECK((flags >> item) & 1 ? decodeReference(in, out) : decodeLiteral(in, out));
    }
    if (out.size() > target && !stopEarly)
        return failure("LZSS stream passes its size inside a group");
    // Cuts what a last reference wrote past a prefix: 9 bytes plus 18 make 27, cut to a target of
    // 10.
    out.resize(target);
    return out;
}

} // namespace

Result<u32> readLzssSize(ByteSpan stream)
{
    ByteReader in(stream);
    const u32 size = in.read<u32>();
    if (in.overran())
        return failure("LZSS stream has no size");
    if (size > kLzssMaxSize)
        return failure("LZSS stream claims ", size, " bytes, more than the console's RAM");
    return size;
}

Result<Bytes> decodeLzss(ByteSpan stream)
{
    CORVATH_TRY(size, readLzssSize(stream));
    return decodeLzssGroups(stream, size, false);
}

Result<Bytes> decodeLzssPrefix(ByteSpan stream, size_t count)
{
    CORVATH_TRY(size, readLzssSize(stream));
    if (size < count)
        return failure("LZSS stream holds ", size, " bytes, fewer than the ", count, " asked for");
    return decodeLzssGroups(stream, count, true);
}

Result<Bytes> decodeLzssSection(ByteSpan file, u32 index)
{
    ByteReader in(file);
    const u32 count = in.read<u32>();
    // Section 1 has its offset at byte 4. Index 0 would read the count itself as an offset, so it
    // is refused below.
    const u32 offset = in.readAt<u32>(u64{index} * sizeof(u32));
    if (index == 0 || index > count || in.overran())
        return failure("the file lacks section ", index);
    if (offset >= file.size())
        return failure("section ", index, " starts past the file's end");
    return decodeLzss(file.subspan(offset));
}

std::optional<u32> countFileSections(ByteSpan file)
{
    ByteReader in(file);
    const u32 count = in.read<u32>();
    // Tested before the table is read, so that a wild count never asks for more than 64 offsets.
    if (count < 1 || count > kMaxSections)
        return std::nullopt;
    const std::vector<u32> offsets = in.array<u32>(count);
    if (in.overran())
        return std::nullopt;
    // The first offset may not point into the table: with two sections it must be at least 12.
    // Equal offsets pass, falling ones do not.
    size_t previous = in.position();
    for (const u32 offset : offsets) {
        if (offset < previous || offset >= file.size())
            return std::nullopt;
        previous = offset;
    }
    return count;
}

} // namespace corvath
