/*
 * Finds a battle scene's graphics file, reads it whole and splits its header and entry table into
 * a list, keeping the bytes for the offsets to point into. Entries are checked here against the
 * file's layout: header, entries, model data up to the kept offset, then the rest.
 */
#include "gears/packs/SceneGraphicsFile.h"

#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"

namespace corvath {

Result<SceneGraphics> loadSceneGraphics(const DiscImage& disc, const DiscFileIndex& index, s32 scene)
{
    // A negative scene is not looked up, as scene -1 would otherwise become file 1.
    const DiscFileRecord* record = scene < 0 ? nullptr : index.find(kSceneGraphicsDirectory, sceneGraphicsFile(scene));
    if (!record || record->size < 1)
        return failure("the disc lacks scene ", scene, "'s graphics");
    CORVATH_TRY(bytes,
                readDiscFileOrFail(disc, index, kSceneGraphicsDirectory, sceneGraphicsFile(scene), FileLength::Exact));
    return parseSceneGraphics(std::move(bytes));
}

Result<SceneGraphics> parseSceneGraphics(Bytes bytes)
{
    if (bytes.size() < SceneGraphics::kHeaderSize)
        return failure("a scene's graphics file is shorter than its header");
    ByteReader in(bytes);
    const u8 count = in.read<u8>();
    const u8 firstColumn = in.read<u8>();
    in.skip(2);
    const u32 kept = in.read<u32>();
    // Three entries end at 8 + 12 * 3 = 44, so the kept data may start at 44 at the earliest.
    const u64 entriesEnd = u64{SceneGraphics::kHeaderSize} + u64{SceneGraphicsEntry::kSize} * count;
    if (bytes.size() < entriesEnd || kept < entriesEnd || kept > bytes.size())
        return failure("a scene's graphics entries or kept data run past the file");

    SceneGraphics scene{.firstColumn = firstColumn, .keptData = kept};
    for (u32 i = 0; i < count; ++i) {
        SceneGraphicsEntry entry;
        entry.first = in.read<u32>();
        entry.second = in.read<u32>();
        entry.kind = in.read<u8>();
        in.skip(2);
        entry.spriteByte = in.read<u8>();
        // A first offset of 8 or more must lie behind the entries and before the kept data; a
        // smaller one stands for none.
        const bool firstOutside =
            entry.first >= SceneGraphicsEntry::kFirstOffset && (entry.first >= kept || entry.first < entriesEnd);
        const bool secondOutside = entry.second >= SceneGraphicsEntry::kFirstOffset && entry.second >= bytes.size();
        if (firstOutside || secondOutside)
            return failure("a scene's graphics entry ", i, " points past the file");
        scene.entries.push_back(entry);
    }
    // Moved last, because the reader and the size checks above still use the bytes.
    scene.bytes = std::move(bytes);
    return scene;
}

} // namespace corvath
