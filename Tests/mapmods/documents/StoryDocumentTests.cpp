/*
 * Pins down how subtitles and way back documents parse, with the exact sentence for each refusal,
 * and how the parsed rows are looked up. Both parsers return a Result that holds rows sorted out
 * by story value. The lookups then take those rows with a story value, given directly for
 * subtitles and through a GameState for the way back.
 */
#include "Support/Results.h"
#include "kernel/state/GameState.h"
#include "mapmods/documents/SubtitlesDocument.h"
#include "mapmods/documents/WayBackDocument.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// Comments, CRLF line ends and runs of blanks are accepted: "The  long\twalk ; home" becomes "The
// long walk". Numbers may be hexadecimal, so 0x200 reads as 512.
TEST(SubtitlesDocuments, ReadRowsOfPlainWordsWithRisingStoryValues)
{
    const Result<std::vector<SubtitleRow>> rows =
        parseSubtitlesDocument("; chapters\r\nsubtitles\r\nstory 100 The  long\twalk ; home\nstory 0x200 Home\n");
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].story, 100);
    EXPECT_EQ((*rows)[0].words, "The long walk");
    EXPECT_EQ((*rows)[1].story, 512);
    // The heading alone is a valid document with no rows.
    EXPECT_OK(parseSubtitlesDocument("subtitles\n"));
    // Exactly 24 characters still fit; the table below refuses 25.
    EXPECT_OK(parseSubtitlesDocument("subtitles\nstory 1 " + std::string(24, 'a') + "\n"));

    const std::string plain = "a subtitle is a line of the message font's plain characters, 24 at most";
    const std::pair<std::string, std::string> cases[] = {
        {"", "the text begins 'subtitles'"},
        {"; only\n", "the text begins 'subtitles'"},
        {"story 1 A\n", "line 1: the text begins 'subtitles'"},
        {"subtitles\nstory 0 A\n", "line 2: a subtitle reads 'story S' and its words"},
        {"subtitles\nstory 32768 A\n", "line 2: a subtitle reads 'story S' and its words"},
        {"subtitles\nstory 5\n", "line 2: a subtitle reads 'story S' and its words"},
        {"subtitles\nstory 5 A\nstory 5 B\n", "line 3: the story's values rise from subtitle to subtitle"},
        {"subtitles\nstory 5 " + std::string(25, 'a') + "\n", "line 2: " + plain},
        {"subtitles\nstory 5 Caf\xC3\xA9\n", "line 2: " + plain},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(parseSubtitlesDocument(text).error(), sentence) << text;
}

// A row holds from its own value until the next row's, so 250 gives the row of 200, while 99 comes
// before the first row and gives null. The ordinal counts rows from the chapter's start, both ends
// included: from 150 to 300 lie 200 and 300, hence 2. It is 0 when no row has exactly that value,
// as with 250, or when the row lies before the chapter, as with 100 against 150.
TEST(SubtitlesDocuments, TheRowAtAStoryValueAndItsPlaceInTheChapter)
{
    const std::vector<SubtitleRow> rows = {{100, "A"}, {200, "B"}, {300, "C"}};
    EXPECT_EQ(subtitleRowAt(rows, 99), nullptr);
    EXPECT_EQ(subtitleRowAt(rows, 250)->story, 200);
    EXPECT_EQ(subtitleRowAt(rows, 300)->story, 300);
    EXPECT_EQ(subtitleRowAt({}, 300), nullptr);
    EXPECT_EQ(subtitleOrdinal(rows, 300, 150), 2);
    EXPECT_EQ(subtitleOrdinal(rows, 250, 150), 0);
    EXPECT_EQ(subtitleOrdinal(rows, 100, 150), 0);
    EXPECT_EQ(subtitleOrdinal(rows, 100, 100), 1);
}

// Builds the state that findWayBack reads; the story value goes into variable 0.
GameState playing(ExpansionMode mode, u16 story)
{
    GameState game;
    game.expansionMode = mode;
    game.setVariable(0, story);
    return game;
}

// Both ends of a range belong to it: 257 still finds the row 254-257, and 253 finds none. The same
// value gives no point outside the expansion mode.
TEST(WayBackDocuments, RowsCoverRangesAndGiveTheirPointOnlyInAnExpansion)
{
    const Result<std::vector<WayBackRow>> rows = parseWayBackDocument(
        "way back\nstory 254-257 to map 12 entrance 3 story 400\nstory 258 to map 0x20 entrance 0 story 410\n");
    ASSERT_OK(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].from, 254);
    EXPECT_EQ((*rows)[0].to, 257);

    const std::optional<StartPoint> back = findWayBack(*rows, playing(ExpansionMode::Expansion, 257));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->map, 12);
    EXPECT_EQ(back->entrance, 3);
    EXPECT_EQ(back->story, 400);
    // Map 0x20 in the document is 32.
    EXPECT_EQ(findWayBack(*rows, playing(ExpansionMode::Expansion, 258))->map, 32);
    EXPECT_FALSE(findWayBack(*rows, playing(ExpansionMode::Expansion, 253)));
    EXPECT_FALSE(findWayBack(*rows, playing(ExpansionMode::OriginalDisc2, 257)));
    EXPECT_TRUE(parseWayBackDocument("way back\n")->empty());
}

// Each row is checked by itself first, then against the rows before it.
TEST(WayBackDocuments, RefuseMisshapenRowsAndOverlaps)
{
    const std::string row = "line 2: a row reads 'story S to map M entrance E story T', S a value or a range of "
                            "them (254-257)";
    const std::string head = "way back\nstory 254-257 to map 12 entrance 3 story 400\n";
    // The numeric cases sit one past a limit: entrance 256, story 65536, map 730. The last two
    // overlap the range 254-257 at a single value, 257 at its upper end and 254 at its lower end,
    // which is enough to be refused.
    const std::pair<std::string, std::string> cases[] = {
        {"", "the text begins 'way back'"},
        {"way\n", "line 1: the text begins 'way back'"},
        {"way back\nstory 257-254 to map 1 entrance 0 story 0\n", row},
        {"way back\nstory 1 to map 1 entrance 256 story 0\n", row},
        {"way back\nstory 1 to map 1 entrance 0 story 0 more\n", row},
        {"way back\nstory 1 to map 1 entrance 0 story 65536\n", row},
        {"way back\nstory 1 to map 730 entrance 0 story 0\n",
         "line 2: the point is a map of the disc's own, below 730"},
        {head + "story 257 to map 1 entrance 0 story 0\n", "line 3: a value of the story another row names already"},
        {head + "story 200-254 to map 1 entrance 0 story 0\n",
         "line 3: a value of the story another row names already"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(parseWayBackDocument(text).error(), sentence) << text;
    // 258 directly follows the range and shares no value with it, so neighbouring rows are
    // accepted.
    EXPECT_OK(parseWayBackDocument(head + "story 258 to map 1 entrance 0 story 0\n"));
}

} // namespace
} // namespace corvath::test
