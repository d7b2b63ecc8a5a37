/*
 * Turns a stream's bytes into images by walking it sector by sector: a header, then as many data
 * sectors as it names, placed one below the other. Both functions advance the same reader, so the
 * next header is looked for where the last block ended.
 */
#include "graphics/vram/VramStream.h"

#include "base/ByteReader.h"

namespace corvath {
namespace {

constexpr int kUnitsPerSector = kVramStreamSectorSize / sizeof(u16);

Outcome readBlock(const VramStreamHeader& header, ByteReader& headerRest, ByteReader& stream,
                  std::vector<VramImage>& images)
{
    if (header.width < 1 || header.width > kVramWidth)
        return failure("VRAM stream block is ", header.width, " units wide");
    const std::vector<s16> rowCounts = headerRest.array<s16>(header.sectorCount);
    if (headerRest.overran())
        return failure("VRAM stream block's row counts do not fit in its header");

    int y = header.y + header.offsetY;
    for (const s16 rows : rowCounts) {
        ByteReader sector(stream.bytes(kVramStreamSectorSize));
        // A block cut short still succeeds with the images read so far.
        if (stream.overran())
            break;
        // A sector holds 1024 units, so a block 64 units wide can have at most 16 rows in each.
        if (rows < 0 || rows * header.width > kUnitsPerSector)
            return failure("VRAM stream sector holds ", rows, " rows of ", header.width, " units");
        const VramRect rect = VramRect::of(header.x + header.offsetX, y, header.width, rows);
        if (rows > 0)
            images.push_back({rect, sector.array<u16>(rect.area())});
        y += rows;
    }
    return {};
}

} // namespace

Result<std::vector<VramImage>> readVramStream(ByteSpan bytes)
{
    std::vector<VramImage> images;
    ByteReader stream(bytes);
    u32 blocksLeft = 0;
    while (stream.remaining() >= kVramStreamSectorSize) {
        ByteReader sector(stream.bytes(kVramStreamSectorSize));
        const auto header = sector.read<VramStreamHeader>();
        if (header.kind != kVramStreamKind && header.kind != kVramStreamOtherKind)
            break;
        if (blocksLeft == 0)
            blocksLeft = header.blockCount;
        if (header.sectorCount == 0)
            continue;
        CORVATH_CHECK(readBlock(header, sector, stream, images));
        // Leaving at 1 keeps the count from reaching 0, which would make the next header's
        // `blockCount` count.
        if (blocksLeft < 2)
            break;
        --blocksLeft;
    }
    return images;
}

} // namespace corvath
