/*
 * Checks image data against the bytes that hold it and writes it to VRAM, and copies rectangles
 * within VRAM through a scratch image. The list writer walks its blocks one by one and hands each
 * to the single-block writer. The strip copier uses the rectangle copier in either direction, so
 * the same list can save strips and later bring them back.
 */
#include "battleview/effects/VramRectangles.h"

#include "base/ByteReader.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <cstring>

namespace corvath {

namespace {

constexpr u32 kBlockKind = 0x1100;
constexpr u32 kBlockKindAlike = 0x1101;
constexpr u32 kBlockHeaderSize = 16;

/// A rectangle with a side of 0 or less holds no pixels.
u64 pixelCount(s16 width, s16 height)
{
    return width > 0 && height > 0 ? u64(width) * u64(height) : 0;
}

/// The units a block's header says follow it, never fewer than none, as the image-list reader counts them: a
/// negative product must not step the list backwards.
u64 blockUnits(s16 width, s16 height)
{
    // This can differ from pixelCount: sides of -2 and -3 write no pixels, yet the list moves on
    // by 6 units, or 12 bytes.
    return static_cast<u64>(std::max<s32>(0, width * height));
}

struct ImageBlockHeader {
    u32 kind;
    u32 placeA;
    u32 placeB;
    s16 width;
    s16 height;
};
// The header is loaded as one value straight from the bytes, so its size must equal the step used
// to pass it.
static_assert(sizeof(ImageBlockHeader) == kBlockHeaderSize);

VramRect blockRect(const ImageBlockHeader& header)
{
    // The halves are added separately so that a carry out of x cannot reach y. Places 0x01000280
    // and 0x00000040 give x 704 and y 256.
    const u16 x = static_cast<u16>(header.placeA + header.placeB);
    const u16 y = static_cast<u16>((header.placeA >> 16) + (header.placeB >> 16));
    return {static_cast<s16>(x), static_cast<s16>(y), header.width, header.height};
}

} // namespace

bool writeImageBlock(Vram& vram, ByteSpan block, u32 offset, const VramRect& rect)
{
    const u64 count = pixelCount(rect.width, rect.height);
    if (!spanHolds(block, offset, 2 * count))
        return false;
    VramImage image;
    image.rect = rect;
    image.pixels.resize(count);
    if (count > 0)
        std::memcpy(image.pixels.data(), block.data() + offset, 2 * count);
    vram.writeImage(image);
    return true;
}

bool writeImageList(Vram& vram, ByteSpan block, u32 offset)
{
    if (!spanHolds(block, offset, 4))
        return false;
    const u32 count = loadAt<u32>(block, offset);
    // Skips the count and one 4-byte word per block; with offset 0 and count 3 the first header is
    // at 16. The 64-bit sum keeps a huge count from wrapping.
    u64 position = u64{offset} + 4 + 4 * u64{count};
    for (u32 index = 0; index < count; ++index) {
        if (!spanHolds(block, position, kBlockHeaderSize))
            return false;
        const auto header = loadAt<ImageBlockHeader>(block, position);
        if (header.kind != kBlockKind && header.kind != kBlockKindAlike)
            return true;
        if (!writeImageBlock(vram, block, static_cast<u32>(position + kBlockHeaderSize), blockRect(header)))
            return false;
        position += kBlockHeaderSize + 2 * blockUnits(header.width, header.height);
    }
    return true;
}

void copyVramRect(Vram& vram, const VramRect& source, s32 x, s32 y, VramImage& scratch)
{
    scratch.rect = VramRect::of(x, y, source.width, source.height);
    scratch.pixels.resize(pixelCount(source.width, source.height));
    // Going through u16 makes a negative origin positive before the mask: x -1 becomes 65535 and
    // reads column 1023. All pixels are read before any is written, so source and destination may
    // overlap.
    const s32 fromX = static_cast<u16>(source.x), fromY = static_cast<u16>(source.y);
    size_t at = 0;
    for (s32 row = 0; row < source.height; ++row)
        for (s32 column = 0; column < source.width; ++column)
            scratch.pixels[at++] = vram.pixel((fromX + column) & (kVramWidth - 1), (fromY + row) & (kVramHeight - 1));
    vram.writeCopiedImage(scratch, source);
}

void copyEffectStrips(Vram& vram, ByteSpan strips, u32 count, bool toHolding, VramImage& scratch)
{
    // There are only three holding places, so a larger count must not index past them. The list
    // needs 8 bytes for each strip copied.
    const u32 shown = std::min<u32>(count, 3);
    for (u32 index = 0; index < shown; ++index) {
        const u64 entry = u64{index} * kEffectStripEntrySize;
        const s16 x = loadAt<s16>(strips, entry);
        const s16 y = loadAt<s16>(strips, entry + 2);
        const VramRect listed{x, y, kEffectStripWidth, kEffectStripHeight};
        const VramRect holding{effectStripHoldingX[index], kEffectStripHoldingY, kEffectStripWidth, kEffectStripHeight};
        if (toHolding)
            copyVramRect(vram, listed, holding.x, holding.y, scratch);
        else
            copyVramRect(vram, holding, listed.x, listed.y, scratch);
    }
}

} // namespace corvath
