/*
 * Checks how an expansion's documents meet the second disc: which battle texts go on a table and
 * in what order, which map entries a lookup finds, and what a trial reports. A test adds documents
 * to an empty expansion through the fixture, then patches event 0's table, asks the expansion for
 * an entry or runs tryExpansion on the sample's disc. The path given to a document is also the
 * name in the results, so expectations compare paths. The flag beside it tells the expanded disc's
 * documents from the default ones, and a lookup passes over the former unless told to include
 * them.
 */
#include "ExpansionFixtures.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "battle/events/BattleEventArchive.h"
#include "expansions/ExpansionDocuments.h"
#include "expansions/ExpansionTrial.h"
#include "kernel/settings/FixSettings.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Precondition: the table parses, since the parsed value is taken without a check.
std::vector<std::string> messagesOf(ByteSpan table)
{
    const MessageTable parsed = *parseMessageTable(table);
    std::vector<std::string> texts;
    for (s32 i = 0; i < parsed.count(); ++i)
        texts.push_back(decodeGameText(parsed.message(i)));
    return texts;
}

class ExpansionTrials : public testing::Test {
protected:
    void add(std::string name, const std::string& text, bool expandedDisc = true)
    {
        ASSERT_OK(addDocument(expansion, name, expandedDisc, text));
    }

    sample::OpenedDisc disc = openSampleDisc(2);
    // Must stay declared after disc, because members are initialised in order and this one reads
    // the disc.
    Bytes table = loadBattleEventArchive(disc.image, disc.index).value().messages.at(0);
    Disc2Expansion expansion;
    FieldFixes fixes;
};

TEST_F(ExpansionTrials, BattleTextsGoOnWholeFirstThenTheirChangesInOrder)
{
    // It carries the digest of this very table and gives messages 0 to 3, as many as the table
    // has. Message 2 starts as "Gone." so that the next document has something to put a page
    // before.
    add("T/disc2/whole.txt", wholeBattleText(*hashMessageTable(table), "Hold!") +
                                 "message 1 size 30 2\n{\nMove.\n}\nmessage 2 size 30 2\n{\nGone.\n}\n" +
                                 "message 3 size 30 2\n{\nRats!\n}\n");
    add("T/disc2/later.txt", "battle event 0\nmessage 2 from page 1 after\n{\nAt last!\n}\n");
    // The table's messages end at 3, so a patch of message 9 finds nothing to change.
    add("T/disc2/other.txt", "battle event 0\nmessage 9 from page 1\n");
    // Forty hex digits make a well-formed SHA-1, so the document reads, but it is not this table's
    // digest.
    add("T/disc2/stranger.txt", "battle event 0\ndisc " + std::string(40, 'f') + "\nmessage 0 from page 1\n");
    BattleTextsNotOn notOn;
    const std::optional<Bytes> patched = patchBattleEventTexts(expansion, 0, table, true, table, &notOn);
    ASSERT_TRUE(patched);
    EXPECT_THAT(messagesOf(*patched), testing::ElementsAre("Hold!", "Move.", "At last!{page}\nGone.", "Rats!"));
    ASSERT_EQ(notOn.size(), 2u);
    EXPECT_EQ(notOn[0]->name, "T/disc2/other.txt");
    EXPECT_EQ(notOn[1]->name, "T/disc2/stranger.txt");

    // Every document here belongs to the expanded disc, so leaving those out leaves nothing to
    // apply, and the answer is empty rather than an unchanged table. Event 1 has no document at
    // all, with the same answer.
    EXPECT_FALSE(patchBattleEventTexts(expansion, 0, table, false, table, nullptr));
    EXPECT_FALSE(patchBattleEventTexts(expansion, 1, table, true, table, nullptr));
}

TEST_F(ExpansionTrials, AWholeTableForAnotherDiscIsListedAndTheEventKeepsItsOwn)
{
    Sha1Digest other = *hashMessageTable(table);
    // One flipped bit keeps the digest well formed while it matches no table here.
    other[3] ^= 1;
    add("T/disc2/whole.txt", wholeBattleText(other) + "message 1 size 8 1\n{\nB\n}\nmessage 2 size 8 1\n{\nC\n}\n");
    BattleTextsNotOn notOn;
    EXPECT_FALSE(patchBattleEventTexts(expansion, 0, table, true, table, &notOn));
    ASSERT_EQ(notOn.size(), 1u);
    const Result<ExpansionTrial> trial = tryExpansion(expansion, disc.image, disc.index, fixes);
    ASSERT_OK(trial);
    EXPECT_THAT(trial->forAnotherDisc, testing::ElementsAre("T/disc2/whole.txt"));
}

TEST_F(ExpansionTrials, TheTrialNamesWhatDoesNotFitAndWhatWouldStop)
{
    // This one fits, so it must turn up in neither list.
    add("T/disc2/a.txt", kPatchOfTheSquare);
    add("T/disc2/b.txt", "map 600\nmessage msg0 anew\n{\nNo map here\n}\n");
    add("T/disc2/c.txt", "map 1\nexpect @0 Jump @0\n");
    add("T/disc2/d.txt", "map 800 from 1\nactors 1\nPart1:\n    Frobnicate\n");
    add("T/disc2/e.txt", "battle event 5\nmessage 0 from page 1\n");
    add("T/disc2/f.txt", "battle event 0\nmessage 7 from page 1\n");
    add("common/g.txt", "map 599\nmessage msg0 anew\n{\nNot tried\n}\n", false);
    const Result<ExpansionTrial> trial = tryExpansion(expansion, disc.image, disc.index, fixes);
    ASSERT_OK(trial);
    // The order follows the targets and not the order of adding: maps by number first (c for map
    // 1, b for map 600), then battle events by number (f for event 0, e for event 5). The default
    // document g is not tried.
    EXPECT_THAT(trial->forAnotherDisc,
                testing::ElementsAre("T/disc2/c.txt", "T/disc2/b.txt", "T/disc2/f.txt", "T/disc2/e.txt"));
    ASSERT_EQ(trial->stops.size(), 1u);
    EXPECT_THAT(trial->stops[0], testing::StartsWith("field map 800: T/disc2/d.txt: "));
}

TEST_F(ExpansionTrials, TheExpandedDiscsMapsAreFoundOnlyWhenIncluded)
{
    // The zero digest does no harm, as these lookups go by map number and compare nothing with a
    // disc. The string hides the fixture's disc within this test.
    const std::string disc = "disc " + std::string(40, '0') + "\n";
    add("T/disc2/own.txt", "map 800 from 1\n");
    add("T/disc2/whole.txt", "map 3 whole\n" + disc);
    add("common/whole.txt", "map 4 whole\n" + disc, false);
    EXPECT_EQ(expansion.ownMapEntry(800, false), nullptr);
    EXPECT_EQ(expansion.ownMapEntry(800, true)->name, "T/disc2/own.txt");
    EXPECT_EQ(expansion.wholeMapEntry(3, false), nullptr);
    EXPECT_EQ(expansion.wholeMapEntry(3, true)->name, "T/disc2/whole.txt");
    EXPECT_EQ(expansion.wholeMapEntry(4, false)->name, "common/whole.txt");
    // Map 3 is given whole, not made from another map, so it counts as no map of the expansion's
    // own.
    EXPECT_EQ(expansion.ownMapEntry(3, true), nullptr);
}

TEST_F(ExpansionTrials, AnExpansionOfTheDefaultDocumentsAloneTriesNothing)
{
    // Added for the expanded disc, documents like these are listed as not fitting; as default
    // documents they are passed over.
    add("common/a.txt", "map 600\nmessage msg0 anew\n{\nNo map here\n}\n", false);
    add("common/b.txt", "battle event 5\nmessage 0 from page 1\n", false);
    const Result<ExpansionTrial> trial = tryExpansion(expansion, disc.image, disc.index, fixes);
    ASSERT_OK(trial);
    EXPECT_TRUE(trial->forAnotherDisc.empty());
    EXPECT_TRUE(trial->stops.empty());
}

} // namespace
} // namespace corvath::test
