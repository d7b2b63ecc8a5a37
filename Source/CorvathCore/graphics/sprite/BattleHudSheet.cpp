/*
 * Loads the battle HUD's sheet from the disc and composes its frames into sprite cells.
 * loadBattleHudSheet finds the data file, unpacks one section of it and hands the bytes to
 * readBattleHudSheet, which checks the table and the frames. The sheet keeps the raw bytes, and
 * composeFrame decodes a frame's parts from them at each call.
 */
#include "graphics/sprite/BattleHudSheet.h"

#include "base/ByteReader.h"
#include "base/Lzss.h"
#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kBattleDataFile = 3, kSheetSection = 1;

/// Of the sheet and of each frame: a count, and two bytes that mean nothing.
constexpr size_t kHeaderSize = 4;

struct StoredPart {
    s16 u, v;
    u8 width, unused5;
    u8 height, unused7;
    s16 x, y;
    u32 unused12;
    u16 depth;
    u16 paletteX, paletteY;
    u16 pageX;
    u8 unused24;
    s8 band;
    u16 unused26;
};

// Parts are read straight into this struct, so padding or a changed field would shift every part
// after the first.
static_assert(sizeof(StoredPart) == 28);

size_t framePosition(ByteSpan sheet, s32 index)
{
    // The table follows the header with two bytes for each frame, so the offset of frame 3 is at
    // byte 10. The index must already be in range.
    return loadAt<u16>(sheet, kHeaderSize + 2 * index);
}

SpriteCell cellOf(const StoredPart& part, s32 x, s32 y)
{
    // The texel's column is added to the page's x: a u of 100 adds 6 at depth 0 and 25 at any
    // other. The band moves the y by whole pages, and may be negative.
    const TexturePage page{(part.pageX & -kPageAlignment) + (part.u >> (part.depth == 0 ? 4 : 2)),
                           part.v + kPageTexels * part.band, TexelDepth(part.depth & 3), BlendMode::Add};
    return {wrap16(x + part.x),
            wrap16(y + part.y),
            u8(part.u),
            u8(part.v),
            part.width,
            part.height,
            encodeTexturePage(page),
            encodeClutWord({part.paletteX, part.paletteY})};
}

} // namespace

std::optional<s32> BattleHudSheet::composeFrame(s32 index, s32 x, s32 y, std::vector<SpriteCell>& cells) const
{
    // A frame that doesn't exist gives no value, which a caller can tell from an existing frame of
    // 0 parts.
    if (index < 0 || index >= frameCount)
        return std::nullopt;
    const size_t frame = framePosition(bytes, index);
    // The offset and the count are used as stored here, so this relies on the checks that
    // readBattleHudSheet made.
    const s32 partCount = loadAt<s16>(bytes, frame);
    ByteReader in(bytes, frame + kHeaderSize);
    for (s32 part = 0; part < partCount; ++part)
        cells.push_back(cellOf(in.read<StoredPart>(), x, y));
    return partCount;
}

Result<BattleHudSheet> readBattleHudSheet(Bytes bytes)
{
    if (bytes.size() < kHeaderSize)
        return failure("the battle's HUD sheet is shorter than its table");
    const s32 frameCount = loadAt<u16>(bytes, 0);
    // The table has to be known to fit before the loop, because framePosition reads from it.
    if (!spanHolds(bytes, kHeaderSize, 2 * frameCount))
        return failure("the battle's HUD sheet's table runs past it");
    for (s32 index = 0; index < frameCount; ++index) {
        const size_t frame = framePosition(bytes, index);
        if (!spanHolds(bytes, frame, kHeaderSize + sizeof(StoredPart) * std::max<s16>(loadAt<s16>(bytes, frame), 0)))
            return failure("a frame of the battle's HUD sheet runs past it");
    }
    return BattleHudSheet{std::move(bytes), frameCount};
}

Result<BattleHudSheet> loadBattleHudSheet(const DiscImage& disc, const DiscFileIndex& index)
{
    const DiscFileRecord* record = index.find(kBattleDirectory, kBattleDataFile);
    if (!record)
        return failure("the disc lacks the battle's data file");
    CORVATH_TRY(file, disc.readFile(*record));
    CORVATH_TRY(sheet, decodeLzssSection(file, kSheetSection));
    return readBattleHudSheet(std::move(sheet));
}

} // namespace corvath
