// TIM, the console's picture format, and the containers that the game keeps TIMs in.
//
// A TIM is the magic word, a flags word, perhaps a palette block, and the pixel block. A block is its length in
// bytes (with its header), a `VramRect`, and the units.
#pragma once

#include "base/Result.h"
#include "graphics/vram/VramImage.h"

namespace corvath {

constexpr u32 kTimMagic = 0x10;
constexpr u32 kTimModeMask = 0x07;
constexpr u32 kTimHasClut = 0x08;
constexpr size_t kTimHeaderSize = 8;
constexpr size_t kTimBlockHeaderSize = 12;

struct Tim {
    /// 4, 8, 16 or 24.
    u8 bitsPerPixel = 0;
    std::optional<VramImage> clut;

    /// Carries the palette's colours as its `ImagePalette`, unless it is 24-bit.
    VramImage image;

    /// How much of the file the picture takes.
    u64 byteLength = 0;

    /// The picture's width in its own pixels, where its rectangle counts 16-bit units.
    s32 pixelWidth() const { return image.rect.width * 16 / bitsPerPixel; }

    /// Gives an indexed portrait the alternate colours. The image's `ImagePalette` stays as it was read.
    void filterIndexedPixels();
};

/// Bytes behind the picture are ignored.
Result<Tim> readTim(ByteSpan bytes);

/// `blockLength` is set as soon as the header is there, even when the block is then refused.
Result<VramImage> readTimBlock(ByteSpan bytes, u64 offset, u32& blockLength);

/// Every well-formed TIM of up to 16 bits that starts on a word of the bytes.
std::vector<Tim> findTims(ByteSpan bytes);

/// The blocks of TIMs laid end to end, up to the first word that starts none.
Result<std::vector<VramImage>> readTimSequence(ByteSpan bytes);

/// The blocks of an archive (a count and offsets), the last TIM's first.
Result<std::vector<VramImage>> readTimArchive(ByteSpan bytes);

} // namespace corvath
