// Reading a battle event's text: directives, each opening at most one text between a line of '{' and one of '}'.
#include "mapmods/documents/BattleEventText.h"

#include "mapmods/documents/DocumentLines.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::string_view kDirectives = "a battle event's text takes 'battle event N' and its messages' beginnings";
constexpr std::string_view kEvent = "'battle event N' takes the event's number, once";
constexpr std::string_view kDisc = "'disc' takes the SHA-1 of the disc's table, once";
constexpr std::string_view kWholeMessage =
    "a whole table's messages read 'message K size width lines', numbered from 0 in their order";
constexpr std::string_view kAnew =
    "a message given anew reads 'message K anew size width lines', in a text that does not give the table whole";
constexpr std::string_view kBeginning = "a message's beginning reads 'message K from page P', the pages counted from "
                                        "1, or with 'after' and the text told first";
constexpr std::string_view kAnewTwice = "a message given anew twice, or begun too";
constexpr std::string_view kBegunTwice = "a message given two beginnings, or given anew too";
constexpr std::string_view kMessageOpening = "a message's text begins after a line of '{'";
constexpr std::string_view kToldOpening = "the text told first begins after a line of '{'";
constexpr std::string_view kEncodes = "a character or a mark the messages lack";
constexpr std::string_view kMessageUnclosed = "the last message's text does not end with a line of '}'";
constexpr std::string_view kToldUnclosed = "the text told first does not end with a line of '}'";
constexpr std::string_view kNoEvent = "the text names no battle event";
constexpr std::string_view kMarkNotWhole = "only a whole table carries an export's mark";
constexpr std::string_view kWholeNoDisc =
    "a whole table names the disc's table it was written for: 'disc' and its SHA-1";
constexpr std::string_view kWholeBegins =
    "a whole table gives every message itself, and begins none of the disc's at a later page";

/// Where the text between the braces goes.
enum class TextFor { WholeMessage, AnewMessage, Told };

// The states run in a ring: a directive that carries a text moves to Opening, the line of '{' to
// Text and the line of '}' back to Directives.
enum class ReaderState { Directives, Opening, Text };

// Fed one line at a time and asked for its result at the end. A line is judged by what was read
// before it, so the event line has to come ahead of a whole table's messages; rules that need the
// complete text wait for finish.
class BattleTextReader {
public:
    Outcome readLine(const DocumentLine& line)
    {
        line_ = line.number;
        switch (state_) {
        case ReaderState::Directives: return readDirective(line.text);
        case ReaderState::Opening: return readOpening(line.text);
        case ReaderState::Text: return readTextLine(line.text);
        }
        return {};
    }

    Result<BattleEventText> finish() const
    {
        // A text still open at the end would leave its entry with empty bytes, since these are
        // stored only at the line of '}'.
        if (state_ != ReaderState::Directives)
            return failure(textFor_ == TextFor::Told ? kToldUnclosed : kMessageUnclosed);
        if (!sawEvent_)
            return failure(kNoEvent);
        // This waits until the end because the mark may stand above the event line, and until that
        // is read nothing tells whether the table is whole.
        if (!text_.whole && markLine_)
            return lineFailure(*markLine_, kMarkNotWhole);
        if (text_.whole && !text_.disc)
            return failure(kWholeNoDisc);
        // readBeginning takes its line without asking whether the table is whole, so the mix is
        // refused here, without a line number.
        if (text_.whole && !text_.beginnings.empty())
            return failure(kWholeBegins);
        return text_;
    }

private:
    std::optional<s64> number(std::string_view word, s64 highest) const { return readBoundedNumber(word, highest); }

    Outcome readDirective(std::string_view text)
    {
        const Words words = splitWords(text);
        if (words.empty())
            return {};
        // The mark is looked for before the directives' words, or its line would be refused as an
        // unknown directive. Its number is kept for the error in finish; a later mark replaces it.
        if (isExportMarkLine(text)) {
            markLine_ = line_;
            return {};
        }
        if (words[0] == "battle")
            return readEvent(words);
        if (words[0] == "disc")
            return readDisc(words);
        if (words[0] == "message")
            return readMessage(words);
        return lineFailure(line_, kDirectives);
    }

    Outcome readEvent(const Words& words)
    {
        // The word count is tested first, so words[1] to words[3] are read only where they exist.
        // "battle event 12" has three words, and "battle event 12 whole" four, which is also how
        // the whole form is told below.
        const bool shape = (words.size() == 3 || (words.size() == 4 && words[3] == "whole")) && words[1] == "event";
        const std::optional<s64> event = shape ? number(words[2], 255) : std::nullopt;
        if (!event || sawEvent_)
            return lineFailure(line_, kEvent);
        sawEvent_ = true;
        text_.event = static_cast<s32>(*event);
        text_.whole = words.size() == 4;
        return {};
    }

    Outcome readDisc(const Words& words)
    {
        // A digest that does not parse and a second 'disc' line give the same error; the first
        // digest is not overwritten.
        const std::optional<Sha1Digest> digest = words.size() == 2 ? parseSha1Hex(words[1]) : std::nullopt;
        if (!digest || text_.disc)
            return lineFailure(line_, kDisc);
        text_.disc = digest;
        return {};
    }

    // Tells the three forms apart by word count and the third word: "message 3 size 20 2" and
    // "message 3 from page 2" both have five words, and only "size" parts them. Whatever fits
    // neither of the first two forms goes to readBeginning, so a misspelt message line is reported
    // as a bad beginning.
    Outcome readMessage(const Words& words)
    {
        if (words.size() == 5 && words[2] == "size")
            return readWholeMessage(words);
        if (words.size() == 6 && words[2] == "anew" && words[3] == "size")
            return readAnewMessage(words);
        return readBeginning(words);
    }

    Outcome readWholeMessage(const Words& words)
    {
        const std::optional<s64> k = number(words[1], 65535);
        const std::optional<s64> width = number(words[3], 255);
        const std::optional<s64> lines = number(words[4], 255);
        // K must equal the number of messages read so far, so after messages 0 and 1 only 2 is
        // accepted. This rules out gaps and duplicates and keeps message k at index k.
        if (!text_.whole || !k || *k != static_cast<s64>(text_.wholeMessages.size()) || !width || !lines)
            return lineFailure(line_, kWholeMessage);
        // The entry goes in with an empty text; textBytes finds it as the last one when the
        // closing brace comes.
        text_.wholeMessages.push_back({{}, static_cast<u8>(*width), static_cast<u8>(*lines)});
        return open(TextFor::WholeMessage);
    }

    Outcome readAnewMessage(const Words& words)
    {
        const std::optional<s64> k = number(words[1], 65535);
        const std::optional<s64> width = number(words[4], 255);
        const std::optional<s64> lines = number(words[5], 255);
        if (text_.whole || !k || !width || !lines)
            return lineFailure(line_, kAnew);
        // A message may be changed by one directive only, whether given anew or begun at a later
        // page.
        if (isNamed(static_cast<u32>(*k)))
            return lineFailure(line_, kAnewTwice);
        text_.anewMessages.push_back({static_cast<u32>(*k), {}, static_cast<u8>(*width), static_cast<u8>(*lines)});
        return open(TextFor::AnewMessage);
    }

    Outcome readBeginning(const Words& words)
    {
        const bool shape = (words.size() == 5 || (words.size() == 6 && words[5] == "after")) && words[2] == "from" &&
                           words[3] == "page";
        const std::optional<s64> k = shape ? number(words[1], 65535) : std::nullopt;
        // Pages count from 1, so page 0 is refused here, while the message's number may be 0.
        const std::optional<s64> page = shape ? parseMapModNumber(words[4], 1, 65535) : std::nullopt;
        if (!k || !page)
            return lineFailure(line_, kBeginning);
        if (isNamed(static_cast<u32>(*k)))
            return lineFailure(line_, kBegunTwice);
        // The entry is stored before the text opens, since the text told is written into the last
        // beginning. Without "after" it stays empty and the reader goes on with directives.
        text_.beginnings.push_back({static_cast<u32>(*k), static_cast<u32>(*page), {}});
        if (words.size() == 6)
            return open(TextFor::Told);
        return {};
    }

    // Looks through both lists of changes. Whole messages need no such search, as their numbers
    // must follow their order.
    bool isNamed(u32 message) const
    {
        return std::ranges::any_of(text_.anewMessages, [&](const AnewMessage& m) { return m.message == message; }) ||
               std::ranges::any_of(text_.beginnings, [&](const MessageBeginning& m) { return m.message == message; });
    }

    // The caller must have pushed the entry the text belongs to. Clearing the lines here keeps the
    // previous text out of this one.
    Outcome open(TextFor textFor)
    {
        textFor_ = textFor;
        state_ = ReaderState::Opening;
        lines_.clear();
        return {};
    }

    Outcome readOpening(std::string_view text)
    {
        // The very next line must hold the brace alone; a blank line between is an error here,
        // though it is skipped among directives.
        const Words words = splitWords(text);
        if (words.size() != 1 || words[0] != "{")
            return lineFailure(line_, textFor_ == TextFor::Told ? kToldOpening : kMessageOpening);
        state_ = ReaderState::Text;
        return {};
    }

    Outcome readTextLine(std::string_view text)
    {
        // The raw line is compared, not its words, so a brace with a space beside it is text and
        // does not close.
        if (text != "}") {
            // The encoded bytes are dropped; the line is tried alone so that an error names the
            // line with the bad character instead of the closing one.
            if (!encodeGameText(text))
                return lineFailure(line_, kEncodes);
            lines_.emplace_back(text);
            return {};
        }
        // A line feed goes before each line but the first, which is known by its address: "A", ""
        // and "B" become "A\n\nB". Comparing contents instead would lose the break before a line
        // that equals the first.
        std::string joined;
        for (const std::string& line : lines_)
            joined.append(&line == &lines_.front() ? "" : "\n").append(line);
        // The stored bytes come from encoding the joined text in one go, line breaks included, not
        // from putting the single lines' bytes together.
        std::optional<Bytes> encoded = encodeGameText(joined);
        if (!encoded)
            return lineFailure(line_, kEncodes);
        textBytes() = std::move(*encoded);
        state_ = ReaderState::Directives;
        return {};
    }

    // The place for the open text's bytes: the last entry of the list that textFor_ names. It
    // relies on the directive having pushed that entry, as back() on an empty vector is undefined.
    Bytes& textBytes()
    {
        switch (textFor_) {
        case TextFor::WholeMessage: return text_.wholeMessages.back().text;
        case TextFor::AnewMessage: return text_.anewMessages.back().text;
        case TextFor::Told: break;
        }
        return text_.beginnings.back().told;
    }

    BattleEventText text_;
    ReaderState state_ = ReaderState::Directives;
    TextFor textFor_ = TextFor::WholeMessage;
    // Lines of the text now open, copied without their line ends.
    std::vector<std::string> lines_;
    // Line of the last export mark seen, or none.
    std::optional<u32> markLine_;
    u32 line_ = 0;
    bool sawEvent_ = false;
};

} // namespace

Result<BattleEventText> parseBattleEventText(std::string_view text)
{
    BattleTextReader reader;
    for (const DocumentLine& line : cutDocumentLines(text))
        CORVATH_CHECK(reader.readLine(line));
    return reader.finish();
}

} // namespace corvath
