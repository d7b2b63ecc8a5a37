/*
 * Turns VRAM images into three containers: single TIMs, an archive of finished TIMs behind an
 * offset table, and a stream cut into sectors. The picture overload of writeTim only prepares the
 * images and the depth for the general one. The stream keeps whole rows together, so that each
 * sector can be uploaded alone.
 */
#include "Formats/TimWriter.h"

#include "base/ByteWriter.h"
#include "graphics/images/Tim.h"
#include "graphics/vram/VramStream.h"

#include <algorithm>

namespace sample {
namespace {

void writeBlock(ByteWriter& out, const VramImage& image)
{
    // The block's length includes its own header.
    out.write<u32>(static_cast<u32>(kTimBlockHeaderSize + image.pixels.size() * sizeof(u16)));
    out.write<VramRect>(image.rect);
    out.array<u16>(image.pixels);
}

void writeStreamBlock(ByteWriter& out, const VramImage& image, size_t blockCount)
{
    const VramRect rect = image.rect;
    // Whole rows only. If a sector held 1024 words, a width of 300 would give 3 rows a sector, and
    // 7 rows would be split 3, 3, 1. A row must have some width and fit in one sector, or the loop
    // below would not advance.
    const int rowsPerSector = static_cast<int>(kVramStreamSectorSize / sizeof(u16)) / rect.width;
    std::vector<s16> rowCounts;
    for (int row = 0; row < rect.height; row += rowsPerSector)
        rowCounts.push_back(wrap16(std::min(rowsPerSector, rect.height - row)));

    // Every block repeats the count of all blocks, while `sectorCount` covers its own pixel
    // sectors without the header's.
    out.write<VramStreamHeader>({.x = static_cast<u16>(rect.x),
                                 .y = static_cast<u16>(rect.y),
                                 .width = rect.width,
                                 .blockCount = static_cast<u32>(blockCount),
                                 .sectorCount = static_cast<u32>(rowCounts.size())});
    out.array<s16>(rowCounts);
    out.alignTo(kVramStreamSectorSize);

    std::span<const u16> left = image.pixels;
    for (const s16 rows : rowCounts) {
        out.array<u16>(left.first(rows * rect.width));
        out.alignTo(kVramStreamSectorSize);
        left = left.subspan(rows * rect.width);
    }
}

} // namespace

Bytes writeTim(int bitsPerPixel, const std::optional<VramImage>& clut, const VramImage& image)
{
    // Gives the TIM depth codes: 4, 8, 16 and 24 bits become 0, 1, 2 and 3.
    const u32 mode = bitsPerPixel / 8;
    ByteWriter out;
    out.write<u32>(kTimMagic);
    out.write<u32>(clut ? mode | kTimHasClut : mode);
    if (clut)
        writeBlock(out, *clut);
    writeBlock(out, image);
    return out.take();
}

Bytes writeTim(const IndexedPicture& picture, int x, int y, ClutPosition clut)
{
    return writeTim(16 >> texelShift(picture.depth()), picture.paletteImage(clut), picture.texelImage(x, y));
}

Bytes writeTimArchive(const std::vector<Bytes>& tims)
{
    ByteWriter out;
    out.write<u32>(static_cast<u32>(tims.size()));
    out.fill(tims.size() * sizeof(u32));
    for (size_t i = 0; i < tims.size(); ++i) {
        // Offsets count from the archive's start: with two TIMs the first lies at 12.
        out.writeAt<u32>((1 + i) * sizeof(u32), static_cast<u32>(out.size()));
        out.bytes(tims[i]);
        out.alignTo(sizeof(u32));
    }
    return out.take();
}

Bytes writeVramStream(const std::vector<VramImage>& images)
{
    ByteWriter out;
    for (const VramImage& image : images)
        writeStreamBlock(out, image, images.size());
    return out.take();
}

} // namespace sample
