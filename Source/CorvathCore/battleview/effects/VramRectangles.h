// Pictures into the battle's VRAM and rectangles moved inside it: one image block, a whole image list, a copy of
// a rectangle, and the three strips of the battle effects' images that wait in holding places between effects.
#pragma once

#include "base/Types.h"
#include "graphics/vram/VramRect.h"

#include <array>

namespace corvath {

class Vram;
struct VramImage;

/// The three holding places' x, all at y 256.
constexpr std::array<s16, 3> effectStripHoldingX{640, 576, 512};
constexpr s16 kEffectStripHoldingY = 256;
constexpr s16 kEffectStripWidth = 64;
constexpr s16 kEffectStripHeight = 256;
/// A strip entry's x and y lead its eight bytes.
constexpr size_t kEffectStripEntrySize = 8;
/// How many strips the special image block lists.
constexpr u32 kEffectStripCount = 3;

/// The rectangle's pixels from `offset` of the block. False, writing nothing, when they run past it.
bool writeImageBlock(Vram& vram, ByteSpan block, u32 offset, const VramRect& rect);
/// Every block of the list at `offset`, until a block of another kind. False when a block runs past the bytes;
/// the blocks before it stay written.
bool writeImageList(Vram& vram, ByteSpan block, u32 offset);
/// The source wraps at 1024 columns and at the console's 512 rows; its origins travel with the copy.
void copyVramRect(Vram& vram, const VramRect& source, s32 x, s32 y, VramImage& scratch);
/// Up to three strips between the places the list names and the holding places.
void copyEffectStrips(Vram& vram, ByteSpan strips, u32 count, bool toHolding, VramImage& scratch);

} // namespace corvath
