/*
 * Reads a counted run of image blocks, each a 16-byte header with its 16-bit units right behind
 * it, into VRAM images. The count is just an upper bound: a block of another kind ends the loop
 * and keeps the images before it, while a block cut short fails the whole list.
 */
#include "graphics/images/ImageList.h"

#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr u32 kImageKind = 0x1100;
constexpr u32 kOtherImageKind = 0x1101;

struct BlockHeader {
    u32 kind;
    s16 x, y;
    s16 offsetX, offsetY;
    s16 width, height;
};

} // namespace

Result<std::vector<VramImage>> readImageList(ByteSpan bytes)
{
    ByteReader in(bytes);
    const u32 count = in.read<u32>();
    if (in.overran())
        return failure("an image list is cut short");
    // The count is widened first, so the product cannot wrap at 32 bits.
    in.skip(u64{count} * sizeof(u32));

    std::vector<VramImage> images;
    for (u32 i = 0; i < count; ++i) {
        const auto block = in.read<BlockHeader>();
        if (in.overran())
            return failure("an image list's block is cut short");
        if (block.kind != kImageKind && block.kind != kOtherImageKind)
            break;
        // A 4 by 2 block takes 8 units; a negative product is read as none.
        images.push_back({VramRect::of(block.x + block.offsetX, block.y + block.offsetY, block.width, block.height),
                          in.array<u16>(std::max(0, block.width * block.height))});
        if (in.overran())
            return failure("an image list's units are cut short");
    }
    return images;
}

} // namespace corvath
