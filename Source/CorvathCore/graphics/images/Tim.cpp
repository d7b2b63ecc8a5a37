/*
 * Checks and decodes TIM pictures, alone or in containers. The scan screens each word with a
 * strict test that builds nothing, and leaves the decoding to the single-picture reader. The scan
 * and the archive reader hand that reader a subspan, so offsets inside a picture count from its
 * own magic word. The sequence reader goes from block to block by itself, so its images do not get
 * the palette that the single-picture reader attaches.
 */
#include "graphics/images/Tim.h"

#include "base/ByteReader.h"
#include "graphics/colour/AlternateColours.h"

#include <algorithm>

namespace corvath {
namespace {

/// The modes below this one are the texel depths.
constexpr u32 kMode24Bit = 3;
// Indexed by the mode, which the mask lets run up to 7, so `readTim` refuses modes above
// `kMode24Bit` before it looks here.
constexpr u8 kBitsOfMode[] = {4, 8, 16, 24};

// Tests for room for the whole 8-byte header, not just the magic word, so `flagsOf` may load the
// second word once this holds.
bool startsTim(ByteSpan bytes, u64 offset)
{
    return spanHolds(bytes, offset, kTimHeaderSize) && loadAt<u32>(bytes, offset) == kTimMagic;
}

u32 flagsOf(ByteSpan bytes, u64 offset)
{
    return loadAt<u32>(bytes, offset + sizeof(kTimMagic));
}

// Rounds down to a multiple of four: 22 becomes 20, and 20 stays 20.
constexpr u64 wholeWords(u64 length)
{
    return length & ~u64{3};
}

// Copies the colours, so later changes to the CLUT do not reach the palette. It takes
// `paletteSize(depth)` of them, or the whole CLUT if that is smaller. The units of a 15-bit
// picture are colours themselves, so a CLUT beside one is not attached.
ImagePalette paletteOf(TexelDepth depth, const std::optional<VramImage>& clut)
{
    if (depth == TexelDepth::Bits15 || !clut)
        return {depth};
    const auto first = clut->pixels.begin();
    const auto count = std::min<std::ptrdiff_t>(paletteSize(depth), std::ssize(clut->pixels));
    return {depth, std::make_shared<const std::vector<Colour15>>(first, first + count)};
}

/// Stricter than the reader, since most of what it is shown is no picture at all.
bool skipPlausibleBlock(ByteReader& in)
{
    const u32 length = in.read<u32>();
    const auto rect = in.read<VramRect>();
    // Moves on before the verdict, so the same reader then stands at the pixel block when the
    // caller has tested the palette block.
    in.skip(rect.area() * sizeof(u16));
    // The length has to match the rectangle exactly: 16 by 2 units need 12 + 32 * 2 = 76 bytes.
    // `readTimBlock` also takes longer blocks.
    return !in.overran() && !rect.empty() && rect == rect.wrapped() && rect.width <= kVramWidth &&
           rect.height <= kVramHeight && length == kTimBlockHeaderSize + rect.area() * sizeof(u16);
}

bool looksLikeTim(ByteSpan bytes, u64 offset)
{
    if (!startsTim(bytes, offset))
        return false;
    const u32 flags = flagsOf(bytes, offset), mode = flags & kTimModeMask;
    // The two masks make 0x0F the highest flags word that passes, so a single stray bit above them
    // is enough to refuse. Mode 3 and the modes past it go too.
    if (flags > (kTimModeMask | kTimHasClut) || mode >= kMode24Bit)
        return false;
    ByteReader in(bytes, offset + kTimHeaderSize);
    // An indexed picture must bring its CLUT to be found by the scan, though `readTim` accepts one
    // without it.
    const bool paletteFits = flags & kTimHasClut ? skipPlausibleBlock(in) : texelDepthOf(mode) == TexelDepth::Bits15;
    return paletteFits && skipPlausibleBlock(in);
}

} // namespace

Result<VramImage> readTimBlock(ByteSpan bytes, u64 offset, u32& blockLength)
{
    ByteReader in(bytes, offset);
    const u32 length = in.read<u32>();
    const auto rect = in.read<VramRect>();
    if (in.overran())
        return failure("block header is truncated");
    blockLength = length;
    // The length includes the 12-byte header, so a smaller one would wrap the unsigned subtraction
    // below.
    if (length < kTimBlockHeaderSize || !spanHolds(bytes, offset, length))
        return failure("block length is impossible");
    if (rect.empty())
        return failure("block has an empty rectangle");
    // Surplus bytes are allowed. The image takes just the rectangle's units, while callers step
    // over the full length.
    if ((length - kTimBlockHeaderSize) / sizeof(u16) < rect.area())
        return failure("block is smaller than its rectangle");
    return VramImage{rect, in.array<u16>(rect.area())};
}

Result<Tim> readTim(ByteSpan bytes)
{
    if (!startsTim(bytes, 0))
        return failure("not a TIM image");
    const u32 flags = flagsOf(bytes, 0), mode = flags & kTimModeMask;
    if (mode > kMode24Bit)
        return failure("TIM pixel mode is not 4, 8, 16 or 24-bit");

    Tim tim;
    tim.bitsPerPixel = kBitsOfMode[mode];
    // The length so far doubles as the offset of the next block: 8 at first, then past the CLUT if
    // there is one, and at last the picture's end.
    tim.byteLength = kTimHeaderSize;
    u32 length = 0;
    if (flags & kTimHasClut) {
        Result<VramImage> clut = readTimBlock(bytes, tim.byteLength, length);
        if (clut.failed())
            return failure("TIM CLUT ", clut.error());
        tim.clut = std::move(*clut);
        tim.byteLength += length;
    }

    Result<VramImage> image = readTimBlock(bytes, tim.byteLength, length);
    if (image.failed())
        return failure("TIM image ", image.error());
    tim.image = std::move(*image);
    tim.byteLength += length;
    if (mode != kMode24Bit)
        tim.image.palette = paletteOf(texelDepthOf(mode), tim.clut);
    return tim;
}

void Tim::filterIndexedPixels()
{
    if (!clut || (bitsPerPixel != 4 && bitsPerPixel != 8))
        return;
    // At most 16 colours for 4 bits and 256 for 8, but no more than the CLUT holds, as `first`
    // must stay within it.
    const size_t colours = std::min(size_t{1} << bitsPerPixel, clut->pixels.size());
    // The 16-bit units are viewed as bytes in place, so a byte holds one 8-bit index or two 4-bit
    // ones.
    const std::span indices(reinterpret_cast<u8*>(image.pixels.data()), image.pixels.size() * sizeof(u16));
    filterIndexedColours(indices, pixelWidth(), image.rect.height, bitsPerPixel,
                         std::span(clut->pixels).first(colours));
}

std::vector<Tim> findTims(ByteSpan bytes)
{
    std::vector<Tim> found;
    for (u64 offset = 0; spanHolds(bytes, offset, kTimHeaderSize);) {
        // A miss moves on by one word. A hit jumps over the picture, so its pixels are not
        // searched for more. The smallest picture takes 22 bytes and gives a step of 20, so the
        // scan cannot stall.
        u64 step = sizeof(u32);
        if (looksLikeTim(bytes, offset)) {
            if (Result<Tim> tim = readTim(bytes.subspan(offset)); tim.ok()) {
                step = wholeWords(tim->byteLength);
                found.push_back(std::move(*tim));
            }
        }
        offset += step;
    }
    return found;
}

Result<std::vector<VramImage>> readTimSequence(ByteSpan bytes)
{
    std::vector<VramImage> images;
    for (u64 offset = 0; startsTim(bytes, offset);) {
        // With a CLUT the first block is the palette and the second the pixels, and both go into
        // the list as plain images.
        const int blocks = flagsOf(bytes, offset) & kTimHasClut ? 2 : 1;
        offset += kTimHeaderSize;
        for (int block = 0; block < blocks; ++block) {
            u32 length = 0;
            Result<VramImage> image = readTimBlock(bytes, offset, length);
            if (image.failed())
                return failure("TIM ", image.error());
            images.push_back(std::move(*image));
            offset += wholeWords(length);
        }
    }
    return images;
}

Result<std::vector<VramImage>> readTimArchive(ByteSpan bytes)
{
    ByteReader in(bytes);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("a TIM archive without its count");
    const std::vector<u32> offsets = in.array<u32>(count);
    if (in.overran())
        return failure("a TIM archive's offsets run past it");

    std::vector<VramImage> images;
    // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0,
    // and an empty archive skips the loop.
    for (size_t i = count; i-- > 0;) {
        const u64 offset = wholeWords(offsets[i]);
        // An offset equal to the size passes and gives an empty span, which `readTim` then
        // refuses.
        if (offset > bytes.size())
            return failure("a TIM of an archive lies past it");
        Result<Tim> tim = readTim(bytes.subspan(offset));
        if (tim.failed())
            return failure("TIM ", i, " of an archive: ", tim.error());
        // Within one TIM the CLUT still goes before its picture.
        if (tim->clut)
            images.push_back(std::move(*tim->clut));
        images.push_back(std::move(tim->image));
    }
    return images;
}

} // namespace corvath
