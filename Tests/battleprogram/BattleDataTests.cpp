/*
 * Checks that loadBattleData gathers the battle's files from a disc image, its file index and the
 * executable, and that a missing piece comes back as an error sentence. One test goes through a
 * booted game instead, where the kernel's battle data must follow the voice disc and the voice
 * setting.
 */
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

TEST(BattleData, TheEventsReadTheirVoicesAndPortraitsFromTheVoicesInForce)
{
    test::BootedGame game;
    const GameDisc booted = game.kernel->currentDisc().value();
    // A reference to the kernel's live object, so the later checks see what applySettings changed.
    const BattleEventObjects& objects = game.kernel->battleData->eventObjects;
    EXPECT_EQ(objects.voiceDisc, booted.image);
    EXPECT_EQ(objects.portraitIndex, booted.fileIndex);

    // A Japanese voice disc 1, and the setting that asks for Japanese voices.
    const sample::OpenedDisc japanese = test::openSampleDisc();
    // Registering the disc switches nothing yet. The events move to it only once the changed copy
    // of the settings is applied, and the portraits then move with the voices.
    game.kernel->setVoiceDisc(VoiceLanguage::Japanese, 0, {&japanese.image, &japanese.index});
    EXPECT_EQ(objects.voiceDisc, booted.image) << "the booted release's voices are English";
    PlayerSettings settings = game.kernel->settings();
    settings.sound.voices = VoiceLanguage::Japanese;
    game.kernel->applySettings(settings);
    EXPECT_EQ(objects.voiceDisc, &japanese.image);
    EXPECT_EQ(objects.voiceIndex, &japanese.index);
    EXPECT_EQ(objects.portraitDisc, &japanese.image);
    EXPECT_EQ(objects.portraitIndex, &japanese.index);
}

TEST(BattleData, TheFirstMissingFileEndsTheGathering)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    // The image and the executable are good here; only the empty index makes the first lookup
    // fail.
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
