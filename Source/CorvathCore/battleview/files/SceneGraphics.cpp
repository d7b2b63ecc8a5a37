/*
 * Lists the scenes on the disc, lays a scene's images out in VRAM and makes its enemies.
 * layoutSceneImageSets gives every entry a column, which is then passed as x to
 * PlacedImageSets::place or makeSceneEntryEnemies. Entries can share an earlier one's images or
 * model, so both must be called in entry order: the placer numbers sets as they are placed, and
 * the enemies of later sharing entries are made together with the first's.
 */
#include "battleview/files/SceneGraphics.h"

#include "base/ByteReader.h"
#include "battleview/BattleMachine.h"
#include "battleview/objects/ObjectOperations.h"
#include "disc/files/DiscFileIndex.h"
#include "graphics/vram/Vram.h"

namespace corvath {

namespace {

constexpr u32 kFirstImageX = 320;
constexpr u32 kImageStride = 64;
// With x in steps of 64, column 704 is still used and 768 goes back to 0.
constexpr u32 kImageWrap = 705;

/// The flags of the `index`th of `count` enemies made from one entry: the later ones share the first's model.
u8 groupFlags(u32 index, u32 count)
{
    // A single enemy gets 0x80; a group of three gets 0x82, 0x87 and 0x85, so the first and the
    // last can be told from those between.
    constexpr u8 kNotOwner = 0x80;
    if (count == 1)
        return kNotOwner;
    if (index == 0)
        return kNotOwner | 0x02;
    return kNotOwner | (index + 1 == count ? 0x05 : 0x07);
}

} // namespace

std::vector<u32> listBattleScenes(const DiscFileIndex& index)
{
    std::vector<u32> scenes;
    for (u32 scene = 0;; ++scene) {
        const DiscFileRecord* record = index.find(kSceneGraphicsDirectory, sceneGraphicsFile(scene));
        if (!record)
            break;
        // The record's position is traced back to its directory, which ends the search once the
        // file numbers run on into another one.
        const std::optional<DiscFileName> name = index.locate(static_cast<size_t>(record - index.records.data()));
        if (!name || name->directory != kSceneGraphicsDirectory)
            break;
        // An entry without a file leaves a gap in the numbers but doesn't end the list.
        if (record->size > 0)
            scenes.push_back(scene);
    }
    return scenes;
}

Result<std::vector<ImageSetImage>> readImageSet(ByteSpan bytes, u32 offset)
{
    // Offsets come from the file, so the sums are made in 64 bits, where they can't wrap and slip
    // past the checks.
    if (u64{offset} + 4 > bytes.size())
        return failure("an image set lies past its file");
    const u32 count = loadAt<u32>(bytes, offset);
    if (count > kImageSetLimit || u64{offset} + 4 + 4 * u64{count} > bytes.size())
        return failure("an image set's table runs past its file");
    std::vector<ImageSetImage> images;
    for (u32 i = 0; i < count; ++i) {
        // Image offsets count from the start of the set, not of the file.
        const u64 at = u64{offset} + loadAt<u32>(bytes, offset + 4 + 4 * i);
        if (at + 4 > bytes.size())
            return failure("an image set's image lies past its file");
        const u16 width = loadAt<u16>(bytes, at), height = loadAt<u16>(bytes, at + 2);
        // Pixels take two bytes each behind a 4-byte size: an image of 64 by 256 needs 32772
        // bytes.
        if (at + 4 + 2 * u64{width} * height > bytes.size())
            return failure("an image set's image runs past its file");
        // The pixel position is kept from the start of the file, so that it can be used on the
        // scene's bytes directly.
        images.push_back({width, height, static_cast<u32>(at + 4)});
    }
    return images;
}

std::optional<std::vector<u32>> layoutSceneImageSets(const SceneGraphics& scene)
{
    std::vector<u32> columns;
    u32 x = kFirstImageX + kImageStride * scene.firstColumn;
    for (const SceneGraphicsEntry& entry : scene.entries) {
        // Pushed for sharing entries too, which keeps the columns in step with the entries, though
        // such an entry takes no room.
        columns.push_back(x);
        if (entry.shares())
            continue;
        // A model takes one column of 64 and goes on without the wrap test below.
        if (entry.isModel()) {
            x += kImageStride;
            continue;
        }
        const Result<std::vector<ImageSetImage>> images = readImageSet(scene.bytes, entry.second);
        if (images.failed())
            return std::nullopt;
        // From first column 0, a set of three images at 320 puts the next entry at 512. The wrap
        // moves the next entry only; the images within a set are not split.
        x += kImageStride * static_cast<u32>(images->size());
        if (x >= kImageWrap)
            x = 0;
    }
    return columns;
}

u32 PlacedImageSets::place(const SceneGraphics& scene, const SceneGraphicsEntry& entry, u32 x, Vram& vram)
{
    // For a sharing entry, the second value is the number of a set already placed, counted in the
    // order of placing. One not placed yet gives 0, the sign of failure.
    if (entry.shares())
        return entry.second < count ? columns[entry.second] | kPlacedMark : 0;
    const Result<std::vector<ImageSetImage>> images = readImageSet(scene.bytes, entry.second);
    if (images.failed() || count == kLimit)
        return 0;
    for (u32 i = 0; i < images->size(); ++i) {
        const ImageSetImage& image = (*images)[i];
        VramImage written{
            VramRect::of(static_cast<s32>(x + kImageStride * i), kSceneImageRow, image.width, image.height), {}};
        written.pixels.resize(written.rect.area());
        // These reads have no check of their own; readImageSet has made sure that the whole image
        // lies in the file.
        for (size_t p = 0; p < written.pixels.size(); ++p)
            written.pixels[p] = loadAt<u16>(scene.bytes, image.pixels + 2 * p);
        vram.writeImage(written);
    }
    // Recorded only after the images are written, so a failed set takes no number.
    columns[count++] = static_cast<u16>(x);
    return x | kPlacedMark;
}

std::optional<SceneEnemiesMade> makeSceneEntryEnemies(BattleMachine& machine, const SceneGraphics& scene, u32 a, u32 x,
                                                      std::array<u8, 8>& enemyEntries)
{
    u32 count = 0;
    // The whole group is counted before any object is made, because groupFlags must know which
    // enemy is the last.
    for (const u8 entry : enemyEntries)
        count += entry == a ? 1 : 0;
    for (u32 i = a + 1; i < scene.entries.size(); ++i) {
        const SceneGraphicsEntry& later = scene.entries[i];
        if (!later.isModel() || !later.shares() || later.second != a)
            continue;
        for (u8& entry : enemyEntries)
            if (entry == i) {
                // Renaming the enemy to the first entry brings it into this group, and a later
                // call for its old entry then finds nobody. With entry 3 sharing entry 1, enemies
                // 1, 3, 3 become 1, 1, 1.
                entry = static_cast<u8>(a);
                ++count;
            }
    }
    SceneEnemiesMade made;
    if (a >= scene.entries.size() || a >= SceneGraphicsEntry::kFirstOffset)
        return made;
    const SceneGraphicsEntry& entry = scene.entries[a];
    for (u32 k = 0; k < enemyEntries.size(); ++k) {
        if (enemyEntries[k] != a)
            continue;
        // The test is the same for each enemy of the entry, so it fails before the first object is
        // made. An entry that no enemy uses is not tested.
        if (entry.first >= scene.keptData || entry.second >= scene.bytes.size())
            return std::nullopt;
        const ByteSpan bytes = scene.bytes;
        // The model's bytes stop where the kept data begin, while the motion's run to the end of
        // the file.
        const ByteSpan model = bytes.subspan(entry.first, scene.keptData - entry.first);
        const ByteSpan motion = bytes.subspan(entry.second);
        // The eight enemies take slots 3 to 10.
        const u32 slot = k + 3;
        // Taking the count made so far off the slot gives neighbours in a group one palette row:
        // slots 3, 4 and 5 all come to 3.
        makeObjectFromPacks(machine, static_cast<s32>(slot), groupFlags(made.count, count), motion, model,
                            static_cast<s16>(x), kSceneImageRow,
                            static_cast<s16>(kEnemyPaletteRow + slot - made.count));
        made.slots[made.count++] = static_cast<u8>(slot);
    }
    return made;
}

} // namespace corvath
