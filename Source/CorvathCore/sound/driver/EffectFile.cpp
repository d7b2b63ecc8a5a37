/*
 * Checks an effect file from its header through each channel's commands, and fails at the first
 * thing that does not fit. parseSeds moves the bytes in first, since readEffects reads the tables
 * and streams out of the file's own copy.
 */
#include "sound/driver/EffectFile.h"

#include "base/Arithmetic.h"
#include "base/ByteReader.h"
#include "sound/driver/CommandStream.h"

namespace corvath {

namespace {

Outcome readEffects(EffectFile& file)
{
    ByteReader in(file.bytes);
    file.header = in.read<EffectHeader>();
    const EffectHeader& header = file.header;
    if (in.overran() || header.magic != EffectHeader::kMagic)
        return failure("not an effect file");
    // The length is bounded first, since it tells effectChecksum how far to read.
    if (header.checksumLength < sizeof header || header.checksumLength > in.size() ||
        effectChecksum(file.bytes, header.checksumLength) != 0)
        return failure("the checksum does not hold");
    if (header.version != EffectHeader::kVersion)
        return failure("an unknown version");

    file.streamOffsets = in.array<u16>(2 * header.effectCount);
    in.seek(header.volumeOffset);
    file.volumes = in.array<u8>(header.effectCount);
    if (in.overran())
        return failure("the effect tables run past the file");

    for (size_t entry = 0; entry < file.streamOffsets.size(); ++entry) {
        const u16 offset = file.streamOffsets[entry];
        // An offset of 0 marks an unused channel. A broken stream fails the whole file, while one
        // that is not whole from kJumpSkips onward only counts as not playable.
        if (offset != 0 && !isWholeCommandStream(file.bytes, offset))
            return failure("channel ", entry, " is not a whole command stream");
        file.playable.push_back(offset != 0 && isWholeCommandStream(file.bytes, offset + EffectFile::kJumpSkips));
    }
    return {};
}

} // namespace

u32 effectChecksum(ByteSpan file, size_t length)
{
    u32 sum = 0;
    // Adds little-endian words: the bytes 01 02 00 00 add 0x0201. The sum wraps at 32 bits.
    for (size_t offset = 0; offset < roundUp(length, sizeof sum); ++offset)
        sum += u32{loadAt<u8>(file, offset)} << 8 * (offset % sizeof sum);
    return sum;
}

Result<EffectFile> parseSeds(Bytes bytes)
{
    EffectFile file;
    file.bytes = std::move(bytes);
    CORVATH_CHECK(readEffects(file).withContext("seds file"));
    return file;
}

} // namespace corvath
