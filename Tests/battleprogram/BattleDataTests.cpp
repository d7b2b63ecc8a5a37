#include "battleprogram/BattleData.h"

#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"

#include <gmock/gmock.h>

namespace corvath {
namespace {

TEST(BattleData, TheSampleDiscsBattleFilesAreGatheredWhole)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    Result<std::unique_ptr<BattleData>> data = loadBattleData(disc.image, disc.index, disc.executable);
    ASSERT_OK(data);
    EXPECT_EQ((*data)->programTables.knownVersion, 1);
    EXPECT_EQ((*data)->eventObjects.voiceSets[10], 31u);
    EXPECT_EQ((*data)->eventArchive.scripts.size(), 1u);
}

TEST(BattleData, TheBootedDiscIsTheBattlesStreamSource)
{
    test::BootedGame game;
    const GameDisc booted = game.kernel->currentDisc().value();
    EXPECT_EQ(game.kernel->battleData->streamSources[0], booted);
    EXPECT_EQ(game.kernel->battleData->streamSources[1], booted);
}

TEST(BattleData, TheFirstMissingFileEndsTheGathering)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    EXPECT_EQ(loadBattleData(disc.image, DiscFileIndex{}, disc.executable).error(),
              "the disc lacks the battle's data file");
}

TEST(BattleData, TheHudResourcesAreGatheredBeforeTheMarkerModel)
{
    // Both read the executable; the HUD's resources come first, so theirs is the sentence that stops the start.
    const sample::OpenedDisc disc = test::openSampleDisc();
    EXPECT_EQ(loadBattleData(disc.image, disc.index, ExeImage{}).error(), "the executable lacks the text's CLUTs");
}

} // namespace
} // namespace corvath
