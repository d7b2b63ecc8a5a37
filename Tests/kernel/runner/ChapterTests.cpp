/*
 * Checks chapters from the titles file to the card on screen. Title lines become a table of steps
 * and chapters, the story variable picks a chapter from that table, and the card shows it when it
 * is higher than what was shown before. Text overrides rewrite the file's bytes before they are
 * parsed, and script triggers can put a chapter on the card ahead of the story variable.
 */
#include "Formats/ChapterWriter.h"
#include "Support/BootedGame.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "field/ChapterTriggers.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"
#include "text/overrides/TextOverrides.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

TEST(ChapterTable, CountsAStepForEachLineWithATitle)
{
    Bytes file = sample::writeChapterTitles({"A", "A", "B b", "", "B b"});
    const std::string_view rest = "\nplain\n\x82\x62\x88\x9F\x82\x62 note \x82\x60\n\x82";
    file.insert(file.end(), rest.begin(), rest.end());

    const ChapterTable table = parseChapterTitles(file);
    // Steps 0 and 1 are "A", 2 and 3 are "B b", and 4 is "C C". The empty line and the plain ASCII
    // line take no step, and the empty one does not split chapter 2. In the last title the middle
    // character has no ASCII form and reads as a space, the text after the title is dropped, and
    // the lone lead byte at the end adds nothing.
    EXPECT_THAT(table.entries,
                ElementsAre(ChapterEntry{1, 0, "A"}, ChapterEntry{2, 2, "B b"}, ChapterEntry{3, 4, "C C"}));
    EXPECT_EQ(table.stepCount, 5);
    // A step belongs to the last chapter that starts at or before it, so steps past the end stay
    // in chapter 3. An empty table answers 0.
    for (const auto& [step, chapter] : {std::pair{1, 1}, {2, 2}, {3, 2}, {65535, 3}})
        EXPECT_EQ(table.chapterAt(step), chapter);
    EXPECT_EQ(ChapterTable{}.chapterAt(0), 0);

    TextOverrides overrides;
    overrides.tables["chapters"][2].text = "Other";
    // The result is not compared: what matters is that overriding and parsing both get through
    // damaged files. Each run takes its own copy because the override writes in place.
    forEachMutation(file, [&](Bytes bytes) {
        overrideChapterTitles(bytes, overrides);
        return parseChapterTitles(bytes).stepCount == 5;
    });
}

TEST(ChapterTable, ReadsALineFeedAfterALeadByteAsPartOfTheCharacter)
{
    // 0x81 0x0A is one character, which has no ASCII form, so the file has one line, "A B".
    const std::string_view file = "\x82\x60\x81\n\x82\x61\n";
    const ChapterTable table = parseChapterTitles(asBytes(file));
    EXPECT_THAT(table.entries, ElementsAre(ChapterEntry{1, 0, "A B"}));
    EXPECT_EQ(table.stepCount, 1);
}

TEST(ChapterTable, TakesTheOverridesThatFit)
{
    std::vector<std::string> warnings;
    TextOverrides overrides;
    overrides.listener = [&](std::string_view warning) { warnings.emplace_back(warning); };
    for (const auto& [number, title] :
         {std::pair{1, "New"}, {2, "Sixteen letters!"}, {3, "a*b"}, {4, "Fifteen letters"}, {5, "None"}})
        overrides.tables["chapters"][number].text = title;

    Bytes file = sample::writeChapterTitles({"The first", "The first", "B", "C", "D"});
    overrideChapterTitles(file, overrides);
    // Chapter 1 changes on both of its lines; if one kept the old title, the parser would see two
    // chapters. Fifteen characters fit and sixteen do not, "a*b" is refused as well, and number 5
    // has no chapter.
    EXPECT_EQ(file, sample::writeChapterTitles({"New", "New", "B", "C", "Fifteen letters"}));
    EXPECT_THAT(warnings, ElementsAre(EndsWith("the disc's title is kept"), EndsWith("the disc's title is kept"),
                                      EndsWith("names no chapter: they are numbered 1 to 4")));
}

TEST(ChapterCard, Lasts300BlanksAndMakesTheNextWait)
{
    ChapterCard card;
    card.update(1, 0, true, 2);
    std::map<s32, s32> alphas;
    // The card fades in over 40 blanks and out over the last 60: 20 / 40 x 128 = 64, and at 270 it
    // is 30 / 60 x 128 = 64. Chapter 2 is asked for throughout but has to wait until the card is
    // gone.
    for (s32 time = 0; time < 300; time += 2) {
        ASSERT_EQ(card.showingChapter, 1);
        alphas[time] = card.alpha();
        card.update(2, 0, true, 2);
    }
    EXPECT_EQ(card.showingChapter, 0);
    for (const auto& [time, alpha] : {std::pair{0, 0}, {20, 64}, {40, 128}, {240, 128}, {270, 64}})
        EXPECT_EQ(alphas[time], alpha) << time;
    card.update(2, 0, true, 2);
    EXPECT_EQ(card.showingChapter, 2);
}

TEST(ChapterCard, ChoosesWhatToShow)
{
    const struct {
        s32 pending, chapter, subtitle;
        bool allowed;
        s32 shownChapter, shownSubtitle;
    } cases[] = {
        {0, 4, 0, false, 0, 0},  {5, 4, 0, false, 5, 0}, {3, 2, 0, true, 0, 0},   {0, 4, 30, true, 4, 0},
        {0, 3, 30, true, 3, 30}, {0, 3, 20, true, 0, 0}, {0, 3, 30, false, 0, 0}, {0, 0, 30, true, 0, 0},
    };
    // A pending chapter above the highest shown appears even when cards are not allowed, while
    // pending 3 is not above 3 and is dropped. A new chapter goes before a new subtitle, and a
    // subtitle needs to be allowed, above 20 and in a chapter other than 0.
    for (const auto& c : cases) {
        ChapterCard card{.highestChapter = 3, .highestSubtitle = 20, .pendingChapter = c.pending};
        card.update(c.chapter, c.subtitle, c.allowed, 2);
        EXPECT_EQ(std::pair(card.showingChapter, card.showingSubtitle), std::pair(c.shownChapter, c.shownSubtitle));
    }
    EXPECT_EQ(chapterCardTextWithSubtitle({12, 0, "Title"}, 2, "Rain"), "Chapter 12b: Rain");
}

TEST(ChapterCard, NamesTheKernelsChapterUntilANewGame)
{
    BootedGame game;
    Kernel& kernel = *game.kernel;
    const ChapterEntry& second = kernel.chapters.entries.at(1);
    kernel.gameState.setVariable(kStoryVariable, second.firstStep);
    kernel.chapterCard.update(kernel.currentChapter(), 0, true, 1);
    EXPECT_EQ(kernel.chapterCardText(), "Chapter 2: " + second.title);
    // No entry has this number, so the text is empty instead of an error.
    kernel.chapterCard.showingChapter = 66;
    EXPECT_EQ(kernel.chapterCardText(), "");
    ASSERT_OK(kernel.startNewGame());
    EXPECT_EQ(kernel.chapterCard, ChapterCard{});
}

TEST(ChapterTriggers, NeedTheMapItsBytesAndALiveThread)
{
    EventScriptImage script;
    // This filler makes the next bytes start at 1097, the position saved in the thread below.
    script.appendBytecode(Bytes(1097));
    script.appendBytecode(Bytes{0x09, 0x01, 0x6A});
    FieldState state;
    state.map.scriptImage = &script;
    state.map.mapNumber12 = 2;
    state.actors.resize(2);
    ThreadSlot& thread = state.actors[1].threads[3];
    thread.savedPc = 1097;
    EXPECT_EQ(findTriggeredChapter(state), 0);

    thread.priority = kLoopPriority;
    ChapterCard card;
    // With the same trigger in place, 56 gives the trigger's chapter 5 but 57 gives 57, so the
    // last argument can outweigh the trigger.
    markPendingChapter(card, state, 56);
    EXPECT_EQ(card.pendingChapter, 5);
    markPendingChapter(card, state, 57);
    EXPECT_EQ(card.pendingChapter, 57);

    state.map.mapNumber12 = 3;
    EXPECT_EQ(findTriggeredChapter(state), 0);
    // The right map is put back first, so that the changed third byte alone explains the miss.
    state.map.mapNumber12 = 2;
    script.replaceExpectedBytes(1099, Bytes{0x6A}, Bytes{0});
    EXPECT_EQ(findTriggeredChapter(state), 0);
}

} // namespace
} // namespace corvath::test
