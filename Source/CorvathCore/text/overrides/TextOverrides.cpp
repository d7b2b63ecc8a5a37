/*
 * Turns the contents of text files into encoded messages, filed by table key and number. Each file
 * is split into messages, and each message passes a check of its id and then the encoder before it
 * is stored; one that fails is reported and dropped. Once built, the tables are handed out as
 * const and only looked up. The sole state that changes after that is the set of warnings already
 * given, which has its own lock.
 */
#include "text/overrides/TextOverrides.h"

#include "base/Strings.h"
#include "text/codec/GameTextCodec.h"
#include "text/codec/Utf8.h"
#include "text/overrides/MessageTextFile.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr std::string_view kSingleTables[] = {
    "menu",
    "battle",
    "skirrow",
    "chapters",
    "battle-help/items",
    "battle-help/ethers",
    "battle-help/specials",
    "battle-help/gear-ethers",
};

/// Their keys go on with "/" and a number.
constexpr std::string_view kNumberedTables[] = {"field", "names", "enemies", "worldmap", "menu-help", "battle-events"};

// The largest such number, 999999999, fits an s32, while ten digits might not. Leading zeros count
// too, so "0000000012" is refused.
constexpr size_t kMostDigits = 9;

struct NumberedName {
    std::string_view name;
    s32 number;
};

// Splits at the last slash: "field/12/3" gives "field/12" and 3. "battle-help/items" gives
// nothing, as its last part is no number.
std::optional<NumberedName> splitOffNumber(std::string_view text)
{
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = text.substr(slash + 1);
    const std::optional<u64> number = parseUnsigned(digits);
    if (!number || digits.size() > kMostDigits)
        return std::nullopt;
    return NumberedName{text.substr(0, slash), static_cast<s32>(*number)};
}

// "field/12" is looked up as "field" among the numbered tables, and "menu" whole among the single
// ones. So neither "field" nor "menu/5" is a key.
bool isTableKey(std::string_view key)
{
    const std::optional<NumberedName> numbered = splitOffNumber(key);
    return (numbered ? std::ranges::count(kNumberedTables, numbered->name) : std::ranges::count(kSingleTables, key)) >
           0;
}

// Meant for a text that failed to encode as a whole. It tries the text again piece by piece, a
// mark or a single character at a time, and names the first piece that fails.
std::string explainEncodingFailure(std::string_view text, const GameTextCodec& codec)
{
    while (!text.empty()) {
        const bool isMark = text[0] == '{';
        const size_t close = isMark ? text.find('}') : 0;
        if (close == std::string_view::npos)
            return "a { that no } closes";
        // An empty piece has to end the search here: removing it would not shorten the text, and
        // the loop would never finish.
        const std::string_view piece = text.substr(0, isMark ? close + 1 : utf8SequenceLength(text));
        if (piece.empty())
            return "bytes that are not UTF-8";
        if (!encodeGameTextWith(piece, codec)) {
            return isMark ? concat("the mark ", piece, ", which is none of the marks")
                          : concat('"', piece, "\", which no glyph of the font is");
        }
        text.remove_prefix(piece.size());
    }
    // Reached when each piece encodes alone although the whole did not, so there is no one piece
    // to name.
    return "a part it cannot read";
}

void addMessage(TextOverrides& overrides, MessageTextEntry message, const std::string& place,
                const GameTextCodec& codec)
{
    const auto complain = [&](const auto&... pieces) {
        giveWarning(overrides.listener, concat(place, ": ", message.id, pieces...));
    };
    // The first split takes off the message's number; `isTableKey` then splits the rest again for
    // the table's own number.
    const std::optional<NumberedName> id = splitOffNumber(message.id);
    if (!id || !isTableKey(id->name))
        return complain(" is no message's id (Docs/Modding.md lists them)");
    // Encoded before the tables are touched, so a text that fails neither displaces an earlier one
    // for the same message nor leaves an empty table behind.
    std::optional<Bytes> encoded = encodeGameTextWith(message.text, codec);
    if (!encoded)
        return complain(" has ", explainEncodingFailure(message.text, codec), ": the disc's text is kept");

    // `try_emplace` leaves an existing entry as it is, so its old place can still be named in the
    // warning. The assignment has to come after that.
    const auto [entry, isNew] = overrides.tables[std::string(id->name)].try_emplace(id->number);
    if (!isNew)
        complain(" was given before, at ", entry->second.place, ": this one is used");
    entry->second = {std::move(*encoded), std::move(message.text), place};
}

} // namespace

std::shared_ptr<const TextOverrides> buildTextOverrides(std::span<const OverrideFile> files, const GameTextCodec& codec,
                                                        WarningListener listener, GlyphWidthMap glyphWidths)
{
    // Filled through a non-const pointer and returned as a pointer to const, so all changes to the
    // tables end before anyone else sees them.
    const auto overrides = std::make_shared<TextOverrides>();
    overrides->listener = std::move(listener);
    overrides->glyphWidths = std::move(glyphWidths);
    for (const OverrideFile& file : files) {
        const auto placeOf = [&](s32 line) { return concat(file.path, " line ", line); };
        std::vector<MessageTextError> errors;
        const std::vector<MessageTextEntry> messages = readMessageText(file.contents, errors);
        for (const MessageTextError& error : errors)
            giveWarning(overrides->listener, concat(placeOf(error.line), ": ", error.message));
        for (const MessageTextEntry& message : messages)
            addMessage(*overrides, message, placeOf(message.line), codec);
    }
    return overrides;
}

const TextOverrides::Table* TextOverrides::findTable(std::string_view table) const
{
    // The map's transparent `std::less<>` lets a string_view be looked up without building a
    // string.
    const auto found = tables.find(table);
    return found != tables.end() ? &found->second : nullptr;
}

const OverrideEntry* TextOverrides::findEntry(std::string_view table, s32 number) const
{
    const Table* entries = findTable(table);
    return entries && entries->contains(number) ? &entries->at(number) : nullptr;
}

const std::string* TextOverrides::findText(std::string_view table, s32 number) const
{
    const OverrideEntry* entry = findEntry(table, number);
    return entry ? &entry->text : nullptr;
}

std::vector<s32> TextOverrides::listNumbers(std::string_view table) const
{
    std::vector<s32> numbers;
    if (const Table* entries = findTable(table)) {
        for (const auto& [number, entry] : *entries)
            numbers.push_back(number);
    }
    return numbers;
}

size_t TextOverrides::count() const
{
    size_t total = 0;
    for (const auto& [key, entries] : tables)
        total += entries.size();
    return total;
}

void TextOverrides::warn(std::string_view table, s32 number, std::string_view sentence) const
{
    // A message without a replacement has no place to show, so its warning starts with the id
    // alone.
    const OverrideEntry* entry = findEntry(table, number);
    const std::string warning =
        concat(table, '/', number, entry ? concat(" (", entry->place, ')') : "", ": ", sentence);
    {
        // The lock covers just the set, and is released before the listener runs, so a listener
        // that calls `warn` again does not deadlock. The set holds the finished wording with its
        // id, so the same sentence about two messages is given for both.
        const std::lock_guard lock(warningsLock_);
        if (!warningsSeen_.insert(warning).second)
            return;
    }
    giveWarning(listener, warning);
}

} // namespace corvath
