/*
 * Splits a sprite container into the sprite in its first three sections and the sections added
 * behind them, told apart by their first four bytes. parseBattleSpriteFile walks the offset table
 * and fails as a whole if one section is out of bounds or unreadable, so a caller gets a complete
 * result or none. Sections without a known tag are taken for sprites.
 */
#include "battleview/files/BattleSpriteFile.h"

#include "base/ByteReader.h"
#include "graphics/colour/AlternateColours.h"

namespace corvath {

namespace {

constexpr std::string_view kSoundBankTag = "wds ";
constexpr std::string_view kEffectSetTag = "seds";
/// The sprite's own three sections come before those the container adds.
constexpr u32 kFirstAddedSection = 3;

// Reads the tag's four bytes without a bounds check, so the caller must have made sure that they
// lie in the file.
bool hasTag(ByteSpan bytes, u32 at, std::string_view tag)
{
    return std::equal(tag.begin(), tag.end(), bytes.begin() + at);
}

} // namespace

Result<BattleSpriteFile> parseBattleSpriteFile(ByteSpan bytes)
{
    CORVATH_TRY(sprite, readSpriteFileLenient(bytes));
    const u32 count = loadAt<u32>(bytes, 0);
    // The table is the count, one start for each section and a closing end: with 5 sections, 4 * 5
    // + 8 = 28 bytes.
    if (bytes.size() < 4 * u64{count} + 8)
        return failure("a battle sprite file's sections run past it");

    BattleSpriteFile file;
    for (u32 index = kFirstAddedSection; index < count; ++index) {
        // A section ends where the next begins: section 3 has its start at byte 16 and its end at
        // byte 20.
        const u32 start = loadAt<u32>(bytes, 4 + 4 * u64{index});
        const u32 end = loadAt<u32>(bytes, 8 + 4 * u64{index});
        // The four bytes past the start are asked for even of a shorter section, since hasTag
        // reads them unchecked.
        if (bytes.size() < u64{start} + 4 || end < start || bytes.size() < end)
            return failure("a battle sprite file's section ", index, " lies past it");
        BattleSpriteSection section{BattleSpriteSectionKind::Sprite, start, end - start};
        std::optional<SpriteFile> own;
        if (hasTag(bytes, start, kSoundBankTag)) {
            section.kind = BattleSpriteSectionKind::SoundBank;
        } else if (hasTag(bytes, start, kEffectSetTag)) {
            section.kind = BattleSpriteSectionKind::EffectSet;
        } else {
            auto read = readSpriteFile(bytes.subspan(start, end - start));
            if (read.failed())
                return failure("a battle sprite file's section ", index, ": ", read.error());
            own = std::move(read).value();
        }
        // Both lists grow in the same pass, which keeps their indices in step.
        file.sections.push_back(section);
        file.sectionSprites.push_back(std::move(own));
    }
    file.sprite = std::move(sprite);
    return file;
}

Result<BattleSpriteFile> parseNamedBattleSpriteFile(const Result<Bytes>& read, std::string_view name)
{
    if (read.failed())
        return failure(read.error());
    auto parsed = parseBattleSpriteFile(*read);
    if (parsed.failed())
        return failure(name, ": ", parsed.error());
    return parsed;
}

void BattleSpriteFile::recolorPaletteOranges()
{
    // The qualifier is needed: the member's own name hides the free function here.
    corvath::recolorPaletteOranges(sprite.bytes);
    for (std::optional<SpriteFile>& section : sectionSprites)
        if (section)
            corvath::recolorPaletteOranges(section->bytes);
}

} // namespace corvath
