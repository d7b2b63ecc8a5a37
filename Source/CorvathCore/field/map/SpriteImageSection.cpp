/*
 * Collects the images that a map's archive carries in two of its sections, which both open with a
 * count and offsets. Entries of the first are runs of TIMs; those of the second are sets of raw
 * images, matched by index to the sprite slots, which say where in VRAM a set begins. Any failure
 * discards the whole list.
 */
#include "field/map/SpriteImageSection.h"

#include "base/ByteReader.h"
#include "field/map/FieldArchive.h"
#include "graphics/images/Tim.h"
#include "graphics/texture/TextureWords.h"

#include <algorithm>
#include <iterator>

namespace corvath {
namespace {

Outcome readImageSet(ByteSpan set, const SpritePlacement& place, std::vector<VramImage>& images)
{
    CORVATH_TRY(entries, parseOffsetList(set));
    s32 x = place.x;
    for (const ByteSpan entry : entries) {
        ByteReader in(entry);
        const s16 width = in.read<s16>();
        const s16 height = in.read<s16>();
        if (in.overran())
            return failure("sprite image has no size");
        const VramRect rect = VramRect::of(x, place.y, width, height);
        images.push_back({.rect = rect, .pixels = in.array<u16>(rect.area())});
        // The signs need a test of their own, as two negative sizes multiply to a positive area.
        // The image is in the list by now, but the failure makes the caller drop that list.
        if (width < 0 || height < 0 || in.overran())
            return failure("sprite image runs past its section");
        x += kPageAlignment; // the images of a set lie a texture page apart
    }
    return {};
}

} // namespace

Result<std::vector<ByteSpan>> parseOffsetList(ByteSpan block)
{
    ByteReader in(block);
    const s32 count = in.read<s32>();
    if (in.overran())
        return failure("list has no count");
    // A negative count reads as an empty list.
    const auto offsets = in.array<u32>(static_cast<u32>(std::max(count, 0)));
    if (in.overran())
        return failure("list's offsets run past it");

    std::vector<ByteSpan> entries;
    for (const u32 offset : offsets) {
        // An offset equal to the block's size passes and gives an empty entry.
        if (offset > block.size())
            return failure("list entry ", entries.size(), " lies past it");
        // The entries are views into `block`, which must outlive them.
        entries.push_back(block.subspan(offset));
    }
    return entries;
}

Result<std::vector<VramImage>> readSpriteImageSection(const FieldArchive& archive)
{
    std::vector<VramImage> images;
    CORVATH_TRY(runs, parseOffsetList(archive.section(MapSection::Tims)).withContext("TIM section"));
    for (const ByteSpan run : runs) {
        CORVATH_TRY(tims, readTimSequence(run));
        std::ranges::move(tims, std::back_inserter(images));
    }

    CORVATH_TRY(sets, parseOffsetList(archive.section(MapSection::SpriteImages)).withContext("sprite image section"));
    // Keeps the slot index below within `spriteSlots`. Fewer sets than slots are fine.
    if (sets.size() > kSpriteSlotCount)
        return failure("sprite image section has more sets than there are sprite slots");
    for (size_t slot = 0; slot < sets.size(); ++slot)
        if (archive.spriteSlots[slot].inUse)
            CORVATH_CHECK(
                readImageSet(sets[slot], archive.spriteSlots[slot], images).withContext(concat("sprite slot ", slot)));
    return images;
}

} // namespace corvath
