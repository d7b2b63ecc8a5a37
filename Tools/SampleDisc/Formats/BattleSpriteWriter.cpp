/*
 * Rebuilds a sprite file with more sections behind its first three, and lays out the setup
 * program's tables at their fixed places. Since the longer offset table moves the data, sections
 * are cut out and given new offsets instead of being copied with the old ones.
 */
#include "Formats/BattleSpriteWriter.h"

#include "Formats/BuildError.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace sample {

namespace {

constexpr u32 kSpriteSections = 3;

/// Where the setup program keeps the tables.
constexpr size_t kCharacterFilesAt = 21948;
constexpr size_t kImageWidthsAt = 22060;

} // namespace

Bytes writeBattleSpriteFile(ByteSpan sprite, const std::vector<Bytes>& furtherSections)
{
    if (loadAt<u32>(sprite, 0) != kSpriteSections)
        refuse("a battle sprite file starts with a sprite file of three sections");
    std::vector<ByteSpan> sections;
    for (u32 index = 0; index < kSpriteSections; ++index) {
        // A section ends where the next offset points, so the last one reads the end offset that
        // follows the table.
        const u32 start = loadAt<u32>(sprite, 4 + 4 * index), end = loadAt<u32>(sprite, 8 + 4 * index);
        if (end < start || end > sprite.size())
            refuse("a sprite file's section ", index, " lies past it");
        sections.push_back(sprite.subspan(start, end - start));
    }
    for (const Bytes& section : furtherSections)
        sections.push_back(section);

    ByteWriter out;
    out.write<u32>(static_cast<u32>(sections.size()));
    // Room for one offset per section and the end, filled in as the places become known.
    out.fill(4 * (sections.size() + 1));
    for (size_t index = 0; index < sections.size(); ++index) {
        out.writeAt<u32>(4 + 4 * index, static_cast<u32>(out.size()));
        out.bytes(sections[index]);
        out.alignTo(4);
    }
    out.writeAt<u32>(4 + 4 * sections.size(), static_cast<u32>(out.size()));
    return out.take();
}

Bytes writeBattleSetupProgram(const BattleSetupTables& tables)
{
    ByteWriter out;
    // Everything before and between the tables is padding.
    out.padTo(kCharacterFilesAt);
    for (const auto& files : tables.characterFiles) {
        out.write<u32>(files[0]);
        out.write<u32>(files[1]);
    }
    out.padTo(kImageWidthsAt);
    out.bytes(tables.imageWidths);
    out.write<u16>(tables.imagesX);
    out.alignTo(4);
    return out.take();
}

} // namespace sample
