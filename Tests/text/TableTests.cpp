/*
 * Checks the binary layouts of message tables and kernel name tables byte by byte, along with the
 * fingerprints taken of them and the mark that tells an edited export from an untouched one. Small
 * tables written out by hand are parsed, extended and replaced, and the expected bytes are spelled
 * out in full. The last test runs the same calls over damaged input, where refusing is fine and
 * crashing is not.
 */
#include "TextFixtures.h"
#include "text/codec/GameText.h"
#include "text/tables/MessageTable.h"
#include "text/tables/TextFingerprints.h"

namespace corvath::test {
namespace {

/// "A" in a window of 2 x 1, and a message that starts past the end.
const Bytes kTable = {1, 0, 0, 0, 12, 0, 14, 0, 2, 1, 9, 3, 0x20, 0};

TEST(MessageTable, ReadsOnlyWhatItHas)
{
    // The table starts with its highest index, 1 for two messages, then two offsets and two pairs
    // of width and lines, which puts the first text at 12. Message 1's offset, 14, is the table's
    // size, so it is empty but keeps its 9 x 3 window.
    const MessageTable table = *parseMessageTable(kTable);
    EXPECT_EQ(decodeGameText(table.message(0)), "A");
    EXPECT_TRUE(table.startsPastEnd(1) && table.message(1).empty());
    EXPECT_EQ(table.windowWidth(1), 9);
    EXPECT_EQ(table.windowLines(1), 3);
    for (const s32 index : {-1, 2})
        EXPECT_TRUE(table.message(index).empty() && !table.startsPastEnd(index) && table.windowWidth(index) == 0);
    // A highest index of FFFF stands for -1, hence no messages.
    EXPECT_EQ(parseMessageTable(Bytes{0xFF, 0xFF, 0, 0})->count(), 0);
    EXPECT_EQ(parseMessageTable(Bytes(3)).error(), "a message table is too short");
    // Two messages need 4 + 2 x 4 = 12 bytes before any text, one more than given here.
    EXPECT_EQ(parseMessageTable(ByteSpan(kTable).first(11)).error(), "a message table's offsets run past it");
}

TEST(MessageTable, AppendingAndReplacingKeepEmptyMessagesEmpty)
{
    Bytes table = kTable;
    // Returns the new message's index. Three messages need a header of 16, so A moves to 16 and BC
    // goes to 18; the empty message is pointed at the new end, 21, or it would start showing BC's
    // text.
    EXPECT_EQ(appendMessages(table, std::vector{*makeMessageEntry("BC")}), 2u);
    EXPECT_EQ(table, (Bytes{2, 0, 0, 0, 16, 0, 21, 0, 18, 0, 2, 1, 9, 3, 4, 1, 0x20, 0, 0x21, 0x22, 0}));

    // With two replacements for one index the first wins: the result holds the line break, 0 wide
    // and 2 lines high, and no Z.
    std::vector<MessageReplacement> replacements{{0, *makeMessageEntry("\n")}, {0, *makeMessageEntry("Z")}};
    EXPECT_EQ(replaceMessages(kTable, replacements), (Bytes{1, 0, 0, 0, 12, 0, 14, 0, 0, 2, 9, 3, 1, 0}));
    replacements[1].index = 2;
    EXPECT_FALSE(replaceMessages(kTable, replacements));
    // 128 glyphs of width 2 make 256, one more than the width's byte holds.
    EXPECT_FALSE(makeMessageEntry(std::string(128, 'A')));
}

TEST(MessageTable, NoOffsetPassesSixteenBits)
{
    const auto fits = [](size_t firstSize, size_t secondSize) {
        return buildMessageTable(std::vector<MessageEntry>{{Bytes(firstSize)}, {Bytes(secondSize)}}).has_value();
    };
    // The header takes 12 bytes, so the second text starts at 65535, the last offset that fits;
    // its own length may run beyond.
    EXPECT_TRUE(fits(65535 - 12, 100));
    EXPECT_FALSE(fits(65536 - 12, 1));
    // An empty message points at the table's end, so here the end itself has to stay within 16
    // bits.
    EXPECT_TRUE(fits(0, 65535 - 12));
    EXPECT_FALSE(fits(0, 65536 - 12));
}

TEST(NameTables, NamesGoThroughTheGlyphMap)
{
    const KernelNameTables tables = *parseKernelNameTables(sample::writeNameTables({}, {0x16, 0x41, 0xFE05}));
    // A name is a list of places in the glyph map: FE 05 is one glyph at place 2, 41 is at place
    // 1, and the 0 ends the text.
    EXPECT_EQ(gameTextToName(Bytes{0xFE, 5, 0x41, 0, 0x41}, 0xFE, tables), (NameIndices{2, 1}));
    // 42 isn't in the map: 0x8000 takes its place and the rest is dropped.
    EXPECT_EQ(gameTextToName(Bytes{0x41, 0x42, 0x41}, 0xFE, tables), (NameIndices{1, 0x8000}));
    // The 15 passed as second argument ends the name, so the 1 behind it isn't converted.
    EXPECT_EQ(*nameToGameText({2, 0, 15, 1}, 15, tables), (NameText{0xFE, 5, 0x16}));
    EXPECT_EQ(nameToGameText({900}, 15, tables).error(), "a name uses glyph 900, which the glyph map lacks");
}

TEST(NameTables, RefusesABrokenList)
{
    EXPECT_EQ(parseKernelNameTables(Bytes(3)).error(), "the kernel's name tables are too short");
    EXPECT_EQ(parseKernelNameTables({1, 0, 0, 0, 0}).error(), "the kernel's name table list runs past its file");
    // The one offset, 8, equals the file's size, which already counts as outside.
    EXPECT_EQ(parseKernelNameTables({1, 0, 0, 0, 8, 0, 0, 0}).error(), "a kernel name table lies outside its file");
}

TEST(Fingerprints, HashTheStoredLayout)
{
    const TemporaryFolder folder;
    const auto sha1sum = [&](const Bytes& bytes) {
        folder.write("input", bytes);
        return folder.run("sha1sum input").substr(0, 40);
    };
    // The text counts up to its first 0, although that is an argument.
    const Bytes table = {1, 0, 0, 0, 12, 0, 99, 0, 2, 1, 9, 3, 15, 9, 0, 0x20, 0};
    // The count as four bytes, then for each message its window, a flag that is 1 when it starts
    // past the end, its length as four bytes and its text.
    Bytes input = {2, 0, 0, 0, 2, 1, 0, 3, 0, 0, 0, 15, 9, 0, 9, 3, 1, 0, 0, 0, 0};
    EXPECT_EQ(sha1Hex(*hashMessageTable(table)), sha1sum(input));
    input.insert(input.begin(), {2, 0, 0, 0, 7, 8});
    EXPECT_EQ(sha1Hex(*hashMapContent(Bytes{7, 8}, table)), sha1sum(input));
    EXPECT_FALSE(hashMessageTable(Bytes(3)));
}

TEST(Fingerprints, AnExportIsUneditedUntilItsTextChanges)
{
    const std::string digest = "a9993e364706816aba3e25717850c26c9cd0d89d"; // Of "abc".
    // The digest is that of "abc": carriage returns are kept in the file but left out of the hash.
    EXPECT_EQ(markExportedText("", "a\rbc"), "exported " + digest + "\na\rbc");
    EXPECT_TRUE(isUneditedExport("\xEF\xBB\xBF exported\t" + toUpperAscii(digest) + "\r\nabc"));
    const std::string marked = markExportedText("head\n", "exported " + digest + "\n");
    EXPECT_TRUE(isUneditedExport(marked));
    // A blank in front counts as an edit too, so the digest covers the text before the mark line
    // as well.
    for (const std::string& edited : {marked + " ", " " + marked, std::string("abc"), "exported " + digest})
        EXPECT_FALSE(isUneditedExport(edited)) << edited;
    for (const std::string& line : {"exported" + digest, "exported " + digest + "0", std::string("exported")})
        EXPECT_FALSE(isExportMarkLine(line)) << line;
}

TEST(DamagedTables, AreReadRebuiltAndTypedSafely)
{
    const std::vector<sample::Message> messages = {"Hi {name 80}{page}\n{item}ス",
                                                   "{table 16 00}{number 01}{close 04}"};
    // Takes its bytes by value because appendMessages changes them in place.
    forEachMutation(sample::writeMessageTable(messages), [](Bytes bytes) {
        const bool parsed = hashMessageTable(bytes).has_value();
        EXPECT_EQ(replaceMessages(bytes, {}).has_value(), parsed);
        return appendMessages(bytes, std::vector{*makeMessageEntry("A")}).has_value();
    });
    forEachMutation(sample::writeNameTables({{kItemNameTable, messages}}, {0x16}), [](const Bytes& bytes) {
        const Result<KernelNameTables> tables = parseKernelNameTables(bytes);
        if (tables.failed())
            return false;
        // Types an entry straight out of the damaged tables, which have to outlive the typist
        // because its context just points at them.
        Typist typist("{table 16 01}");
        typist.context.nameTables = &*tables;
        typist.ticks(40);
        return nameToGameText(gameTextToName(gameText("0A"), 0xFE, *tables), 15, *tables).ok();
    });
}

} // namespace
} // namespace corvath::test
