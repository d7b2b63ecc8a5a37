// Reads a map mod's text: its own lines are taken out and read, every other line is left for the assembler at its
// own line number.
#include "field/map/FieldArchive.h"
#include "fieldscript/text/Assembler.h"
#include "fieldscript/text/ScriptWords.h"
#include "mapmods/MapMod.h"
#include "text/codec/GameText.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/TextFingerprints.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr std::string_view kNoMap = "the text names no map";
constexpr std::string_view kMapOnce = "'map' takes the map's number, once";
constexpr std::string_view kWholeNumber = "a whole map is one of the disc's: 'map N whole', N below 730";
constexpr std::string_view kOwnNumbers =
    "a map of its own reads 'map N from M' or 'map N over M': N from 730 to 1023, M a map of the disc";
constexpr std::string_view kEntranceShape =
    "an entrance given anew reads 'entrance K x N z N layer N camera N facing N'";
constexpr std::string_view kOwnMessageShape = "a message reads 'message Name' or 'message Name size width lines'";
constexpr std::string_view kDiscMessageShape =
    "a message of the disc's own reads 'message Name from event E message K' or 'message Name from map M message "
    "K', or with 'page P' after it";

// Wider than the numbers a whole map or a map of its own may have; `readMap` narrows the range
// once it knows the kind.
constexpr s64 kLastMapModMap = 65535;
constexpr s64 kLastEntrance = 8191;
constexpr s64 kLastDiscMap = kFieldMapCount - 1;

// Empty both for a word that is no number and for one out of range, so callers give one sentence
// for either. The ranges asked for here lie within a u32, which keeps the cast exact.
std::optional<u32> number(std::string_view word, s64 highest, s64 lowest = 0)
{
    const std::optional<s64> value = parseMapModNumber(word, lowest, highest);
    return value ? std::optional<u32>(static_cast<u32>(*value)) : std::nullopt;
}

// Puts exactly one space between words, however the line was spaced.
std::string joined(std::span<const std::string_view> words)
{
    std::string text;
    for (const std::string_view word : words)
        text += concat(text.empty() ? "" : " ", word);
    return text;
}

/// A line that only some kinds of map may hold, remembered for the checks at the end.
struct Remembered {
    // Zero can stand for "not seen" because lines are counted from 1.
    u32 line = 0;
    bool seen() const { return line != 0; }
};

// Goes through the text once, line by line, with `state_` telling whether a line is the mod's or
// script, the '{' before a message's text, or the text itself. Each line adds exactly one line to
// `scriptText`, whoever takes it. Rules that depend on several lines are left to `finish`, since
// the lines may come in any order. The first failure ends the reading.
class MapModReader {
public:
    Result<MapMod> read(std::string_view text)
    {
        if (text.empty())
            return failure(kNoMap);
        // The lines come without their one trailing carriage return.
        for (const std::string_view line : splitLines(text)) {
            // Counted before the line is read, so that failures name lines from 1 on.
            ++line_;
            const Outcome outcome = readLine(line);
            if (outcome.failed())
                return Failure{outcome.error()};
        }
        CORVATH_CHECK(finish());
        // Moves the result out, so one reader serves for one text.
        return std::move(mod_);
    }

private:
    // A message with a text of its own goes from Lines to Opening, to Text at '{', and back to
    // Lines at '}'. A message from the disc stays in Lines.
    enum class State : u8 { Lines, Opening, Text };

    Failure lineFailure(std::string_view sentence) const { return failure(formatLineError(line_, sentence)); }
    static Failure lineFailure(u32 line, std::string_view sentence) { return failure(formatLineError(line, sentence)); }

    Outcome readLine(std::string_view line)
    {
        // Text lines are passed on unsplit, since their spaces are part of the message, and no
        // keyword counts in them.
        if (state_ == State::Text)
            return readTextLine(line);
        const Words words = splitWords(line);
        if (state_ == State::Opening) {
            // An empty line has no words and fails here too, so nothing may stand between the
            // message line and its '{'.
            if (words.size() != 1 || words[0] != "{")
                return lineFailure("a message's text begins after a line of '{'");
            state_ = State::Text;
            keep({});
            return {};
        }
        const Reader reader = words.empty() ? nullptr : readerFor(words);
        // The mark is tested apart from the keywords, and wins over them: its line is blanked for
        // the assembler and not read further, only remembered for `finish`.
        const bool isMark = !words.empty() && isExportMarkLine(line);
        // A line that no reader takes goes on unchanged, even a misspelt keyword, which is then
        // the assembler's to judge.
        keep(words.empty() || isMark || reader ? std::string_view() : line);
        if (isMark)
            exportMark_ = line_;
        if (words.empty() || isMark || !reader)
            return {};
        return (this->*reader)(words);
    }

    /// The line as the assembler sees it: empty for one that this reader takes.
    void keep(std::string_view scriptLine) { mod_.scriptText += concat(scriptLine, "\n"); }

    using Reader = Outcome (MapModReader::*)(const Words&);

    static Reader readerFor(const Words& words)
    {
        static constexpr std::pair<std::string_view, Reader> kLines[] = {
            {"map", &MapModReader::readMap},         {"disc", &MapModReader::readDisc},
            {"option", &MapModReader::readOption},   {"encounters", &MapModReader::readEncounters},
            {"message", &MapModReader::readMessage}, {"expect", &MapModReader::readExpectation},
            {"detour", &MapModReader::readDetour},   {"entrance", &MapModReader::readEntrance},
        };
        // The assembler has entrance lines of its own, which name no entrance's number.
        if (words[0] == "entrance" && (words.size() < 2 || !parseMapModNumber(words[1], -s64{UINT32_MAX}, UINT32_MAX)))
            return nullptr;
        for (const auto& [keyword, reader] : kLines) {
            if (words[0] == keyword)
                return reader;
        }
        return nullptr;
    }

    Outcome readMap(const Words& words)
    {
        // The word count tells the kind of map: two words for a patch, three for 'whole', four for
        // 'from' or 'over'. A fifth word is refused, as is a second 'map' line.
        const std::optional<u32> n = words.size() >= 2 ? number(words[1], kLastMapModMap) : std::nullopt;
        if (seenMap_ || !n || words.size() > 4 || (words.size() == 3 && words[2] != "whole") ||
            (words.size() == 4 && words[2] != "from" && words[2] != "over"))
            return lineFailure(kMapOnce);
        seenMap_ = true;
        mod_.number = *n;
        if (words.size() == 3) {
            if (*n >= kFieldMapCount)
                return lineFailure(kWholeNumber);
            mod_.whole = true;
        }
        if (words.size() == 4) {
            const std::optional<u32> m = number(words[3], kLastDiscMap);
            // The number must lie in the range kept for maps of their own, while the base must be
            // one of the disc's, so such a map cannot be based on another.
            if (*n < kFirstOwnMap || *n > kLastOwnMap || !m)
                return lineFailure(kOwnNumbers);
            mod_.baseMap = *m;
            mod_.hasBase = true;
            mod_.over = words[2] == "over";
        }
        return {};
    }

    Outcome readDisc(const Words& words)
    {
        // A SHA-1 is 20 bytes, so 40 hex digits; the length is checked before parsing.
        const std::optional<Sha1Digest> digest =
            words.size() == 2 && words[1].size() == 40 ? parseSha1Hex(words[1]) : std::nullopt;
        if (discLine_.seen() || !digest)
            return lineFailure("'disc' takes the SHA-1 of the disc's map, once");
        mod_.disc = digest;
        discLine_.line = line_;
        return {};
    }

    Outcome readOption(const Words& words)
    {
        if (optionLine_.seen() || words.size() != 2)
            return lineFailure("'option' takes the setting's name, once");
        mod_.option = words[1];
        optionLine_.line = line_;
        return {};
    }

    Outcome readEncounters(const Words& words)
    {
        const std::optional<u32> m =
            words.size() == 3 && words[1] == "from" ? number(words[2], kLastDiscMap) : std::nullopt;
        if (encountersLine_.seen() || !m)
            return lineFailure("'encounters from M' takes a map of the disc, once");
        mod_.encounters = m;
        encountersLine_.line = line_;
        return {};
    }

    Outcome readEntrance(const Words& words)
    {
        // Twelve words are the keyword, the number K and five pairs of name and value. The names
        // are checked at their places, so the order of the pairs is fixed.
        const std::optional<u32> k = words.size() == 12 ? number(words[1], kLastEntrance) : std::nullopt;
        if (!k || words[2] != "x" || words[4] != "z" || words[6] != "layer" || words[8] != "camera" ||
            words[10] != "facing")
            return lineFailure(kEntranceShape);
        if (std::ranges::any_of(mod_.entrances, [&](const MapEntrance& e) { return e.entrance == *k; }))
            return lineFailure("an entrance given anew twice");

        // The assembler's entrance line has no number, so K is left out: 'entrance 5 x 10 z 20
        // ...' is assembled as 'entrance x 10 z 20 ...', and K is kept beside the bytecode.
        Words record{words[0]};
        record.insert(record.end(), words.begin() + 2, words.end());
        const std::string source = concat(std::string(line_ - 1, '\n'), joined(record));
        CORVATH_TRY(assembled, assembleFieldScript(source));
        mod_.entrances.push_back({line_, *k, std::move(assembled.bytecode)});
        return {};
    }

    Outcome readExpectation(const Words& words)
    {
        // The instruction needs at least one word, hence three in all. It is kept as text, not
        // assembled here.
        const std::optional<u16> offset = words.size() >= 3 ? patchOffset(words[1]) : std::nullopt;
        if (!offset)
            return lineFailure("an expectation reads 'expect @offset instruction'");
        // An empty label at the end sets an expectation apart from a detour, which fills it.
        mod_.patches.push_back({line_, *offset, joined(std::span(words).subspan(2)), {}});
        return rememberPatch();
    }

    Outcome readDetour(const Words& words)
    {
        const std::optional<u16> offset = words.size() >= 5 ? patchOffset(words[1]) : std::nullopt;
        // The label only has to be well formed here; whether the script defines it is not looked
        // at.
        if (!offset || words[2] != "to" || !isMapModName(words[3]))
            return lineFailure("a detour reads 'detour @offset to Label instruction'");
        mod_.patches.push_back({line_, *offset, joined(std::span(words).subspan(4)), std::string(words[3])});
        return rememberPatch();
    }

    static std::optional<u16> patchOffset(std::string_view word)
    {
        const std::optional<u32> offset = word.starts_with('@') ? number(word.substr(1), UINT16_MAX) : std::nullopt;
        return offset ? std::optional<u16>(static_cast<u16>(*offset)) : std::nullopt;
    }

    Outcome rememberPatch()
    {
        // Only the first line is kept, for the one sentence `finish` may say about it.
        if (!firstPatch_.seen())
            firstPatch_.line = line_;
        return {};
    }

    Outcome readMessage(const Words& words)
    {
        MapModMessage message;
        // Skips the keyword and the name. The `min` keeps a bare 'message' line from reaching past
        // its end; it fails below for want of a name.
        Words rest(words.begin() + std::min<size_t>(words.size(), 2), words.end());
        // 'message msg12 anew size 200 3' gives number 12. Dropping 'anew' leaves 'size 200 3', so
        // the shapes after it are the same for both kinds of message.
        if (words.size() >= 3 && words[2] == "anew") {
            const std::optional<u32> k =
                words[1].starts_with("msg") ? number(words[1].substr(3), UINT16_MAX) : std::nullopt;
            if (!k)
                return lineFailure("a message given anew is named by its number in the map: 'message msgK anew'");
            message.anew = true;
            message.anewNumber = *k;
            rest.erase(rest.begin());
        }
        const bool fromDisc = !rest.empty() && rest[0] == "from";
        // The word count is tested first, as `words[1]` does not exist on a bare line.
        if (words.size() < 2 || !isMapModName(words[1]) || !readMessageShape(rest, message))
            return lineFailure(fromDisc ? kDiscMessageShape : kOwnMessageShape);
        message.name = words[1];

        const auto isTwin = [&](const MapModMessage& other) {
            // Two messages given anew also clash when their numbers are equal, whatever their
            // names look like.
            return other.name == message.name || (message.anew && other.anew && other.anewNumber == message.anewNumber);
        };
        if (std::ranges::any_of(mod_.messages, isTwin))
            return lineFailure("a message named twice");
        if (message.anew && !firstAnew_.seen())
            firstAnew_.line = line_;
        // A message from the disc is complete with this line. One of its own is stored without its
        // text, which `closeText` puts into the last message of the list.
        if (!message.disc) {
            state_ = State::Opening;
            gathered_.clear();
            gatheredLines_ = 0;
            // Of the shapes without 'from', the one with three words is 'size W L'; the other is
            // empty.
            sizeGiven_ = rest.size() == 3;
        }
        mod_.messages.push_back(std::move(message));
        return {};
    }

    bool readMessageShape(const Words& rest, MapModMessage& message) const
    {
        if (rest.empty())
            return true;
        if (rest.size() == 3 && rest[0] == "size") {
            const std::optional<u32> width = number(rest[1], UINT8_MAX);
            const std::optional<u32> lines = number(rest[2], UINT8_MAX);
            // Width goes in the low byte and lines in the high one: 'size 200 3' gives 200 + 3 *
            // 256 = 968. With a bad number the value is of no use, but false then makes the caller
            // drop the message.
            message.windowSize = static_cast<u16>(width.value_or(0) | lines.value_or(0) << 8);
            return width && lines;
        }
        // Five words are 'from', the kind, its number, 'message' and K; 'page P' makes seven.
        if ((rest.size() != 5 && rest.size() != 7) || rest[0] != "from" || rest[3] != "message" ||
            (rest[1] != "event" && rest[1] != "map") || (rest.size() == 7 && rest[5] != "page"))
            return false;
        DiscMessageRef ref{.line = line_, .fromMap = rest[1] == "map"};
        const std::optional<u32> source = number(rest[2], ref.fromMap ? kLastDiscMap : UINT8_MAX);
        const std::optional<u32> k = number(rest[4], UINT16_MAX);
        // A written page starts at 1, which leaves 0 free to mean the whole message.
        const std::optional<u32> page = rest.size() == 7 ? number(rest[6], UINT16_MAX, 1) : std::optional<u32>(0);
        if (!source || !k || !page)
            return false;
        ref.source = *source;
        ref.message = *k;
        ref.page = *page;
        message.disc = ref;
        return true;
    }

    Outcome readTextLine(std::string_view line)
    {
        // Message text, its braces included, reaches the assembler as empty lines, which keeps
        // later script lines at their numbers.
        keep({});
        // The match is exact: a '}' with a space before or after it is text.
        if (line == "}")
            return closeText();
        // The bytes are thrown away. Encoding each line by itself lets the failure name the line
        // at fault, which the encoding of the whole text in `closeText` cannot.
        if (!encodeGameText(line))
            return lineFailure("a character or a mark the messages lack");
        // The break goes before every line but the first, and lines are counted because
        // `gathered_` is still empty after an empty first line. The lines "" and "Hi" give "\nHi",
        // so the empty line is kept.
        gathered_ += concat(gatheredLines_++ == 0 ? "" : "\n", line);
        return {};
    }

    Outcome closeText()
    {
        state_ = State::Lines;
        MapModMessage& message = mod_.messages.back();
        std::optional<Bytes> bytes = encodeGameText(gathered_);
        if (!bytes)
            return lineFailure("a character or a mark the messages lack");
        if (!sizeGiven_) {
            // Without a given size, the window is measured from the encoded text and must fit one
            // byte each way. A given size is taken as it is, and the text is not measured against
            // it.
            const TextSize size = measureGameText(*bytes);
            if (size.width > UINT8_MAX || size.lines > UINT8_MAX)
                return lineFailure("the message is wider or taller than a window's size can say: give its size");
            message.windowSize = static_cast<u16>(size.width | size.lines << 8);
        }
        message.text = std::move(*bytes);
        return {};
    }

    // The order matters: later checks take for granted that the map's kind is known and that the
    // earlier ones held. Lines that need a certain kind of map are judged here because 'map' may
    // come after them.
    Outcome finish() const
    {
        // Also catches a message line at the end of the text that no '{' followed.
        if (state_ != State::Lines)
            return failure("the last message's text does not end with a line of '}'");
        if (!seenMap_)
            return failure(kNoMap);
        if (exportMark_ != 0 && !mod_.whole)
            return lineFailure(exportMark_, "only a whole map carries an export's mark");
        // A number past the disc's maps has no disc map whose digest could be named, even when the
        // text is a patch and gives no base.
        if (discLine_.seen() && (mod_.hasBase || mod_.number >= kFieldMapCount))
            return lineFailure(discLine_.line,
                               "only a disc map's patch or whole map names the disc's map it was written for");
        // The check above has already refused 'disc' for a map with a base, so what passes here is
        // a patch of a disc map.
        if (!mod_.entrances.empty() && (mod_.whole || !discLine_.seen()))
            return lineFailure(mod_.entrances.front().line, "an entrance is given anew only by a patch that names "
                                                            "the disc's map it was written for ('disc')");
        if (firstAnew_.seen() && (mod_.whole || mod_.isMadeFrom()))
            return lineFailure(firstAnew_.line, "a map built whole numbers its messages in their order: none is "
                                                "given anew");
        if (mod_.whole)
            return checkWhole();
        // A map laid over a disc map may have both, as it is added to that map's own instructions.
        if (mod_.isMadeFrom() && firstPatch_.seen())
            return lineFailure(firstPatch_.line,
                               "a map made from a disc map has none of its instructions to expect or detour");
        if (mod_.hasBase && optionLine_.seen())
            return lineFailure(optionLine_.line, "a map of its own is not added under a setting");
        if (!mod_.hasBase && encountersLine_.seen())
            return lineFailure(encountersLine_.line, "only a map of its own takes another map's encounters");
        return {};
    }

    // Entrances and messages given anew need no check here: `finish` has refused them for a whole
    // map before it calls this.
    Outcome checkWhole() const
    {
        if (!discLine_.seen())
            return failure("a whole map names the disc's map it was written for: 'disc' and its SHA-1");
        if (firstPatch_.seen())
            return lineFailure(firstPatch_.line,
                               "a whole map gives every script itself, and expects or detours none of the disc's");
        if (optionLine_.seen())
            return lineFailure(optionLine_.line, "a whole map is not added under a setting");
        if (encountersLine_.seen())
            return lineFailure(encountersLine_.line, "a whole map keeps the disc map's encounters");
        return {};
    }

    MapMod mod_;
    State state_ = State::Lines;
    u32 line_ = 0;
    bool seenMap_ = false;
    Remembered discLine_, optionLine_, encountersLine_, firstPatch_, firstAnew_;
    // The last line with the mark, or 0 for none.
    u32 exportMark_ = 0;
    std::string gathered_;
    size_t gatheredLines_ = 0;
    bool sizeGiven_ = false;
};

} // namespace

Result<MapMod> readMapMod(std::string_view text)
{
    // A new reader for each text, so that no state carries over.
    return MapModReader().read(text);
}

} // namespace corvath
