// Laying a battle event's text on a message table, and turning a whole table back into the changes it makes.
#include "mapmods/documents/BattleEventText.h"

#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>
#include <limits>

namespace corvath {

namespace {

constexpr s32 kAllPages = std::numeric_limits<s32>::max();

// The first match wins if the text names a message twice. The pointer leads into `text`, which
// must outlive it.
const AnewMessage* anewFor(const BattleEventText& text, u32 message)
{
    const auto found = std::ranges::find(text.anewMessages, message, &AnewMessage::message);
    return found == text.anewMessages.end() ? nullptr : &*found;
}

const MessageBeginning* beginningFor(const BattleEventText& text, u32 message)
{
    const auto found = std::ranges::find(text.beginnings, message, &MessageBeginning::message);
    return found == text.beginnings.end() ? nullptr : &*found;
}

// Both limits are inclusive: text exactly as wide and as tall as the window fits.
bool fitsWindow(ByteSpan told, const MessageTable& table, s32 index)
{
    const TextSize size = measureGameText(told);
    return size.width <= table.windowWidth(index) && size.lines <= table.windowLines(index);
}

/// The disc's message from its beginning's page on, after the text told first; none when it does not go on.
std::optional<MessageEntry> begunMessage(const MessageBeginning& beginning, const MessageTable& table, s32 index)
{
    // None when the message has no such page, which makes the whole application fail.
    std::optional<Bytes> pages = extractTextPages(table.message(index), static_cast<s32>(beginning.page), kAllPages);
    if (!pages)
        return std::nullopt;
    if (!beginning.told.empty()) {
        // The message keeps the disc's window, so told text that is too wide or has too many lines
        // is refused rather than given a larger one.
        if (!fitsWindow(beginning.told, table, index))
            return std::nullopt;
        pages = appendTextPages(beginning.told, *pages);
    }
    return MessageEntry{std::move(*pages), table.windowWidth(index), table.windowLines(index)};
}

// Cut at the terminator, so bytes lying after it do not make two messages differ.
ByteSpan messageBytes(const MessageTable& table, s32 index)
{
    return cutGameText(table.message(index));
}

bool sameBytes(ByteSpan a, ByteSpan b)
{
    return std::ranges::equal(a, b);
}

} // namespace

// All or nothing: one message that cannot be made leaves the caller without a table. A text that
// gives a whole table is refused here and belongs to applyWholeBattleEventText.
std::optional<Bytes> applyBattleEventText(const BattleEventText& text, ByteSpan table,
                                          const std::optional<Sha1Digest>& ownDigest)
{
    const Result<MessageTable> parsed = parseMessageTable(table);
    if (text.whole || parsed.failed())
        return std::nullopt;
    // A text that names no disc goes on without a digest check; one that names a disc needs the
    // table's own digest to be present and equal.
    if (text.disc && (!ownDigest || *ownDigest != *text.disc))
        return std::nullopt;
    // Checked before the loop, which walks the table's own indexes and would pass over a change to
    // message 99 of a 40-message table without a word.
    const auto inTable = [&](u32 message) { return message < static_cast<u32>(parsed->count()); };
    if (!std::ranges::all_of(text.beginnings, inTable, &MessageBeginning::message) ||
        !std::ranges::all_of(text.anewMessages, inTable, &AnewMessage::message))
        return std::nullopt;

    // A message that the text leaves alone is begun at its first page too, which gives an empty one its terminator.
    std::vector<MessageEntry> entries;
    for (s32 index = 0; index < parsed->count(); ++index) {
        const u32 message = static_cast<u32>(index);
        // A message given anew takes its text and window from the text, and a beginning for the
        // same message is then not looked at.
        if (const AnewMessage* anew = anewFor(text, message)) {
            entries.push_back({anew->text, anew->width, anew->lines});
            continue;
        }
        const MessageBeginning* beginning = beginningFor(text, message);
        std::optional<MessageEntry> begun = begunMessage(beginning ? *beginning : MessageBeginning{}, *parsed, index);
        if (!begun)
            return std::nullopt;
        entries.push_back(std::move(*begun));
    }
    // One entry was made per message in table order, so the indexes stay as they were.
    return buildMessageTable(entries);
}

std::optional<Bytes> applyWholeBattleEventText(const BattleEventText& text, ByteSpan table)
{
    // The text's digest must be present before the comparison, or a table that cannot be hashed
    // would equal a text without a digest.
    if (!text.whole || !text.disc || hashMessageTable(table) != text.disc)
        return std::nullopt;
    // The battle's scripts name the disc's messages by index, so a table that adds or drops one cannot go on.
    const Result<MessageTable> parsed = parseMessageTable(table);
    if (parsed.failed() || parsed->count() != static_cast<s32>(text.wholeMessages.size()))
        return std::nullopt;
    return buildMessageTable(text.wholeMessages);
}

namespace {

/// A beginning at a later page of the disc's message, perhaps after a told text, that gives the whole message;
/// empty when none does.
std::string findBeginning(const MessageEntry& wanted, const MessageTable& table, s32 index)
{
    const ByteSpan disc = table.message(index);
    // Ends when the disc's message has no further page, so a longer message just takes more
    // rounds.
    for (s32 page = 1;; ++page) {
        const std::optional<Bytes> from = extractTextPages(disc, page, kAllPages);
        if (!from)
            return {};
        // Page 1 with nothing told first would be the disc's message unchanged, so a plain
        // beginning is sought from page 2 on.
        if (page >= 2 && sameBytes(*from, wanted.text))
            return concat("message ", index, " from page ", page, "\n");
        // Tries ever longer fronts of the wanted text before the disc's remaining pages. If the
        // disc has pages X, B, C and A, B, C is wanted, page 1 finds nothing, while page 2 with
        // one told page gives A followed by B, C.
        for (s32 told = 1;; ++told) {
            const std::optional<Bytes> front = extractTextPages(wanted.text, 1, told);
            // A front as long as the wanted text leaves nothing for the disc's pages to add, so
            // longer ones are pointless.
            if (!front || front->size() >= wanted.text.size())
                break;
            const TextSize size = measureGameText(*front);
            // The same limit that begunMessage sets, so that a beginning written here is not
            // refused when it is applied.
            if (sameBytes(appendTextPages(*front, *from), wanted.text) && size.width <= wanted.windowWidth &&
                size.lines <= wanted.windowLines)
                return concat("message ", index, " from page ", page, " after\n{\n", decodeGameText(*front), "\n}\n");
        }
    }
}

std::string anewLines(const MessageEntry& wanted, s32 index)
{
    return concat("message ", index, " anew size ", u32{wanted.windowWidth}, " ", u32{wanted.windowLines}, "\n{\n",
                  decodeGameText(wanted.text), "\n}\n");
}

/// What the text must say of one message; empty when it stays as the disc has it.
std::string changeOf(const MessageEntry& wanted, const MessageTable& table, s32 index)
{
    // A message that starts past the end has no text to keep or to begin from, so it is given anew
    // even if the window is the same.
    const bool hasText = !table.startsPastEnd(index);
    // A beginning cannot state a window size, so a changed window also needs the message anew.
    const bool sameWindow =
        table.windowWidth(index) == wanted.windowWidth && table.windowLines(index) == wanted.windowLines;
    if (hasText && sameWindow && sameBytes(messageBytes(table, index), wanted.text))
        return {};
    std::string found = hasText && sameWindow ? findBeginning(wanted, table, index) : std::string();
    return found.empty() ? anewLines(wanted, index) : found;
}

// Reads the shared text back, applies it to the disc's table and compares all messages by bytes
// and window, so that what is handed out gives the whole table again.
Outcome proveSharedText(const BattleEventText& whole, std::string_view shared, ByteSpan table, const Sha1Digest& digest)
{
    constexpr std::string_view kDoesNotGoOn = "the text written for it does not go on the disc's table";
    const Result<BattleEventText> reread = parseBattleEventText(shared);
    const std::optional<Bytes> applied = reread.ok() ? applyBattleEventText(*reread, table, digest) : std::nullopt;
    // Text that cannot be read, does not apply or gives an unreadable table all end in the same
    // failure.
    const Result<MessageTable> result =
        applied ? parseMessageTable(*applied) : Result<MessageTable>(failure(kDoesNotGoOn));
    // Equal counts are needed before the loop, which uses the result's indexes in wholeMessages.
    if (result.failed() || result->count() != static_cast<s32>(whole.wholeMessages.size()))
        return failure(kDoesNotGoOn);
    for (s32 index = 0; index < result->count(); ++index) {
        const MessageEntry& wanted = whole.wholeMessages[static_cast<size_t>(index)];
        if (!sameBytes(messageBytes(*result, index), wanted.text) || result->windowWidth(index) != wanted.windowWidth ||
            result->windowLines(index) != wanted.windowLines)
            return failure("the text written for it would not give its message ", index, " as it does");
    }
    return {};
}

} // namespace

// Turns a whole table into the shorter text of its changes. The digest and the count are checked
// first, since messages are then compared index by index.
Result<std::string> shareBattleEventText(const BattleEventText& text, ByteSpan table)
{
    if (!text.whole)
        return failure("it does not give a battle event's table whole");
    const std::optional<Sha1Digest> digest = hashMessageTable(table);
    if (!digest || !text.disc || *digest != *text.disc)
        return failure("it was written for another disc's table than this disc's");
    CORVATH_TRY(parsed, parseMessageTable(table));
    if (parsed.count() != static_cast<s32>(text.wholeMessages.size()))
        return failure("it has ", text.wholeMessages.size(), " messages where the disc's table has ", parsed.count(),
                       ": the battle's scripts name the disc's");

    std::string changes;
    for (s32 index = 0; index < parsed.count(); ++index)
        changes += changeOf(text.wholeMessages[static_cast<size_t>(index)], parsed, index);
    // A table equal to the disc's gives the empty string, with neither header nor proof.
    if (changes.empty())
        return std::string();
    std::string shared = concat("battle event ", text.event, "\ndisc ", sha1Hex(*digest), "\n", changes);
    CORVATH_CHECK(proveSharedText(text, shared, table, *digest));
    return shared;
}

} // namespace corvath
