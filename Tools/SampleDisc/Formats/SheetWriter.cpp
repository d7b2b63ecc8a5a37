/*
 * Writes two kinds of file with the same plan: a count, a table of offsets from the file's start,
 * then the blocks they point at. The blocks are gathered in a writer of their own while the
 * offsets are noted, and the table is put in front at the end. This works because the table's size
 * follows from the count alone.
 */
#include "Formats/SheetWriter.h"

#include "Formats/BuildError.h"
#include "base/ByteWriter.h"

namespace sample {

namespace {

constexpr u32 kImageBlock = 0x1100;

// A part takes 28 bytes. Width and height are bytes in SheetPart but are widened to 16 bits here.
void writePart(ByteWriter& out, const SheetPart& part)
{
    out.write<u16>(part.u);
    out.write<u16>(part.v);
    out.write<u16>(part.width);
    out.write<u16>(part.height);
    out.write<s16>(part.x);
    out.write<s16>(part.y);
    out.write<u32>(0);
    out.write<u16>(static_cast<u16>(part.depth));
    out.write<u16>(part.palette.x);
    out.write<u16>(part.palette.y);
    out.write<u16>(part.pageX);
    out.write<u16>(part.pageY);
    // Neither mirrored.
    out.write<u16>(0);
}

} // namespace

Bytes writeSpriteSheet(u16 frameCount, const std::map<u16, std::vector<SheetPart>>& frames)
{
    // The map is sorted, so its last key is the highest frame.
    if (!frames.empty() && frames.rbegin()->first >= frameCount)
        throw BuildError("a sprite sheet's frame lies past its count");
    ByteWriter body;
    std::vector<u16> offsets;
    const size_t tableSize = 4 + 2 * size_t{frameCount};
    for (u16 frame = 0; frame < frameCount; ++frame) {
        const size_t at = tableSize + body.size();
        // Offsets have 16 bits; a frame that would begin past 0xFFFF is refused before the cast
        // could cut its offset short.
        if (at > 0xFFFF)
            throw BuildError("a sprite sheet must stay below 64 KiB");
        offsets.push_back(static_cast<u16>(at));
        const auto parts = frames.find(frame);
        const size_t count = parts == frames.end() ? 0 : parts->second.size();
        // A frame without parts still gets these four bytes, with a count of 0. With two frames
        // and one part in the first, the table takes 8 bytes, frame 0 begins at 8 and frame 1 at 8
        // + 4 + 28 = 40.
        body.write<s16>(static_cast<s16>(count));
        body.write<u16>(0);
        if (count != 0)
            for (const SheetPart& part : parts->second)
                writePart(body, part);
    }
    ByteWriter out;
    out.write<u16>(frameCount);
    out.write<u16>(0);
    for (const u16 offset : offsets)
        out.write<u16>(offset);
    out.bytes(body.data());
    return out.take();
}

Bytes writeImageList(const std::vector<VramImage>& images)
{
    ByteWriter blocks;
    std::vector<u32> offsets;
    const u32 tableSize = static_cast<u32>(4 + 4 * images.size());
    for (const VramImage& image : images) {
        // Each block has 16 bytes before its units. With two images, the first of 32 units, the
        // offsets are 12 and 12 + 16 + 64 = 92.
        offsets.push_back(static_cast<u32>(tableSize + blocks.size()));
        blocks.write<u32>(kImageBlock);
        blocks.write<s16>(image.rect.x);
        blocks.write<s16>(image.rect.y);
        blocks.write<s16>(0);
        blocks.write<s16>(0);
        blocks.write<s16>(image.rect.width);
        blocks.write<s16>(image.rect.height);
        for (const u16 unit : image.pixels)
            blocks.write<u16>(unit);
    }
    ByteWriter out;
    out.write<u32>(static_cast<u32>(images.size()));
    for (const u32 offset : offsets)
        out.write<u32>(offset);
    out.bytes(blocks.data());
    return out.take();
}

} // namespace sample
