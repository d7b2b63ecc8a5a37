/*
 * Finds and reads the battle's sprite and image files by directory and file number.
 * loadBattleEffects must run first: it copies the character tables out of the setup program and
 * works out the effect count, and the methods then read from the disc at each call, keeping
 * nothing. Effects lie in pairs, a sprite file followed by its image file, and their numbers are
 * checked against the count; character numbers are not checked.
 */
#include "battleview/files/BattleSpriteSources.h"

#include "base/ByteReader.h"
#include "disc/files/DiscFileIndex.h"

#include <cstring>

namespace corvath {

namespace {

constexpr u32 kSetupDirectory = 12;
constexpr s32 kSetupProgram = 4;
constexpr s32 kSetupFile2 = 2;
constexpr u32 kEffectsDirectory = 14;
constexpr s32 kEffectsCountRecord = 1;
constexpr s32 kFirstEffectFile = 34;
constexpr u32 kCommonDirectory = 44;
constexpr u32 kCharacterDirectory = 45;

/// Where the setup program keeps its tables.
constexpr size_t kCharacterFilesAt = 21948;
constexpr size_t kImageWidthsAt = 22060;
constexpr size_t kImagesXAt = 22072;
// The 16-bit x is the last value read, so this one bound covers the other tables too: the files
// end at 21948 + 88 = 22036 and the widths at 22060 + 12 = 22072.
constexpr size_t kSetupTablesEnd = kImagesXAt + 2;

/// An effect's image file this small holds no images.
constexpr s64 kImagelessSize = 16;
// Compared with a file's first bytes only; what follows the text doesn't matter.
constexpr std::string_view kPlaceholderText = "It's CDMAKE Dummy !";

std::string numbered(std::string_view before, u32 number, std::string_view after)
{
    return concat(before, number, after);
}

} // namespace

Result<BattleSpriteSources> loadBattleEffects(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(setup, readDiscFileOrFail(disc, index, kSetupDirectory, kSetupProgram, FileLength::Exact));
    if (setup.size() < kSetupTablesEnd)
        return failure("the battle's setup program is too short for its tables of the characters' files and textures");
    BattleSpriteSources sources;
    // Only the addresses are kept, so the disc and its index must outlive the sources and every
    // copy of them.
    sources.disc = &disc;
    sources.index = &index;
    // Eleven characters with two 32-bit file numbers each; the copy below relies on the struct
    // having no padding.
    static_assert(sizeof(sources.characterFiles) == 88);
    std::memcpy(sources.characterFiles.data(), setup.data() + kCharacterFilesAt, sizeof(sources.characterFiles));
    std::memcpy(sources.characterImageWidths.data(), setup.data() + kImageWidthsAt, 12);
    sources.characterImagesX = loadAt<u16>(setup, kImagesXAt);

    const DiscFileRecord* count = index.find(kEffectsDirectory, kEffectsCountRecord);
    // The count record holds a negative size instead of a file's length. -34 is the first value
    // that yields an effect, as (-32 + 34) / 2 = 1, while -33 would round down to none.
    if (!count || count->size >= -33)
        return failure("the disc has no battle effects");
    // A size of -232 gives (-32 + 232) / 2 = 100 effects, numbered 0 to 99.
    sources.effectCount = static_cast<s32>((-32 - s64{count->size}) / 2);
    return sources;
}

Result<BattleSpriteFile> BattleSpriteSources::characterBattleSprite(u32 character) const
{
    return parseNamedBattleSpriteFile(readDiscFileOrFail(*disc, *index, kCharacterDirectory,
                                                         s32(characterFiles[character].battleSprite),
                                                         FileLength::Exact),
                                      numbered("character ", character, "'s battle sprite"));
}

Result<BattleSpriteFile> BattleSpriteSources::characterAttacks(u32 character) const
{
    auto file =
        parseNamedBattleSpriteFile(readDiscFileOrFail(*disc, *index, kCharacterDirectory,
                                                      s32(characterFiles[character].attacks), FileLength::Exact),
                                   numbered("character ", character, "'s attacks"));
    // The parser can't tell an attack file from another sprite file, so the mark is set here, and
    // only on a file that parsed.
    if (file.ok())
        file->isAttackFile = true;
    return file;
}

Result<BattleSpriteFile> BattleSpriteSources::effectSprite(s32 effect) const
{
    if (effect < 0 || effect >= effectCount)
        return failure("the disc has no battle effect ", effect);
    // Effect 0 is file 34 and effect 5 is file 44; the odd number after each is that effect's
    // image file.
    return parseNamedBattleSpriteFile(
        readDiscFileOrFail(*disc, *index, kEffectsDirectory, 2 * effect + kFirstEffectFile, FileLength::Exact),
        concat("effect ", effect));
}

bool BattleSpriteSources::isPlaceholderEffect(s32 effect) const
{
    // A number out of range, like a failed read below, counts as no placeholder, so a caller that
    // goes on to effectSprite gets the error from there.
    if (effect < 0 || effect >= effectCount)
        return false;
    const auto bytes =
        readDiscFileOrFail(*disc, *index, kEffectsDirectory, 2 * effect + kFirstEffectFile, FileLength::Exact);
    return bytes.ok() && bytes->size() >= kPlaceholderText.size() &&
           std::equal(kPlaceholderText.begin(), kPlaceholderText.end(), bytes->begin());
}

Result<Bytes> BattleSpriteSources::effectImages(s32 effect) const
{
    if (effect < 0 || effect >= effectCount)
        return failure("the disc has no battle effect ", effect);
    const s32 file = 2 * effect + kFirstEffectFile + 1;
    const DiscFileRecord* record = index->find(kEffectsDirectory, file);
    // Sizes are compared after rounding up to whole words: 13 to 16 bytes count as 16 and hold no
    // images, 17 counts as 20 and is read. A missing record or a size that isn't positive is left
    // to the read below.
    if (record && record->size > 0 && (s64{record->size} + 3) / 4 * 4 <= kImagelessSize)
        return Bytes{};
    // The one read here by whole sectors, so the bytes may run on past the size in the record.
    return readDiscFileOrFail(*disc, *index, kEffectsDirectory, file, FileLength::WholeSectors);
}

Result<BattleSpriteFile> BattleSpriteSources::commonEffects() const
{
    return parseNamedBattleSpriteFile(readDiscFileOrFail(*disc, *index, kCommonDirectory, 2, FileLength::Exact),
                                      "the common effects");
}

Result<Bytes> BattleSpriteSources::commonEffectImages() const
{
    return readDiscFileOrFail(*disc, *index, kCommonDirectory, 1, FileLength::Exact);
}

Result<Bytes> BattleSpriteSources::commonFile3() const
{
    return readDiscFileOrFail(*disc, *index, kCommonDirectory, 3, FileLength::Exact);
}

Result<Bytes> BattleSpriteSources::commonFile5() const
{
    return readDiscFileOrFail(*disc, *index, kCommonDirectory, 5, FileLength::Exact);
}

Result<Bytes> BattleSpriteSources::commonFile7() const
{
    return readDiscFileOrFail(*disc, *index, kCommonDirectory, 7, FileLength::Exact);
}

Result<Bytes> BattleSpriteSources::setupFile2() const
{
    return readDiscFileOrFail(*disc, *index, kSetupDirectory, kSetupFile2, FileLength::Exact);
}

} // namespace corvath
