/*
 * Checks which texture cells are exported for characters, effects and the common effects, by the
 * names under which a visitor receives them. The sources come from a small disc through
 * loadBattleEffects, and each export runs with a log's visitor. Errors from reading a file come
 * back as the export's own result.
 */
#include "battleview/files/BattleSpriteSources.h"
#include "battleview/files/BattleTextureCells.h"

#include "BattleFileFixtures.h"
#include "Support/Results.h"
#include "graphics/texture/TextureRef.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

// The visitor holds a pointer to its log, so the log must outlive it. Names arrive as views and
// are stored as strings of their own, and they add up over several exports until the log is
// dropped.
struct CellLog {
    std::vector<std::string> names;
    TextureCellVisitor visitor()
    {
        return [this](const Vram&, const TextureRef&, std::string_view name) { names.emplace_back(name); };
    }
};

TEST(BattleTextureCells, ACharactersCellsAreNamedForTheirFiles)
{
    const auto opened = test::battleFilesDisc();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    CellLog log;
    EXPECT_OK(exportCharacterCells(*sources, 0, log.visitor()));
    EXPECT_THAT(log.names, testing::ElementsAre("cells-0", "attacks-cells-0"));
    // The battle sprite is read before the attacks: this character's attack file is missing as
    // well, but it is the sprite's error that comes back.
    EXPECT_EQ(exportCharacterCells(*sources, 2, log.visitor()).error(),
              "character 2's battle sprite: not a sprite file: it does not start with at least three sections");
}

TEST(BattleTextureCells, APlaceholderEffectHasNoCells)
{
    const auto opened = test::battleFilesDisc();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    CellLog log;
    // A placeholder counts as a success with nothing to visit, unlike effect 2 below, which does
    // not exist and gives an error.
    EXPECT_OK(exportEffectCells(*sources, 1, log.visitor()));
    EXPECT_TRUE(log.names.empty());
    // Effect 0's image file holds no images, so its cells are cut from an empty VRAM.
    EXPECT_OK(exportEffectCells(*sources, 0, log.visitor()));
    EXPECT_THAT(log.names, testing::ElementsAre("cells-0"));
    EXPECT_EQ(exportEffectCells(*sources, 2, log.visitor()).error(), "the disc has no battle effect 2");
}

TEST(BattleTextureCells, TheCommonEffectsNeedTheirWholeImageList)
{
    const auto opened = test::battleFilesDisc();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    CellLog log;
    EXPECT_OK(exportCommonEffectCells(*sources, log.visitor()));
    EXPECT_THAT(log.names, testing::ElementsAre("cells-0"));

    sample::DiscBuilder disc;
    disc.addFile(12, 4, sample::writeBattleSetupProgram({}));
    disc.addCount(14, 1, 34);
    // The list's ten bytes are too few for the image they announce. The sprite file beside it is
    // sound, so the error can only come from the images.
    disc.addFile(44, 1, Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0x11});
    disc.addFile(44, 2, sample::writeBattleSpriteFile(test::smallSpriteFile()));
    const auto broken = disc.open();
    const auto brokenSources = loadBattleEffects(broken.image, broken.index);
    ASSERT_OK(brokenSources);
    EXPECT_EQ(exportCommonEffectCells(*brokenSources, log.visitor()).error(),
              "the common effects' images run past their file");
}

TEST(BattleTextureCells, EffectSectionsAreNumberedAmongAllTheFilesSections)
{
    sample::DiscBuilder disc;
    // Loading needs the setup program and a count that gives at least one effect, so both are
    // placed before the effect's own two files, 34 and 35.
    disc.addFile(12, 4, sample::writeBattleSetupProgram({}));
    disc.addCount(14, 1, 34);
    disc.addFile(
        14, 34,
        sample::writeBattleSpriteFile(test::smallSpriteFile(), {test::tagged("seds", 8), test::smallSpriteFile()}));
    disc.addFile(14, 35, Bytes(8, 0));
    const auto opened = disc.open();
    const auto sources = loadBattleEffects(opened.image, opened.index);
    ASSERT_OK(sources);
    CellLog log;
    EXPECT_OK(exportEffectCells(*sources, 0, log.visitor()));
    // The seds section is number 0 and has no cells, but it still takes up a number, so the nested
    // sprite is section 1 and not section 0.
    EXPECT_THAT(log.names, testing::ElementsAre("cells-0", "section-1-cells-0"));
}

} // namespace
} // namespace corvath
