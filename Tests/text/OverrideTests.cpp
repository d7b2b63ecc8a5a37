/*
 * Takes player-written text from an override file through reading, building and applying to a
 * disc's message table, and compares the resulting bytes and the exact warnings. The fixture's
 * listener is handed over when the overrides are built, and warnings raised later, while applying
 * or checking a window, still arrive through it. Refused text costs the message or the table its
 * replacement, which shows as an empty result. The last tests go through the whole disc, where
 * overrides have to be attached before the text assets are built.
 */
#include "Formats/DiscBuilder.h"
#include "Formats/FontWriter.h"
#include "Formats/LzssPacker.h"
#include "Support/ModdingGuide.h"
#include "Support/TestFiles.h"
#include "TextFixtures.h"
#include "disc/overlays/ExternalAssets.h"
#include "text/font/FontOverride.h"
#include "text/overrides/MessageTextFile.h"
#include "text/overrides/OverriddenTable.h"
#include "text/overrides/TextFolder.h"
#include "text/tables/MessageTable.h"

namespace corvath::test {
namespace {

std::string message(std::string_view id, std::string_view text)
{
    std::string file;
    writeMessageText(file, id, text);
    return file;
}

class Overrides : public testing::Test {
protected:
    // Clears the warnings first, so an expectation sees those of the latest build and of whatever
    // was applied since. The file is named a.txt in all of them.
    std::shared_ptr<const TextOverrides> build(const std::string& file)
    {
        warnings.clear();
        return buildTextOverrides(std::vector<OverrideFile>{{"a.txt", file}}, fullTextCodec(), listener);
    }

    /// Replaces the one message of a table.
    std::optional<AppliedTable> apply(const sample::Message& disc, std::string_view text, OverrideMode mode)
    {
        // The table holds one message and the file names it as menu/0, so a warning about it
        // begins with kAbout.
        return applyTextOverrides(build(message("menu/0", text)), "menu", sample::writeMessageTable({disc}), mode);
    }

    Strings warnings;
    // Captures the fixture itself, so nothing that holds this listener may warn after the test has
    // ended.
    WarningListener listener = [this](const std::string& warning) { warnings.push_back(warning); };
};

const std::string kAbout = "menu/0 (a.txt line 1): ";

TEST(MessageTextFile, ReadsWhatIsWholeAndReportsTheRest)
{
    std::string file = "\xEF\xBB\xBF; note\r\n";
    writeMessageText(file, "a", "\n ; x \n{\n", "why");
    EXPECT_THAT(file, testing::HasSubstr("\nmessage a  ; why\n{\n"));
    file += "message\tb;c\r\n\n { \r\n }\nmessage\nmessage c d\nmessage e\n; no\nmessage f\nmessage g\n{\ntext";
    std::vector<MessageTextError> errors;
    EXPECT_EQ(readMessageText(file, errors), (std::vector<MessageTextEntry>{{"a", "\n ; x \n{\n", 2}, {"b", "", 9}}));
    // Errors come in file order and carry the line of the header at fault: g is reported at 18,
    // where it begins, not at the end of the file where its brace is missed.
    EXPECT_EQ(errors, (std::vector<MessageTextError>{
                          {13, "a line outside the messages: \"message\""},
                          {14, "a line outside the messages: \"message c d\""},
                          {15, "the message e has no text: a brace on its own line begins it"},
                          {17, "the message f has no text: a brace on its own line begins it"},
                          {18, "the message g never ends: a brace on its own line ends it"},
                      }));

    // A header names its message, after "message" in lower case and a blank.
    for (const std::string header : {"message  ; no name", "messagex", "message;x", "Message x", "massage x"}) {
        std::vector<MessageTextError> refused;
        EXPECT_TRUE(readMessageText(header + "\n{\n}\n", refused).empty()) << header;
        ASSERT_FALSE(refused.empty()) << header;
        // Just the first error is compared, so anything reported about the braces left without a
        // header does not matter here.
        EXPECT_EQ(refused[0], (MessageTextError{1, "a line outside the messages: \"" + header + '"'})) << header;
    }
}

TEST_F(Overrides, ReplaceAMessageUnderEveryFormOfKey)
{
    const Bytes disc = sample::writeMessageTable({"Kept", "Old"});
    for (const std::string key : {"menu", "battle", "skirrow", "chapters", "field/12", "names/22", "enemies/3",
                                  "worldmap/0", "menu-help/1", "battle-events/7", "battle-help/items",
                                  "battle-help/ethers", "battle-help/specials", "battle-help/gear-ethers"}) {
        // The number is written 01 and has to be found as message 1: a leading zero does not
        // change the id.
        const auto overrides = build(message(key + "/01", "New"));
        const std::optional<AppliedTable> applied = applyTextOverrides(overrides, key, disc, OverrideMode::Fixed);
        ASSERT_TRUE(applied) << key;
        // Compares the whole table, so the untouched message, the offsets and the window sizes
        // have to match as well.
        EXPECT_EQ(applied->bytes, sample::writeMessageTable({"Kept", "New"}));
        EXPECT_THAT(overrides->listNumbers(key), ElementsAre(1));
        EXPECT_THAT(warnings, ElementsAre());
        // A table without overrides gives an empty result, not a copy of the disc's bytes.
        EXPECT_FALSE(applyTextOverrides(overrides, "field/1", disc, OverrideMode::Fixed));
    }
}

TEST_F(Overrides, AProblemNamesItsPlaceAndCostsOnlyItsMessage)
{
    const auto expectWarning = [&](const std::string& id, const char* text, const std::string& sentence) {
        // The count is 1 in both outcomes: a refused message adds nothing, and a repeated battle/1
        // replaces the first instead of standing beside it.
        EXPECT_EQ(build(message("battle/1", "Fine") + message(id, text))->count(), 1u);
        EXPECT_THAT(warnings, ElementsAre("a.txt line 5: " + id + sentence));
    };
    // These ids lack a number or a table, have a part too few or too many, or hold a part that is
    // no number or no known name.
    for (const char* id :
         {"menu", "menu/", "menu/1a", "menu/1234567890", "/1", "field/1", "field/a/1", "menu/1/1", "battle-help/x/1"})
        expectWarning(id, "A", " is no message's id (Docs/Modding.md lists them)");
    const std::string kept = ": the disc's text is kept";
    expectWarning("menu/1", "A\n{page}é", " has \"é\", which no glyph of the font is" + kept);
    expectWarning("menu/1", "A{", " has a { that no } closes" + kept);
    expectWarning("menu/1", "{nap 1}", " has the mark {nap 1}, which is none of the marks" + kept);
    // The byte C3 opens a two-byte UTF-8 sequence, and a parenthesis cannot continue it.
    expectWarning("menu/1", "\xC3(", " has bytes that are not UTF-8" + kept);
    expectWarning("battle/1", "A", " was given before, at a.txt line 1: this one is used");
    build("\nstray");
    EXPECT_THAT(warnings, ElementsAre("a.txt line 2: a line outside the messages: \"stray\""));
}

TEST_F(Overrides, LoadFromTheFolderInPathOrder)
{
    const TemporaryFolder folder;
    const auto load = [&] { return loadTextOverrides(folder / "text", fullTextCodec(), listener); };
    // Nothing has been written below text/ yet: that gives an empty set, not an error.
    EXPECT_EQ((*load())->count(), 0u);
    // Skipped without a warning: the original folder at the top, names that begin with a dot, and
    // other extensions. An original folder further down is read, as z.txt shows below.
    for (const char* skipped : {"original/a.txt", ".a.txt", ".git/a.txt", "a.text"})
        folder.write(concat("text/", skipped), message("menu/1", "Skipped"));
    // The order goes by path parts, not by plain characters. As strings, a-b.TXT would come before
    // a/original/z.txt, because the hyphen sorts before the slash; by parts, a comes before
    // a-b.TXT, so a-b.TXT is read last and wins.
    folder.write("text/a-b.TXT", message("menu/2", "Later"));
    folder.write("text/a/original/z.txt", message("menu/2", "Earlier"));
    const auto overrides = *load();
    EXPECT_EQ(overrides->count(), 1u);
    EXPECT_EQ(*overrides->findText("menu", 2), "Later");
    EXPECT_THAT(warnings,
                ElementsAre("a-b.TXT line 1: menu/2 was given before, at a/original/z.txt line 1: this one is used"));

    // One byte above 64 MiB. The whole load fails then, although the other file could still be
    // read.
    std::filesystem::resize_file(folder / "text/a-b.TXT", (64 << 20) + 1);
    EXPECT_EQ(load().error(), "cannot read the text override a-b.TXT");
}

TEST_F(Overrides, WarnOfAnotherShapeAndAreUsed)
{
    // Marks are compared by how often they occur: the disc has {name 01} twice and the new text
    // once, so one is reported as lacking. The differences are joined into one warning, and the
    // text is applied all the same.
    EXPECT_TRUE(apply("{name 01}{name 01}{wait 01}{auto 01}", "{name 01}{item}{page}", OverrideMode::BattleEvent));
    EXPECT_THAT(warnings,
                ElementsAre(kAbout + "it lacks the disc's {name 01}; it has a {item} the disc's lacks; it has "
                                     "2 pages where the disc's has 1; the disc's ends by itself ({close} or "
                                     "{auto}) and it doesn't (it is used)"));
    // A glyph counts as 2 wide, so ABC measures 6 against the 4 of AB. Ending and size are
    // reported as two separate warnings.
    EXPECT_TRUE(apply("AB", "ABC{close 01}", OverrideMode::Fixed));
    EXPECT_THAT(warnings,
                ElementsAre(kAbout + "it ends by itself ({close} or {auto}) and the disc's doesn't (it is used)",
                            kAbout + "is 6 x 1, larger than any of its table on the disc (4 x 1): it may not fit "
                                     "where the game shows it"));
}

TEST_F(Overrides, FieldWindowsGrowUpToTheScreen)
{
    const auto windowFor = [&](const sample::Message& disc, const std::string& text) {
        const std::optional<AppliedTable> applied = apply(disc, text, OverrideMode::Field);
        // A refused text leaves an empty table here, whose window reads as 0 x 0.
        const MessageTable table = applied ? *parseMessageTable(applied->bytes) : MessageTable();
        return formatWindowSize({table.windowWidth(0), table.windowLines(0)});
    };
    // The disc's window keeps its margin around the text: 10 x 4 around 6 x 3 leaves 4 and 1, so a
    // text of 2 x 4 gets 6 x 5.
    EXPECT_EQ(windowFor({"AAA\n\n", 10, 4}, "A\n\n\n"), "6 x 5");
    // A window with fewer lines than the disc's own text keeps its line count; the width still
    // grows, to 8 + 4 = 12.
    EXPECT_EQ(windowFor({"AAA\n\n", 10, 2}, "AAAA\n\n\n\n"), "12 x 2");
    // Wider than 70, but no wider than the disc's own window, so it is accepted.
    EXPECT_EQ(windowFor({"A", 80, 1}, "B"), "80 x 1");
    // 35 glyphs make 70 and 12 breaks make 13 lines, exactly the limit. One more glyph or one more
    // break is refused below.
    EXPECT_EQ(windowFor({"A", 2, 1}, std::string(35, 'A') + std::string(12, '\n')), "70 x 13");
    EXPECT_EQ(windowFor({"A", 2, 1}, std::string(36, 'A')), "0 x 0");
    EXPECT_EQ(windowFor({"A", 2, 1}, std::string(13, '\n')), "0 x 0");
    // Holds the last call's warning alone, since apply builds anew and so clears the earlier ones.
    EXPECT_THAT(warnings,
                ElementsAre(kAbout + "needs a window of 0 x 14, larger than the field draws (70 x 13) and the "
                                     "disc's (2 x 1): the disc's text is kept"));
}

TEST_F(Overrides, KeepTheDiscsTableWhenTheyDoNotFitIt)
{
    // The first text alone is 65536 bytes, which leaves no room for the table's header. The
    // unknown number 300 is reported separately, against the table's two messages.
    const auto overrides = build(message("menu/0", std::string(65536, 'A')) + message("menu/300", ""));
    EXPECT_FALSE(
        applyTextOverrides(overrides, "menu", sample::writeMessageTable({"A", "B"}), OverrideMode::BattleEvent));
    EXPECT_THAT(warnings, ElementsAre("menu/300 (a.txt line 5): names no message: the table has 2",
                                      kAbout + "makes its table larger than the 64 KiB a table can hold: the disc's "
                                               "text of the table is kept"));
}

TEST_F(Overrides, WarnOnceOfAWindowThatOnlyTheyOutgrow)
{
    // Copied out, because the applied table is a temporary that ends with this statement.
    const OverriddenTable table = apply("AA\nA", "AAA\n\nA", OverrideMode::BattleEvent)->overridden;
    const Bytes text = gameText("AAA\n\nA");
    for (int opened = 0; opened < 2; ++opened) {
        // The disc's text measures 4 x 2 and the new one 6 x 3. A window of 3 x 1 is too small for
        // both, so the override is not blamed; 6 x 3 fits; message 1 has no override; in 5 x 1 the
        // disc's width fits and the new one doesn't, which warns.
        table.checkWindow(0, text, 3, 1);
        table.checkWindow(0, text, 6, 3);
        table.checkWindow(1, text, 4, 2);
        table.checkWindow(0, text, 5, 1);
        // A width equal to the screen's still fits; 71 is the first to warn. The second round of
        // the loop must add nothing.
        checkOverrideWindowFits(table, 0, 70, 70);
        checkOverrideWindowFits(table, 0, 71, 70);
    }
    EXPECT_THAT(warnings,
                ElementsAre(kAbout + "is 6 x 3, larger than the 5 x 1 window it opens in: shorten or break its lines",
                            kAbout + "opens a window 71 wide with what it shows beside its text (a face), where the "
                                     "screen holds 70: it runs off the screen's edge. Shorten or break its lines"));
}

TEST_F(Overrides, SurviveDamagedFiles)
{
    const Bytes disc = sample::writeMessageTable({"A{name 00}", "B"});
    const std::string file = message("field/1/0", "あ{name 00}\n{page}") + message("field/1/1", "{table 16 01}{FE41}");
    // The callback reports whether a damaged file still produced a table; either answer is fine as
    // long as the calls return.
    forEachMutation(asBytes(file), [&](const Bytes& bytes) {
        return applyTextOverrides(build(std::string(asText(bytes))), "field/1", disc, OverrideMode::Field).has_value();
    });
}

TEST_F(Overrides, TheGuidesTextAndFontExamplesAreReadAsWritten)
{
    const auto text = build(guideExamples("## Text").at(0));
    EXPECT_THAT(warnings, ElementsAre());
    ASSERT_EQ(text->count(), 1u);
    const std::string* welcome = text->findText("field/12", 3);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(*welcome, "Welcome back, {name 80}!{wait 1E}\nYour room is ready.{page}\nSleep well.");
    // Reading does not prove that the marks and characters can be written as game text, so the
    // example is encoded as well.
    EXPECT_TRUE(encodeGameTextWith(*welcome, fullTextCodec()));

    // The font's line makes glyph 93 a narrow "é", the character the player's texts then write it with.
    const auto font = importFont(guideExamples("## The font").at(0), nullptr, listener);
    ASSERT_OK(font);
    EXPECT_THAT(warnings, ElementsAre());
    EXPECT_EQ((*font)->widths, (GlyphWidthMap{{0x93, 2}}));
    EXPECT_EQ(encodeGameTextWith("é", (*font)->codec), (Bytes{0x93, 0}));
}

// Answers "nothing replaced" for files, movies and music, so text and font are the sole
// differences from the plain disc. Both pointers are null until a test sets them.
struct PlayerAssets : ExternalAssets {
    Result<std::optional<Bytes>> readFile(const DiscFileRecord&) const override { return std::optional<Bytes>(); }
    Result<bool> readMovieReplacement(u32, std::span<u8>) override { return false; }
    Result<std::optional<Bytes>> readMusicReplacement(u64) const override { return std::nullopt; }
    std::shared_ptr<const TextOverrides> textOverrides() const override { return text; }
    std::shared_ptr<const FontOverride> fontOverride() const override { return font; }

    std::shared_ptr<const TextOverrides> text;
    std::shared_ptr<const FontOverride> font;
};

TEST_F(Overrides, ReachTheTextAssetsThroughTheDisc)
{
    const auto player = std::make_shared<PlayerAssets>();
    player->text = build(message("names/22/1", "Tea") + message("names/23/3", "Bow") + message("names/27/0", "A"));
    player->font = *importFont("20\t0\t12", nullptr, {});
    sample::OpenedDisc disc = openSampleDisc();
    // Has to be set before buildTextAssets, which asks for the overrides while it builds.
    disc.image.externalAssets = player;
    const TextAssets assets = *buildTextAssets(disc.image, disc.index, disc.executable);
    EXPECT_EQ(decodeGameText(assets.nameTables.message(22, 1)), "Tea");
    EXPECT_EQ(decodeGameText(assets.nameTables.message(22, 2)), "Honey Cake");
    EXPECT_EQ(decodeGameText(assets.nameTables.message(23, 3)), "Bow");
    // The text given for names/27 leaves the glyph map alone: entry 0 still has 0x16 as its second
    // byte, not the 0x20 of an A.
    EXPECT_EQ(assets.nameTables.glyphMapEntry(0)[1], 0x16);
    // Glyph numbers in a font file are hexadecimal: the 20 in its line is glyph 0x20.
    EXPECT_EQ(assets.font.glyphWidth(0x20), 3);
}

TEST(TextAssets, SayWhatTheDiscLacksAndNeedTheKnownCodeForPixelMode)
{
    sample::DiscBuilder builder;
    // Opens the disc anew on each call, so files and blocks added to the builder in between are
    // seen.
    const auto build = [&] {
        const sample::OpenedDisc disc = builder.open();
        return buildTextAssets(disc.image, disc.index, disc.executable);
    };
    builder.addFile(1, 6, sample::packLzss(sample::writeMessageFont({})));
    EXPECT_EQ(build().error(), "the disc lacks file 7 of directory 1");
    builder.addFile(1, 7, sample::packLzss(sample::writeNameTables({}, {})));
    EXPECT_EQ(build().error(), "the message font is too short");
    // The font file alone isn't enough: until these blocks are in the executable, the build ends
    // with the error above.
    builder.executable().place("box", 0x800501D0, Bytes(22));
    builder.executable().place("advances", 0x800355CC - 0x10, Bytes(256, 5));
    builder.executable().place("drawn", 0x800455CC - 0x10, Bytes(16, 9));
    MessageFont font = build()->font;
    // The width tables are present, yet pixel mode stays off: data without the known code does not
    // switch it on, so the widths are read explicitly below.
    EXPECT_FALSE(font.pixelMode());

    readPixelWidths(font, builder.open().executable);
    EXPECT_EQ(font.glyphWidth(0xFE0F), 5);
    // The drawn widths cover glyphs 0 to 0x0F; from 0x10 on the drawn width is the advance, 5.
    EXPECT_EQ(font.drawnWidth(0x0F), 9);
    EXPECT_EQ(font.drawnWidth(0x10), 5);
}

} // namespace
} // namespace corvath::test
