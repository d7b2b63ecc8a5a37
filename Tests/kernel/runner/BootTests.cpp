/*
 * Boots a kernel from sample discs and checks the state it starts with, or the sentence it fails
 * with. Successful boots are judged by the game state, the pad and the voice and subtitle choices.
 * Failures are provoked by the disc's identity or by taking one directory out of an otherwise
 * whole disc.
 */
#include "Game/Maps.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "text/codec/GameTextCodec.h"

namespace corvath::test {
namespace {

// Goes round BootedGame, so that a refusal comes back as an error the test can read.
Result<std::unique_ptr<Kernel>> boot(const sample::OpenedDisc& disc, const DiscIdentity& identity)
{
    return bootKernel(disc.image, disc.index, disc.executable, identity, nullptr);
}

DiscIdentity identityOf(DiscRelease release)
{
    DiscIdentity identity;
    identity.release = release;
    return identity;
}

TEST(Boot, TheSampleDiscStartsAPartyOfThreeAtTheStart)
{
    BootedGame game;
    GameState& state = game.kernel->gameState;
    EXPECT_EQ(state.placeMap(), sample::kStartMap);
    EXPECT_EQ(state.party(), (PartySlots{0, 1, 2}));
    EXPECT_EQ(decodeGameText(state.name(1)), "Tobin");
    EXPECT_EQ(game.kernel->currentChapter(), 1);
    EXPECT_FALSE(game.kernel->pad.exchangeFaceButtons);
    EXPECT_TRUE(game.kernel->notices.strict);
    // Comparing the whole structure also checks that the choices not named here keep their
    // defaults.
    EXPECT_EQ(game.kernel->voiceAndSubtitleChoices(),
              (VoiceAndSubtitleChoices{.englishVoices = true, .englishDiscSubtitles = true}));
}

TEST(Boot, RefusesAJapaneseDiscBeforeItReadsAnything)
{
    const sample::OpenedDisc nothing;
    for (const DiscRelease release : {DiscRelease::JpnDisc1, DiscRelease::JpnDisc2})
        EXPECT_EQ(boot(nothing, identityOf(release)).error(), "playing requires a USA or supported undub disc");
    // The same empty disc with a default identity gets as far as the arctangent table, which shows
    // that the release is checked before the contents.
    EXPECT_EQ(boot(nothing, {}).error(), "the executable holds no arctangent table");
}

TEST(Boot, HandsOnTheSentenceOfWhatIsMissing)
{
    const sample::OpenedDisc whole = bootableDisc().open();
    for (const auto& [directory, sentence] : {std::pair{17, "the disc lacks the chapters' titles"},
                                              {16, "the disc lacks the growth table's file"},
                                              {12, "the disc lacks the battle's data file"},
                                              {32, "the disc lacks the battle events' archive"}}) {
        // Each case starts from a fresh copy, so just one directory is missing at a time and its
        // own sentence must come up.
        sample::OpenedDisc disc = whole;
        disc.index.directoryStarts[directory] = 0;
        EXPECT_EQ(boot(disc, {}).error(), sentence);
    }
}

TEST(Boot, AnUndubDisc2KeepsItsReleaseAndItsButtons)
{
    const sample::OpenedDisc disc = openSampleDisc(2);
    DiscIdentity identity = identityOf(DiscRelease::UsaUndubDisc2);
    identity.japaneseCommands = true;
    const auto booted = boot(disc, identity);
    ASSERT_OK(booted);
    const Kernel& kernel = **booted;
    EXPECT_EQ(kernel.release, DiscRelease::UsaUndubDisc2);
    // The index counts from zero, so disc 2 is 1.
    EXPECT_EQ(kernel.request.discIndex, 1u);
    EXPECT_TRUE(kernel.request.noBattlePrepared);
    EXPECT_TRUE(kernel.pad.exchangeFaceButtons);
    EXPECT_EQ(kernel.voiceAndSubtitleChoices(), (VoiceAndSubtitleChoices{.japaneseVoices = true}));
}

} // namespace
} // namespace corvath::test
