/*
 * Types messages into a window tick by tick and checks what appears on which tick, from pacing,
 * waits and wrapping to inserted names, closing, auto-advance and the message log. Most tests
 * drive a Typist, which queues the text, ticks the window and spells out the newly typed glyphs,
 * with a bar between ticks. Speed, font, names and provider sit in the context and are set before
 * the first tick; numbers and flags belong to the window. A confirm shows its effect on the tick
 * that follows it.
 */
#include "TextFixtures.h"
#include "text/NameProvider.h"
#include "text/codec/GameText.h"
#include "text/tables/KernelNameTables.h"
#include "text/window/AutoAdvanceTimer.h"
#include "text/window/MessageLog.h"

namespace corvath::test {
namespace {

TEST(MessageWindow, TypesWaitsAndFinishes)
{
    Typist typist("AB");
    // The third tick types nothing: it reaches the end of the text and begins the wait.
    EXPECT_EQ(typist.ticks(3), "A|B|");
    EXPECT_EQ(typist.window.pauseCode(), PauseCode::TextEnd);
    typist.window.confirm();
    typist.tick();
    EXPECT_FALSE(typist.window.isActive());
    // The closed window keeps its glyphs for one more tick before they are cleared.
    EXPECT_EQ(typist.window.glyphCount(), 2);
    typist.tick();
    EXPECT_EQ(typist.window.glyphCount(), 0);
}

TEST(MessageWindow, KeepsItsPaceTickByTick)
{
    const std::tuple<const char*, TextSpeed, const char*> cases[] = {
        {"A{wait 07}B", TextSpeed::Original, "A|||||B"},
        {"{speed 05}ABCDEFG{speed 00}HIJKL", TextSpeed::Original, "ABCDE|FGHI|J|K"},
        {"{speed 00}AB", TextSpeed::Original, "|A|B"},
        {"{mark 01}{x10}A", TextSpeed::Original, "||A"},
        {"{delay 02}AB", TextSpeed::Instant, "|||A|||B"},
        {"A{weapon 03}B", TextSpeed::Original, "A|S|l|i|n|g||B"},
        {"ABC\nDEF", TextSpeed::Double, "AB|C|DE|F"},
        {"ABCDE", TextSpeed::Quadruple, "ABCD|E"},
        {"AB\nCD{wait 02}EF{page}G", TextSpeed::Instant, "ABCD||EF|"},
    };
    // At double speed a tick takes two steps and a line break is one of them, so "ABC\nDEF" comes
    // as AB, C with the break, DE, F. At instant speed a tick runs on until a mark stops it.
    for (const auto& [text, speed, expected] : cases) {
        Typist typist(text);
        typist.context.textSpeed = speed;
        // Runs as many ticks as the expected string has parts, so a trailing bar stands for a
        // silent tick that is checked too.
        EXPECT_EQ(typist.ticks(split(expected, '|').size()), expected) << text;
    }
}

TEST(MessageWindow, TheOwnerHoldsAndHurriesIt)
{
    Typist typist("ABCDEFG");
    typist.tick();
    typist.window.flags.set(MessageWindowFlag::TripleSpeed);
    // Triple speed lasts for one tick: BCD comes at once, then E alone. An owner that wants more
    // has to set it again.
    EXPECT_EQ(typist.ticks(2), "BCD|E");
    typist.window.flags.set({MessageWindowFlag::Hold, MessageWindowFlag::Frameless});
    EXPECT_EQ(typist.tick(), "");
    typist.window.queueMessage(gameText("Z"));
    typist.window.close();
    // Closing drops the queued Z as well. Of the flags, Frameless alone outlives the close.
    EXPECT_EQ(typist.tick(), "");
    EXPECT_EQ(typist.window.flags, MessageWindowFlag::Frameless);
}

TEST(MessageWindow, WrapsScrollsAndPages)
{
    // A width of 6 holds three glyphs of 2, so the first line wraps into ABC, DEF and G, and H
    // scrolls ABC out.
    Typist typist("ABCDEFG\nH{more}I\nJ{page}\nK", 6, 3);
    EXPECT_THAT(typist.page(), ElementsAre("DEF", "G", "H"));
    EXPECT_EQ(typist.window.pauseCode(), PauseCode::More);
    typist.window.confirm();
    EXPECT_THAT(typist.page(), ElementsAre("G", "HI", "J"));
    EXPECT_EQ(typist.window.pauseCode(), PauseCode::PageBreak);
    // Line numbers start over: HI, the fourth row, has 3 and J, the fifth, has 0 again, so a
    // number does not identify a line of the message.
    EXPECT_EQ(typist.window.line(1).number, 3);
    EXPECT_EQ(typist.window.line(2).number, 0);
    typist.window.confirm();
    // The break right after {page} is swallowed; otherwise K would stand on the second row.
    EXPECT_THAT(typist.page(), ElementsAre("K"));

    // A window of no lines still shows one row.
    EXPECT_THAT(Typist("A\nB", 6, 0).page(), ElementsAre("B"));
}

TEST(MessageWindow, InPixelModeBreaksAfterTheGlyphThatPassesTheEdge)
{
    const MessageFont font = pixelFont(5);
    for (const bool fixed : {false, true}) {
        Typist typist("ABCD", 3);
        typist.context.font = &font;
        typist.context.fixedAdvance = fixed;
        // At 5 pixels a glyph, C is the first to pass the edge and stays on its row. With the
        // fixed advance B already passes it, and the break after D opens an empty third row.
        EXPECT_EQ(typist.page(), fixed ? (Strings{"AB", "CD", ""}) : (Strings{"ABC", "D"}));
    }
}

TEST(MessageWindow, InsertsNamesAndNumbers)
{
    struct Party : NameProvider {
        Bytes name = gameText("Ina");
        ByteSpan nameText(u32 index) const override { return index == 4 ? name : ByteSpan(); }
        // Slot 80 leads to character 4, so {name 04} and {name 80} both give Ina. Any other slot
        // is empty and shows as Nobody, while a character without a name, such as 05, shows
        // nothing.
        u8 partySlotCharacter(u8 argument) const override { return argument == 0x80 ? 4 : kEmptySlot; }
    } party;
    const std::tuple<const char*, u16, const char*> cases[] = {
        {"{name 04},{name 80},{name 81},{name 05}.", 0, "Ina,Ina,Nobody,."},
        {"{number 00} {number 06}", 0, "4294967295 0"},
        {"{signed 01} {signed 02} {digits 03}", 0, "-12 +0 7"},
        {"{table 16 02}{table 60 00}{button 08}", 0, "Honey Cake{Circle}"},
        {"{item}.", 1, "Mint Tonic."},
        {"{item}.", 259, "Sling."},
        {"{item}.", 513, "Wool Scarf."},
        {"{item}.", 769, "Pile Driver."},
        {"{item}.", 1026, "Oak Plating."},
        {"{item}.", 1281, "."},
    };
    for (const auto& [text, item, expected] : cases) {
        Typist typist(text);
        typist.context.nameProvider = &party;
        // {number 00} reads -1 as unsigned, hence 4294967295, and a number past the four reads as
        // 0.
        typist.window.numbers = {-1, -12, 0, 7};
        // An item number is 256 times its table plus its entry: 259 is entry 3 of the second
        // table, the Sling, and 1281 = 5 x 256 + 1 lies in a sixth range that has no names.
        typist.window.itemNumber = item;
        EXPECT_THAT(typist.page(), ElementsAre(expected));
    }

    // The sample's two digit sets are alike; with a glyph map whose second set is the wide digits, the signed numbers
    // and the digits take that set and the plain number the first.
    std::vector<GlyphCode> map;
    for (const char* digits : {"0123456789-+", "０１２３４５６７８９－＋"}) {
        const std::vector<GlyphCode> set = listGlyphCodes(gameText(digits));
        map.insert(map.end(), set.begin(), set.end());
        // Pads the set to its full size, so that the second set begins where the window looks for
        // it.
        map.resize(map.size() + kGlyphMapDigitSetSize - set.size());
    }
    const KernelNameTables twoSets = sample::require(parseKernelNameTables(sample::writeNameTables({}, map)));
    Typist typist("{signed 01} {signed 02} {digits 03} {number 03}");
    typist.context.nameTables = &twoSets;
    typist.window.numbers = {-1, -12, 0, 7};
    EXPECT_THAT(typist.page(), ElementsAre("－１２ ＋０ ７ 7"));
}

TEST(MessageWindow, TwoWindowsOfOneContextKeepTheirOwnNumbers)
{
    Typist first("{number 00}");
    first.window.numbers[0] = 123;
    // Copies the queued message along with the numbers. Both windows then tick with the same
    // context, so a number left behind there would show up in the other window.
    MessageWindow second = first.window;
    second.numbers[0] = 98765;
    first.tick();
    second.tick(first.context);
    EXPECT_THAT(first.page(), ElementsAre("123"));
}

TEST(MessageWindow, NestedInsertionsEndEvenWhenANameInsertsItself)
{
    const KernelNameTables tables = *parseKernelNameTables(sample::writeNameTables(
        {{kWeaponNameTable, {"x", "({weapon 00})", "{weapon 02}", "{weapon 00}{weapon 03}"}}}, {}));
    const auto type = [&](const char* text) {
        Typist typist(text);
        typist.context.nameTables = &tables;
        return typist.page();
    };
    // The text ends with a nested insertion, so B isn't typed; after a single insertion the
    // message does go on.
    EXPECT_THAT(type("A{weapon 01}B"), ElementsAre("A(x)"));
    EXPECT_THAT(type("A{weapon 02}"), ElementsAre("A"));
    // The rows are ignored, but page() itself fails unless the window is waiting within 5000
    // ticks, and that is the check.
    type("{weapon 03}");
}

// The player's confirm ends a wait and nothing else: pressed, or held, while a line types, it neither finishes the
// page at once nor turns it, and the page types on at its pace to its wait; held on, it turns the page there.
TEST(MessageWindow, AConfirmWhileALineTypesNeitherFinishesNorTurnsThePage)
{
    Typist typist("ABCD{page}EF");
    EXPECT_EQ(typist.tick(), "A");
    typist.window.confirm();
    EXPECT_EQ(typist.tick(), "B");
    typist.window.confirm();
    EXPECT_EQ(typist.ticks(3), "C|D|");
    EXPECT_EQ(typist.window.pauseCode(), PauseCode::PageBreak);
    EXPECT_EQ(typist.window.glyphCount(), 4);
    // The next tick both turns the page and types E, with no silent tick between.
    typist.window.confirm();
    EXPECT_EQ(typist.ticks(2), "E|F");
    EXPECT_THAT(typist.page(), ElementsAre("EF"));
}

TEST(MessageWindow, AConfirmCancelsAutoButNotClose)
{
    for (const bool isAuto : {false, true}) {
        Typist typist(isAuto ? "A{auto 08}B" : "A{close 08}B");
        typist.ticks(3);
        typist.window.confirm();
        // The confirm ends the auto wait at once and B follows. The close wait ignores it and
        // shuts the window without B.
        EXPECT_EQ(typist.ticks(4), isAuto ? "B|||" : "|||");
        EXPECT_EQ(typist.window.isActive(), isAuto);
    }
}

TEST(BasePace, FasterTextScrollsAndClosesWhenTheOriginalDoes)
{
    const auto timeline = [](TextSpeed speed) {
        Typist typist("first{page}\none one\ntwo two\nAthree\nBfour four{close 14}", 70, 2);
        typist.context.textSpeed = speed;
        typist.page();
        typist.window.confirm();
        std::vector<int> moments;
        for (int tick = 1; tick < 200 && typist.window.isActive(); ++tick) {
            // A and B begin the rows that make the two-line window scroll, so their ticks are the
            // moments of the two scrolls; the last moment is the close.
            if (typist.tick().find_first_of("AB") != std::string::npos || !typist.window.isActive())
                moments.push_back(tick);
        }
        return moments;
    };
    // A line takes a tick for each glyph and one for its break; the {close} takes one, its wait ten, the end one.
    for (const TextSpeed speed : {TextSpeed::Original, TextSpeed::Double, TextSpeed::Quadruple, TextSpeed::Instant})
        EXPECT_THAT(timeline(speed), ElementsAre(17, 24, 45)) << int(speed);
}

TEST(BasePace, SkippingTakesTheExtraWaitBack)
{
    Typist typist(std::string(30, 'A') + "{close 14}");
    typist.context.textSpeed = TextSpeed::Instant;
    typist.tick();
    // Hexadecimal 14 is 20, and the 30 glyphs typed at once add 2 each, 60 in all; one is already
    // gone after the first tick. Cancelling takes back just the 60.
    EXPECT_EQ(typist.window.wait(), 20 + 60 - 1);
    typist.window.cancelCloseExtra();
    EXPECT_EQ(typist.window.wait(), 19);
}

TEST(AutoAdvance, WaitsLongerForMoreGlyphs)
{
    for (const auto& [mode, expected] : {std::pair{AutoAdvance::Slow, 170},
                                         {AutoAdvance::Normal, 130},
                                         {AutoAdvance::Fast, 90},
                                         {AutoAdvance::Off, 999}}) {
        s32 timer = 50;
        EXPECT_FALSE(stepAutoAdvance(timer, mode, false, 10, 1));
        int frames = 1;
        // Counts the calls until one returns true. With Off none does, and 999 is merely where the
        // loop gives up.
        while (frames < 999 && !stepAutoAdvance(timer, mode, true, 10, 0))
            ++frames;
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(timer, 0);
    }
}

void typeInto(MessageLog& log, u16 key, Typist& typist, int ticks)
{
    while (ticks-- > 0) {
        // One record follows each tick, so the log sees the pages as they are typed and not just
        // the last one.
        typist.tick();
        log.record(key, typist.window);
    }
}

Strings linesOf(const MessageLogEntry& entry)
{
    Strings lines;
    for (const auto& line : entry.lines)
        lines.push_back(spell(line));
    return lines;
}

TEST(MessageLog, KeepsAllPagesOfAMessageAndItsChoice)
{
    MessageLog log;
    Typist typist("\nOne\n\nTwo\nSix{page}\nYes\nNo", 70, 2);
    typist.window.highlightColour = {1, 2, 3};
    // Nothing has been recorded yet, so this choice has no entry to go to and is ignored.
    log.recordChoice(0, typist.window, 0);
    typeInto(log, 0, typist, 20);
    typist.window.confirm();
    typeInto(log, 0, typist, 20);
    log.recordChoice(0, typist.window, 1);
    log.recordChoice(0, typist.window, 2);
    ASSERT_EQ(log.entries().size(), 1u);
    // The leading blank line is dropped; the one between One and Two stays.
    EXPECT_THAT(linesOf(log.entries()[0]), ElementsAre("One", "", "Two", "Six", "Yes", "No"));
    EXPECT_EQ(log.entries()[0].chosenLine, 5);
    EXPECT_EQ(log.entries()[0].chosenColour, (Rgb{1, 2, 3}));
}

TEST(MessageLog, KeepsTwoHundredMessages)
{
    MessageLog log;
    Typist slow("AB");
    typeInto(log, MessageLog::fieldWindow(1), slow, 1);
    for (int number = 0; number < 200; ++number) {
        Typist other(concat(number));
        typeInto(log, MessageLog::kBattleWindow, other, 3);
    }
    // The 200 messages have pushed out the entry that held A, so the B typed now starts a new one.
    // That in turn pushes out 0, which leaves 1 in front.
    typeInto(log, MessageLog::fieldWindow(1), slow, 1);
    EXPECT_EQ(log.entries().size(), 200u);
    EXPECT_THAT(linesOf(log.entries().front()), ElementsAre("1"));
    EXPECT_THAT(linesOf(log.entries().back()), ElementsAre("B"));
}

} // namespace
} // namespace corvath::test
