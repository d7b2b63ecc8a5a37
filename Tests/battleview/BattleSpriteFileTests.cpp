/*
 * Tests the reading of battle sprite files, first from bytes built in memory and then through the
 * tables of a small disc. A file starts with a section count and a table of offsets; the first
 * three sections belong to the sprite itself, so the parser's list of further sections begins with
 * section 3. The damage tests change single words of that header and compare the whole error text.
 * The disc tests go through loadBattleEffects, whose result hands out the files of a character or
 * an effect on request.
 */
#include "battleview/files/BattleSpriteFile.h"
#include "battleview/files/BattleSpriteSources.h"

#include "BattleFileFixtures.h"
#include "Formats/DiscBuilder.h"
#include "Support/Mutation.h"
#include "Support/Results.h"

#include "base/ByteReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvath {
namespace {

using test::smallSpriteFile;

using test::tagged;

// Works on its own copy, since the file comes by value. The offset table follows the four-byte
// count, so section 3's entry is at byte 4 + 4 * 3 = 16. Nothing checks the entry against the
// count, so the section must be one that the file has.
Bytes withSectionOffset(Bytes file, u32 section, u32 offset)
{
    std::memcpy(file.data() + 4 + 4 * section, &offset, 4);
    return file;
}

TEST(BattleSpriteFile, APlainSpriteHasNoFurtherSections)
{
    const auto file = parseBattleSpriteFile(sample::writeBattleSpriteFile(smallSpriteFile()));
    ASSERT_OK(file);
    EXPECT_TRUE(file->sections.empty());
    EXPECT_FALSE(file->isAttackFile);
    EXPECT_EQ(file->sprite.frameCount(), 1u);
}

TEST(BattleSpriteFile, SortsItsSectionsByTheirTags)
{
    const Bytes bytes = sample::writeBattleSpriteFile(
        smallSpriteFile(), {tagged("wds ", 64), tagged("seds", 4), smallSpriteFile(0x3E0), tagged("seds", 12)});
    const auto file = parseBattleSpriteFile(bytes);
    ASSERT_OK(file);
    ASSERT_EQ(file->sections.size(), 4u);
    EXPECT_EQ(file->sections[0].kind, BattleSpriteSectionKind::SoundBank);
    EXPECT_EQ(file->sections[0].length, 64u);
    EXPECT_EQ(file->sections[1].kind, BattleSpriteSectionKind::EffectSet);
    EXPECT_EQ(file->sections[1].length, 4u);
    EXPECT_EQ(file->sections[2].kind, BattleSpriteSectionKind::Sprite);
    // The two lists run in parallel: entry 2 of both is the nested sprite, while a section that is
    // no sprite keeps an empty optional in its place.
    ASSERT_EQ(file->sectionSprites.size(), 4u);
    EXPECT_FALSE(file->sectionSprites[1].has_value());
    ASSERT_TRUE(file->sectionSprites[2].has_value());
    EXPECT_EQ(file->sectionSprites[2]->frameCount(), 1u);
    // Section offsets count from the start of the whole file, which the sprite's bytes still hold,
    // so the last section's tag can be read back through them.
    const ByteSpan effects = ByteSpan(file->sprite.bytes).subspan(file->sections[3].offset, 4);
    EXPECT_EQ(std::string(effects.begin(), effects.end()), "seds");
}

TEST(BattleSpriteFile, RefusesSectionsPastItsEnd)
{
    // The sprite's three sections and two tagged ones make five. Section 3 ends where section 4
    // starts, so moving either offset changes its length.
    const Bytes five = sample::writeBattleSpriteFile(smallSpriteFile(), {tagged("seds", 8), tagged("wds ", 8)});
    // Section 3 ends before it starts, then starts where its tag would pass the end.
    const u32 sectionThree = loadAt<u32>(five, 16);
    EXPECT_EQ(parseBattleSpriteFile(withSectionOffset(five, 4, sectionThree - 1)).error(),
              "a battle sprite file's section 3 lies past it");
    EXPECT_EQ(parseBattleSpriteFile(
                  withSectionOffset(withSectionOffset(five, 3, u32(five.size()) - 2), 4, u32(five.size()) - 2))
                  .error(),
              "a battle sprite file's section 3 lies past it");
    Bytes counted = five;
    // A count of size / 4 needs 4 + 4 * (size / 4) bytes for its table, which is more than a file
    // of any size has: 100 bytes would give 25 entries and need 104.
    const u32 tooMany = u32(five.size() / 4);
    std::memcpy(counted.data(), &tooMany, 4);
    EXPECT_EQ(parseBattleSpriteFile(counted).error(), "a battle sprite file's sections run past it");
}

TEST(BattleSpriteFile, ASpriteSectionMustHoldThreeSectionsOfItsOwn)
{
    Bytes twoSections = smallSpriteFile();
    const u32 two = 2;
    std::memcpy(twoSections.data(), &two, 4);
    // The nested sprite's own error is kept and gets the section's number in front. That number
    // counts the outer sprite's three sections, so the first further section is 3.
    const auto file = parseBattleSpriteFile(sample::writeBattleSpriteFile(smallSpriteFile(), {twoSections}));
    EXPECT_EQ(file.error(),
              "a battle sprite file's section 3: not a sprite file: it does not start with its three sections");
}

TEST(BattleSpriteFile, ANamedFileSaysWhichItIs)
{
    Bytes damaged = sample::writeBattleSpriteFile(smallSpriteFile(), {tagged("seds", 4), tagged("seds", 4)});
    const u32 five = 5000;
    std::memcpy(damaged.data(), &five, 4);
    // The name goes in front of a parsing error only. A failure to read the file already says
    // which file it was and passes through unchanged, so "x" does not appear below.
    EXPECT_EQ(parseNamedBattleSpriteFile(Result<Bytes>(damaged), "character 2's battle sprite").error(),
              "character 2's battle sprite: a battle sprite file's sections run past it");
    EXPECT_EQ(parseNamedBattleSpriteFile(Result<Bytes>(failure("the disc lacks file 9 of directory 45")), "x").error(),
              "the disc lacks file 9 of directory 45");
}

TEST(BattleSpriteFile, RecoloursTheOrangesOfEverySprite)
{
    // Red is the low five bits and green the next five: 14 * 32 + 31 = 479 = 0x01DF, with blue at
    // 0.
    const u16 orange = 0x01DF; // red 31, green 14
    auto file = parseBattleSpriteFile(
        sample::writeBattleSpriteFile(smallSpriteFile(orange), {smallSpriteFile(orange), tagged("seds", 4)}));
    ASSERT_OK(file);
    // The recolouring works in place, so copies are taken first. A nested sprite has bytes of its
    // own, and both sets must change.
    const Bytes before = file->sprite.bytes, sectionBefore = file->sectionSprites[0]->bytes;
    file->recolorPaletteOranges();
    EXPECT_NE(file->sprite.bytes, before);
    EXPECT_NE(file->sectionSprites[0]->bytes, sectionBefore);
}

TEST(BattleSpriteFile, DamagedFilesAreRefusedOrRead)
{
    const Bytes bytes =
        sample::writeBattleSpriteFile(smallSpriteFile(), {tagged("wds ", 16), smallSpriteFile(), tagged("seds", 8)});
    // The lambda passes on whether the parser took the damaged copy. Neither answer is wrong here,
    // as long as the parser comes back with one.
    test::forEachMutation(bytes, [](const Bytes& damaged) { return parseBattleSpriteFile(damaged).ok(); });
}

using test::battleFilesDisc;

TEST(BattleSpriteSources, FindsTheCharactersFilesThroughTheSetupTables)
{
    const auto opened = battleFilesDisc();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    EXPECT_EQ(sources->characterFiles[2].attacks, 23u);
    EXPECT_EQ(sources->characterImageWidths[1], 9);
    EXPECT_EQ(sources->characterImagesX, 128);
    EXPECT_EQ(sources->effectCount, 2);
    EXPECT_OK(sources->characterBattleSprite(0));
    const auto attacks = sources->characterAttacks(0);
    ASSERT_OK(attacks);
    EXPECT_TRUE(attacks->isAttackFile);
    EXPECT_EQ(attacks->sections.size(), 1u);
    EXPECT_EQ(sources->characterBattleSprite(2).error(),
              "character 2's battle sprite: not a sprite file: it does not start with at least three sections");
    EXPECT_EQ(sources->characterAttacks(2).error(), "the disc lacks file 23 of directory 45");
    EXPECT_OK(sources->commonEffects());
    EXPECT_EQ(sources->setupFile2()->size(), 30u);
    EXPECT_EQ(sources->commonFile7().error(), "the disc lacks file 7 of directory 44");
}

TEST(BattleSpriteSources, CountsTheEffectsAndKnowsTheirImagesAndPlaceholders)
{
    const auto opened = battleFilesDisc();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    EXPECT_OK(sources->effectSprite(0));
    EXPECT_EQ(sources->effectSprite(2).error(), "the disc has no battle effect 2");
    EXPECT_EQ(sources->effectSprite(-1).error(), "the disc has no battle effect -1");
    EXPECT_TRUE(sources->effectImages(0)->empty());     // 16 bytes: no images, and no read
    EXPECT_EQ(sources->effectImages(1)->size(), 2048u); // 17 bytes: read in whole sectors
    EXPECT_FALSE(sources->isPlaceholderEffect(0));
    EXPECT_TRUE(sources->isPlaceholderEffect(1));
    // Effect 2 lies past the count of 2. This question answers false for it, where effectSprite
    // gives an error.
    EXPECT_FALSE(sources->isPlaceholderEffect(2));
}

TEST(BattleSpriteSources, RefusesADiscWithoutEffectsOrSetupTables)
{
    // The two counts stand on either side of the limit: 34 still gives one effect, while 33 gives
    // none and makes the whole load fail.
    for (const auto& [count, effects] : {std::pair{34u, 1}, std::pair{33u, 0}}) {
        const auto opened = battleFilesDisc(count);
        const auto sources = loadBattleEffects(opened.image, opened.index);
        if (effects == 0)
            EXPECT_EQ(sources.error(), "the disc has no battle effects");
        else
            EXPECT_EQ(sources->effectCount, effects);
    }
    // The count of 40 is above the 34 that already yields an effect, so the refusal must come from
    // the setup program's length.
    sample::DiscBuilder disc;
    disc.addFile(12, 4, Bytes(22073, 0));
    disc.addCount(14, 1, 40);
    const auto opened = disc.open();
    EXPECT_EQ(loadBattleEffects(opened.image, opened.index).error(),
              "the battle's setup program is too short for its tables of the characters' files and textures");
}

} // namespace
} // namespace corvath
