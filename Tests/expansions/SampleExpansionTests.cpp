// The sample's own Disc 2 expansion, as the sample's build writes it into the Mods folder beside its games.
#include "Game/LamplightExpansion.h"
#include "Game/Maps.h"
#include "Game/StoryFlags.h"
#include "Support/ModdingGuide.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/events/BattleEventArchive.h"
#include "expansions/Disc2ExpansionSet.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/ExpansionTrial.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "kernel/settings/FixSettings.h"
#include "mapmods/MapModLoad.h"
#include "mods/ModList.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Precondition: the table parses and holds the index, since the parsed result is used unchecked.
std::string messageText(ByteSpan table, s32 index)
{
    return decodeGameText(cutGameText(parseMessageTable(table)->message(index)));
}

// Opens the sample's second disc and lists the expansions in the build folder's Mods, so the
// sample has to be built before these tests can find anything.
class SampleExpansion : public testing::Test {
protected:
    // The reference points into the fixture's set and is good for as long as the test runs. A
    // problem found while reading the expansion is printed with the failure.
    const Disc2Expansion& lamplight() const
    {
        const auto entry = std::ranges::find(set.entries(), sample::kLamplightFolder,
                                             [](const Disc2ExpansionEntry& e) { return e.folder.folderName; });
        EXPECT_NE(entry, set.entries().end());
        EXPECT_FALSE(entry->problem) << *entry->problem;
        return *entry->content;
    }

    sample::OpenedDisc disc = openSampleDisc(2);
    Disc2ExpansionSet set{Disc2Expansion{}, listDisc2Expansions(buildFolder() / "sample" / "Mods")};
    FieldFixes fixes;
};

TEST_F(SampleExpansion, IsPlayableAndFitsTheSecondDisc)
{
    const Disc2Expansion& expansion = lamplight();
    // The count gives the two empty lists below their meaning: an expansion that had lost
    // documents could pass the trial with nothing to report.
    EXPECT_EQ(documentCount(expansion), 6);
    const Result<ExpansionTrial> trial = tryExpansion(expansion, disc.image, disc.index, fixes);
    ASSERT_OK(trial);
    EXPECT_THAT(trial->forAnotherDisc, testing::IsEmpty());
    EXPECT_THAT(trial->stops, testing::IsEmpty());
}

TEST_F(SampleExpansion, ChangesTheMeadowTheValleysEndAndTheBanditOnlyInItsOwnGames)
{
    const Disc2Expansion& expansion = lamplight();
    const auto firstLine = [&](s32 map, bool include) {
        const MapModContext context{.expansion = &expansion, .fixes = &fixes, .include = include};
        // Read afresh from the disc on each call, because applyMapMods changes the archive in
        // place and one call's changes must not reach the next.
        MapArchive files = readFieldMap(disc.image, disc.index, map).value();
        MapModsNotOn notOn;
        EXPECT_OK(applyMapMods(map, files, disc.image, disc.index, context, notOn));
        // A change that does not fit is listed here without failing the call, so the list has to
        // be checked as well.
        EXPECT_THAT(notOn, testing::IsEmpty());
        return messageText(files.messageBytes, 0);
    };
    // Each map is read twice, with and without the expanded disc's documents. The second reading
    // shows that the line comes from the expansion and is not already on the disc.
    EXPECT_EQ(firstLine(sample::kMeadowMap, true), sample::kLamplightMeadowLine);
    EXPECT_NE(firstLine(sample::kMeadowMap, false), sample::kLamplightMeadowLine);
    EXPECT_EQ(firstLine(sample::kClosingMap, true), sample::kLamplightClosingLine);
    EXPECT_NE(firstLine(sample::kClosingMap, false), sample::kLamplightClosingLine);

    const Bytes table = loadBattleEventArchive(disc.image, disc.index).value().messages.at(0);
    const std::optional<Bytes> bandit = patchBattleEventTexts(expansion, 0, table, true, table, nullptr);
    ASSERT_TRUE(bandit);
    EXPECT_EQ(messageText(*bandit, 2), sample::kLamplightBanditLine);
    // Message 0 must match the disc's, which shows that the change to message 2 leaves its
    // neighbour alone.
    EXPECT_EQ(messageText(*bandit, 0), messageText(table, 0));
    EXPECT_FALSE(patchBattleEventTexts(expansion, 0, table, false, table, nullptr));

    // The subtitle begins where the shepherd's fire sends the story on to the second disc.
    EXPECT_FALSE(expansion.subtitleAt(sample::kSecondDiscStory - 1, true));
    // The start is inclusive: one story value earlier there is no subtitle, and at the value
    // itself there is.
    EXPECT_EQ(expansion.subtitleAt(sample::kSecondDiscStory, true)->words, sample::kLamplightSubtitle);
    ASSERT_TRUE(expansion.wayBack);
    EXPECT_EQ(expansion.wayBack->at(0).point.map, sample::kSquareMap);
}

TEST_F(SampleExpansion, TheModdingGuidesExamplesReadAndGoOn)
{
    Disc2Expansion expansion;
    // All the examples go into one expansion under one name, so each has to be accepted on top of
    // those before it. The example's text is printed when one fails.
    for (const std::string& example : guideExamples("## Disc 2 expansions"))
        EXPECT_OK(addDocument(expansion, "Guide/disc2/example.txt", true, example)) << example;
    // Exactly one of the guide's examples may be a battle text, or the expected message below
    // would not follow from it alone.
    ASSERT_EQ(expansion.battleTexts.size(), 1u);
    ASSERT_TRUE(expansion.subtitles);
    const Bytes table = loadBattleEventArchive(disc.image, disc.index).value().messages.at(0);
    const std::optional<Bytes> patched = patchBattleEventTexts(expansion, 0, table, true, table, nullptr);
    ASSERT_TRUE(patched);
    // The example puts a page before message 0, so the expected text is built from the disc's own
    // message and holds whatever the sample says there.
    EXPECT_EQ(messageText(*patched, 0), "Halt, travellers!{page}\n" + messageText(table, 0));
}

} // namespace
} // namespace corvath::test
