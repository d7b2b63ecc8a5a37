/*
 * Covers the texts that change a battle event's message table, from reading them to applying,
 * exporting and sharing them. A text either lists changes, which `applyBattleEventText` lays on
 * the disc's table, or gives the table whole, which `applyWholeBattleEventText` does.
 * `shareBattleEventText` turns a whole table back into a text of changes, and applying that must
 * give the same messages. Reading and sharing refuse with a sentence, while applying gives an
 * empty optional. Most tests start from the three messages of `eventTable`, whose digest ties a
 * text to its table.
 */
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/Sha1.h"
#include "mapmods/documents/BattleEventText.h"
#include "mapmods/documents/BattleEventTextWriter.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

// The text must be one the game's codec can encode, since the result is taken unchecked. The
// window is stored as given and not measured.
MessageEntry entry(std::string_view text, u8 width, u8 lines)
{
    return {*encodeGameText(text), width, lines};
}

/// Three messages: two pages, one page, two pages; windows wide enough for eight letters.
Bytes eventTable()
{
    const std::vector<MessageEntry> entries = {entry("Halt!{page}\nWho goes?", 16, 2), entry("Fight!", 16, 1),
                                               entry("Ugh.{page}\nRun!", 16, 1)};
    return *buildMessageTable(entries);
}

// Built from the table itself, so a text that carries this line is tied to that table. The newline
// lets it be joined to the lines around it.
std::string discLine(ByteSpan table)
{
    return "disc " + sha1Hex(*hashMessageTable(table)) + "\n";
}

// A message as it reads on the screen, with its window. Tables are compared through this, so two
// that lay out their bytes differently can still be equal.
struct Message {
    std::string text;
    u8 width = 0, lines = 0;
    friend bool operator==(const Message&, const Message&) = default;
};

std::vector<Message> messagesOf(ByteSpan table)
{
    // The table must be readable; what cannot be parsed is not caught here.
    const MessageTable parsed = *parseMessageTable(table);
    std::vector<Message> messages;
    for (s32 i = 0; i < parsed.count(); ++i)
        messages.push_back({decodeGameText(parsed.message(i)), parsed.windowWidth(i), parsed.windowLines(i)});
    return messages;
}

TEST(BattleEventTexts, ReadingRefusesEachMisshapenLineWithItsSentence)
{
    // Mark and digest only have the right shape. Reading does not compare them with a table, so
    // any forty hex digits will do.
    const std::string mark = "exported " + std::string(40, 'a') + "\n";
    const std::string disc = "disc " + std::string(40, 'b') + "\n";
    // Each text breaks a rule and must get that rule's sentence. Those without a line number are
    // found when the text has ended: no event named, a block left open, a whole table without its
    // digest, or one that also begins a message later. The `battle event` line has to come before
    // the messages, because it says whether the table is whole and so which form they take. Event
    // 256 is refused, pages count from 1, and a brace with a space before it is a line of the text
    // and not its end.
    const std::pair<std::string, std::string> cases[] = {
        {"; nothing\n\n", "the text names no battle event"},
        {"", "the text names no battle event"},
        {"fight 3\n", "line 1: a battle event's text takes 'battle event N' and its messages' beginnings"},
        {"battle event 256\n", "line 1: 'battle event N' takes the event's number, once"},
        {"battle event 1\nbattle event 2\n", "line 2: 'battle event N' takes the event's number, once"},
        {"battle event 1\ndisc " + std::string(39, 'a') + "\n",
         "line 2: 'disc' takes the SHA-1 of the disc's table, once"},
        {"battle event 1 whole\n" + disc + disc, "line 3: 'disc' takes the SHA-1 of the disc's table, once"},
        {"message 0 size 4 1\n{\nA\n}\nbattle event 1 whole\n",
         "line 1: a whole table's messages read 'message K size width lines', numbered from 0 in their order"},
        {"battle event 1 whole\n" + disc + "message 1 size 4 1\n",
         "line 3: a whole table's messages read 'message K size width lines', numbered from 0 in their order"},
        {"battle event 1 whole\n" + disc + "message 0 anew size 4 1\n",
         "line 3: a message given anew reads 'message K anew size width lines', in a text that does not give the "
         "table whole"},
        {"battle event 1\nmessage 0 from page 0\n",
         "line 2: a message's beginning reads 'message K from page P', the pages counted from 1, or with 'after' "
         "and the text told first"},
        {"battle event 1\nmessage 2 from page 2\nmessage 2 anew size 4 1\n",
         "line 3: a message given anew twice, or begun too"},
        {"battle event 1\nmessage 2 anew size 4 1\n{\nA\n}\nmessage 2 from page 1\n",
         "line 6: a message given two beginnings, or given anew too"},
        {"battle event 1\nmessage 0 anew size 4 1\nA\n", "line 3: a message's text begins after a line of '{'"},
        {"battle event 1\nmessage 0 from page 1 after\nA\n", "line 3: the text told first begins after a line of '{'"},
        {"battle event 1\nmessage 0 anew size 4 1\n{\n\xC3\xA9\n}\n",
         "line 4: a character or a mark the messages lack"},
        {"battle event 1\nmessage 0 anew size 4 1\n{\nA\n }\n", "line 5: a character or a mark the messages lack"},
        {"battle event 1\nmessage 0 anew size 4 1\n{\nA\n", "the last message's text does not end with a line of '}'"},
        {"battle event 1\nmessage 0 from page 1 after\n{\nA\n", "the text told first does not end with a line of '}'"},
        {"battle event 1\n" + mark + "message 0 from page 2\n", "line 2: only a whole table carries an export's mark"},
        {"battle event 1 whole\nmessage 0 size 4 1\n{\nA\n}\n",
         "a whole table names the disc's table it was written for: 'disc' and its SHA-1"},
        {"battle event 1 whole\n" + disc + "message 0 size 4 1\n{\nA\n}\nmessage 0 from page 2 after\n{\nB\n}\n",
         "a whole table gives every message itself, and begins none of the disc's at a later page"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(parseBattleEventText(text).error(), sentence) << text;
}

TEST(BattleEventTexts, ReadingKeepsBeginningsToldTextsAndWholeMessages)
{
    // Takes carriage returns, a hex number and a comment behind the opening brace in its stride:
    // 0x10 is event 16, and `; told` does not get into the text.
    const Result<BattleEventText> changes =
        parseBattleEventText("; a comment\r\nbattle event 0x10\r\nmessage 2 from page 2\nmessage 0 from page 1 after\n"
                             "{ ; told\nLook\n\nhere\n}\nmessage 1 anew size 9 2\n{\n}\n");
    ASSERT_OK(changes);
    EXPECT_EQ(changes->event, 16);
    EXPECT_FALSE(changes->whole);
    ASSERT_EQ(changes->beginnings.size(), 2u);
    // Beginnings keep the order of the text and not that of the table, so message 2 comes first.
    // It has no `after`, hence no text told first.
    EXPECT_TRUE(changes->beginnings[0].told.empty());
    // An empty line between the braces is part of the text.
    EXPECT_EQ(changes->beginnings[1].told, *encodeGameText("Look\n\nhere"));
    ASSERT_EQ(changes->anewMessages.size(), 1u);
    EXPECT_EQ(changes->anewMessages[0].text, Bytes{0}); // an empty block is the terminator alone
    EXPECT_EQ(changes->anewMessages[0].width, 9);
}

TEST(BattleEventTexts, ATextOfChangesBeginsTellsAndGivesAnew)
{
    const Bytes table = eventTable();
    // Puts the event's line before the body and applies it with the table's own digest. The body
    // must be one that reads, since the result is used unchecked.
    const auto applied = [&](std::string_view body) {
        const BattleEventText text = *parseBattleEventText(concat("battle event 4\n", body));
        return applyBattleEventText(text, table, hashMessageTable(table));
    };

    // Starting at page 2 drops "Ugh." and its page mark from the last message, and the other two
    // stay as they were.
    const std::optional<Bytes> later = applied("message 2 from page 2\n");
    ASSERT_TRUE(later);
    EXPECT_EQ(messagesOf(*later),
              (std::vector<Message>{{"Halt!{page}\nWho goes?", 16, 2}, {"Fight!", 16, 1}, {"Run!", 16, 1}}));

    const std::optional<Bytes> told = applied("message 1 from page 1 after\n{\nOi\n}\n");
    ASSERT_TRUE(told);
    // The text told first gets a page of its own before the page the message begins at, in the
    // window the message already had.
    EXPECT_EQ(messagesOf(*told)[1], (Message{"Oi{page}\nFight!", 16, 1}));

    // An empty block still counts as told: it gives an empty first page, where leaving out `after`
    // would give none.
    const std::optional<Bytes> empty = applied("message 1 from page 1 after\n{\n}\n");
    ASSERT_TRUE(empty);
    EXPECT_EQ(messagesOf(*empty)[1].text, "{page}\nFight!");

    const std::optional<Bytes> anew = applied("message 0 anew size 30 3\n{\nNew\nlines\n}\n");
    ASSERT_TRUE(anew);
    // Giving a message anew replaces its window too, here from 16 by 2 to 30 by 3.
    EXPECT_EQ(messagesOf(*anew)[0], (Message{"New\nlines", 30, 3}));
}

TEST(BattleEventTexts, MessagesATextLeavesAloneAreTheDiscsFromTheirFirstPage)
{
    // The second message starts past the table's end; the last runs to it with no terminator.
    Bytes unended = *encodeGameText("Run!");
    // Takes off the terminator, so nothing but the table's end stops the last message.
    unended.pop_back();
    const std::vector<MessageEntry> entries = {entry("Halt!", 16, 1), {{}, 8, 1}, {unended, 12, 2}};
    const Bytes table = *buildMessageTable(entries);
    // The test rests on this odd start, so it is made certain before anything is applied.
    ASSERT_TRUE(parseMessageTable(table)->startsPastEnd(1));

    // Only message 0 is changed; what is under test is how 1 and 2 are carried over.
    const BattleEventText text = *parseBattleEventText("battle event 4\nmessage 0 anew size 4 1\n{\nA\n}\n");
    const std::optional<Bytes> applied = applyBattleEventText(text, table, hashMessageTable(table));
    ASSERT_TRUE(applied);
    const MessageTable after = *parseMessageTable(*applied);
    // Works on bytes rather than decoded words, so that the terminator is compared as well.
    const auto bytesOf = [&](s32 index) {
        const ByteSpan message = cutGameText(after.message(index));
        return Bytes(message.begin(), message.end());
    };
    EXPECT_EQ(bytesOf(0), *encodeGameText("A"));
    // In the new table the empty message has a place of its own, holding just a terminator.
    EXPECT_FALSE(after.startsPastEnd(1));
    EXPECT_EQ(bytesOf(1), Bytes{0}) << "the pages of an empty message are its terminator";
    // The encoded text ends in a terminator, so the last message has been given the one it lacked,
    // and its window is kept.
    EXPECT_EQ(bytesOf(2), *encodeGameText("Run!"));
    EXPECT_EQ(std::pair(after.windowWidth(2), after.windowLines(2)), std::pair(u8{12}, u8{2}));
}

TEST(BattleEventTexts, ATextOfChangesThatCannotGoOnGivesNothing)
{
    const Bytes table = eventTable();
    const std::optional<Sha1Digest> own = hashMessageTable(table);
    Sha1Digest other = *own;
    // A single flipped bit is enough to make it another table's digest.
    other[0] ^= 1;
    const auto applies = [&](std::string_view body, const std::optional<Sha1Digest>& digest) {
        return applyBattleEventText(*parseBattleEventText(concat("battle event 4\n", body)), table, digest).has_value();
    };
    // The table's messages are 0, 1 and 2, so 3 is the first number past them.
    EXPECT_FALSE(applies("message 3 from page 1\n", own));                              // past the table's count
    EXPECT_FALSE(applies("message 3 anew size 1 1\n{\n}\n", own));                      // likewise
    EXPECT_FALSE(applies("message 1 from page 2\n", own));                              // it has one page
    EXPECT_FALSE(applies("message 1 from page 1 after\n{\nVery wide words\n}\n", own)); // wider than its window
    EXPECT_FALSE(applies("message 1 from page 1 after\n{\nA\nB\n}\n", own));            // taller than its window
    // These three calls differ only in the digest handed in. A text that names a digest goes on
    // where the two match, and having none to compare counts as no match.
    EXPECT_FALSE(applies(discLine(table) + "message 2 from page 2\n", other));
    EXPECT_FALSE(applies(discLine(table) + "message 2 from page 2\n", std::nullopt));
    EXPECT_TRUE(applies(discLine(table) + "message 2 from page 2\n", own));
    // Two bytes are no message table, so even a text that changes nothing gives no result.
    EXPECT_FALSE(applyBattleEventText(*parseBattleEventText("battle event 1\n"), Bytes{1, 2}, own));
}

TEST(BattleEventTexts, TheExportedTextReadsBackWholeAndRebuildsItsTable)
{
    const Bytes table = eventTable();
    const Result<std::string> written = writeBattleEventText(7, table);
    ASSERT_OK(written);
    EXPECT_TRUE(written->starts_with("battle event 7 whole\n" + discLine(table) + "exported "));
    // An empty line parts the mark from the first message, and the page mark is written out in the
    // text.
    EXPECT_THAT(*written, testing::HasSubstr("\n\nmessage 0 size 16 2\n{\nHalt!{page}\nWho goes?\n}\n"));
    EXPECT_TRUE(isUneditedExport(*written));

    const Result<BattleEventText> read = parseBattleEventText(*written);
    ASSERT_OK(read);
    EXPECT_TRUE(read->whole);
    EXPECT_EQ(read->disc, hashMessageTable(table));
    const std::optional<Bytes> rebuilt = applyWholeBattleEventText(*read, table);
    ASSERT_TRUE(rebuilt);
    // What the messages say and their windows must match; the bytes of the table are not compared.
    EXPECT_EQ(messagesOf(*rebuilt), messagesOf(table));
    // Sharing an unedited export gives an empty text, without even the event's line.
    EXPECT_EQ(shareBattleEventText(*read, table).value(), "");

    EXPECT_EQ(writeBattleEventText(7, Bytes{9}).error(), "the event's messages cannot be read");
}

TEST(BattleEventTexts, AWholeTableGoesOnlyOnItsOwnTableWithAsManyMessages)
{
    const Bytes table = eventTable();
    const std::string head = "battle event 7 whole\n" + discLine(table);
    const std::string two = head + "message 0 size 4 1\n{\nA\n}\nmessage 1 size 4 1\n{\nB\n}\n";
    // A whole table of two messages for a table of three would leave the scripts' third message missing.
    EXPECT_FALSE(applyWholeBattleEventText(*parseBattleEventText(two), table));
    const std::string three = two + "message 2 size 4 1\n{\nC\n}\n";
    EXPECT_TRUE(applyWholeBattleEventText(*parseBattleEventText(three), table));
    // The digest line names the three-message table, so an empty table is refused.
    EXPECT_FALSE(applyWholeBattleEventText(*parseBattleEventText(three), *buildMessageTable({})));
    // The digest fits here and only the count is wrong: 2 messages against 3.
    EXPECT_EQ(shareBattleEventText(*parseBattleEventText(two), table).error(),
              "it has 2 messages where the disc's table has 3: the battle's scripts name the disc's");
    // Both digest and count are wrong in this case, and the sentence is about the digest, so that
    // is looked at before the count.
    EXPECT_EQ(shareBattleEventText(*parseBattleEventText(three), *buildMessageTable({})).error(),
              "it was written for another disc's table than this disc's");
    EXPECT_EQ(shareBattleEventText(*parseBattleEventText("battle event 1\n"), table).error(),
              "it does not give a battle event's table whole");
}

TEST(BattleEventTexts, SharingAWholeTableWritesTheSmallestChangesThatGiveIt)
{
    const Bytes table = eventTable();
    std::string edited = *writeBattleEventText(5, table);
    // The words must stand in the text: a search that finds nothing gives `npos`, and `replace`
    // would throw on it. The first place found is the one changed.
    const auto replace = [&](std::string_view from, std::string_view to) {
        edited.replace(edited.find(from), from.size(), to);
    };
    replace("Halt!{page}\nWho goes?", "Who goes?");        // a later page
    replace("\n{\nFight!\n}", "\n{\nOi{page}\nFight!\n}"); // a text told first
    // Starts at the size so that window and words change together. "Bye" is no page of the disc's
    // message and does not lead into one, so the message can only be given anew.
    replace("size 16 1\n{\nUgh.{page}\nRun!", "size 20 2\n{\nBye");
    const Result<BattleEventText> whole = parseBattleEventText(edited);
    ASSERT_OK(whole);
    const Result<std::string> shared = shareBattleEventText(*whole, table);
    ASSERT_OK(shared);
    // Changes come in the order of the messages, each in the shortest form that fits: a later
    // page, a text told first, or the whole message. The head keeps event and digest but not
    // `whole`.
    EXPECT_EQ(*shared, "battle event 5\n" + discLine(table) +
                           "message 0 from page 2\nmessage 1 from page 1 after\n{\nOi\n}\n"
                           "message 2 anew size 20 2\n{\nBye\n}\n");
    const std::optional<Bytes> applied =
        applyBattleEventText(*parseBattleEventText(*shared), table, hashMessageTable(table));
    ASSERT_TRUE(applied);
    // The shared text must lose nothing: laid on the disc's table, it gives the same messages and
    // windows as the whole table does.
    EXPECT_EQ(messagesOf(*applied), messagesOf(*applyWholeBattleEventText(*whole, table)));
}

TEST(BattleEventTexts, DamagedTextsGiveSentencesAndNeverCrash)
{
    const Bytes table = eventTable();
    std::string edited = *writeBattleEventText(5, table);
    edited += "; tail\n";
    const ByteSpan bytes(reinterpret_cast<const u8*>(edited.data()), edited.size());
    // A damaged text has to be refused with a sentence or be read. If it is read, the three calls
    // are made only to see that they return, and their results are dropped. The undamaged text
    // gives a table whole, so `applyBattleEventText` also meets texts that are not lists of
    // changes.
    forEachMutation(bytes, [&](const Bytes& copy) {
        // Looks into the copy without owning it, so the view must not outlive this call.
        const std::string_view text(reinterpret_cast<const char*>(copy.data()), copy.size());
        const Result<BattleEventText> read = parseBattleEventText(text);
        if (read.failed()) {
            EXPECT_FALSE(read.error().empty());
            return false;
        }
        (void)applyWholeBattleEventText(*read, table);
        (void)applyBattleEventText(*read, table, hashMessageTable(table));
        (void)shareBattleEventText(*read, table);
        return true;
    });
}

} // namespace
} // namespace corvath::test
