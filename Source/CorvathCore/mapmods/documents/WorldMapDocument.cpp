/*
 * Reads a world map document line by line into a WorldMapDocument: the era first, then dots,
 * places, arrivals, messages that name places, and story ranges in which the ship is away. A
 * message line switches the reader to taking raw lines until its closing brace, after which
 * directives go on. Places refer back to messages already read, so a name must stand above the
 * place that uses it.
 */
#include "mapmods/documents/WorldMapDocument.h"

#include "mapmods/documents/DocumentLines.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s64 kLastEra = 8;
constexpr s64 kLastDot = 23;
constexpr s64 kLastCoordinate = 32767;
constexpr s32 kWidestName = 34; ///< Width units; 16 letters of 2 fit below it.

constexpr std::string_view kHead = "the text begins 'world map E'";
constexpr std::string_view kEra = "'world map E' takes the era, 0 to 8, once";
constexpr std::string_view kDot = "a dot reads 'dot N', one of the minimap's places, 0 to 23";
constexpr std::string_view kPlace =
    "a place reads 'place on foot x X z Z width W height H to map M entrance E name N', 'in gears' or 'in vehicle' "
    "for 'on foot', 'on touch' before 'to' on foot";
constexpr std::string_view kOwnName = "a name of the scene's own is '#' and its number";
constexpr std::string_view kNameBefore =
    "a place's name is a message before it, or one of the scene's own by number (#20)";
constexpr std::string_view kMessageOnce = "'message Name' names a place's name, once";
constexpr std::string_view kOpening = "a name's text begins after a line of '{'";
constexpr std::string_view kEncodes = "a character or a mark the messages lack";
constexpr std::string_view kOneLine = "a place's name is one line of 16 letters at most";
constexpr std::string_view kArrival = "an arrival reads 'arrival N x X z Z'";
constexpr std::string_view kShipAway = "the ship away reads 'vehicle away at story S', or S-T";
constexpr std::string_view kOtherLine = "a line is a message, a place, an arrival, a dot or the ship away";

// One kind of place as the two words of a line and as the phrase placeKindWords returns.
struct KindName {
    WorldMapPlaceKind kind;
    std::string_view first, second, joined;
};

// placeKindWords uses the kind's value as an index, so the rows must stand in the order of the
// enumerators; kindNamed searches and does not depend on it.
constexpr KindName kKindNames[] = {
    {WorldMapPlaceKind::OnFoot, "on", "foot", "on foot"},
    {WorldMapPlaceKind::InGears, "in", "gears", "in gears"},
    {WorldMapPlaceKind::InVehicle, "in", "vehicle", "in vehicle"},
};

std::optional<WorldMapPlaceKind> kindNamed(std::string_view first, std::string_view second)
{
    for (const KindName& name : kKindNames) {
        if (name.first == first && name.second == second)
            return name.kind;
    }
    return std::nullopt;
}

// Indexes the words without a bounds check, so callers must test the word count first.
bool wordsAre(const Words& words, std::initializer_list<std::pair<size_t, std::string_view>> expected)
{
    return std::ranges::all_of(expected, [&](const auto& pair) { return words[pair.first] == pair.second; });
}

/// Reads a document line by line, one state for the head, the body and a name's text.
class WorldMapReader {
public:
    Outcome readLine(const DocumentLine& line)
    {
        line_ = line.number;
        // An open name takes the line before it is split: blank lines and lines such as "dot 3"
        // belong to the name's text there.
        if (openName_)
            return readNameLine(line.text);
        const Words words = splitWords(line.text);
        if (words.empty())
            return {};
        // This comes before the test for the head, since the head itself arrives here; a second
        // head then gets the error about the era given once.
        if (words[0] == "world")
            return readEra(words);
        if (!begun_)
            return lineFailure(line_, kHead);
        if (words[0] == "dot")
            return readDot(words);
        if (words[0] == "place")
            return readPlace(words);
        if (words[0] == "message")
            return readMessage(words);
        if (words[0] == "arrival")
            return readArrival(words);
        if (words[0] == "vehicle")
            return readShipAway(words);
        return lineFailure(line_, kOtherLine);
    }

    Result<WorldMapDocument> finish()
    {
        if (!begun_)
            return failure(kHead);
        // readMessage pushes the name before it sets openName_, so names is not empty here.
        if (openName_)
            return failure("the name '", document_.names.back().name, "' has no text");
        // The document is moved out, so the reader is spent after a successful finish.
        return std::move(document_);
    }

private:
    std::optional<s64> number(std::string_view word, s64 highest) const { return readBoundedNumber(word, highest); }

    Outcome readEra(const Words& words)
    {
        const std::optional<s64> era =
            words.size() == 3 && words[1] == "map" ? number(words[2], kLastEra) : std::nullopt;
        if (!era || begun_)
            return lineFailure(line_, kEra);
        document_.era = static_cast<u32>(*era);
        begun_ = true;
        return {};
    }

    Outcome readDot(const Words& words)
    {
        const std::optional<s64> dot = words.size() == 2 ? number(words[1], kLastDot) : std::nullopt;
        if (!dot)
            return lineFailure(line_, kDot);
        // Dot N sets bit N, so dot 3 adds 8; 23 at most fits the 32 bits, and naming a dot twice
        // changes nothing.
        document_.dots |= u32{1} << *dot;
        return {};
    }

    Outcome readPlace(const Words& words)
    {
        // The full form has 18 words, from 'place' to the name, and 'on touch' adds two.
        if (words.size() != 18 && words.size() != 20)
            return lineFailure(line_, kPlace);
        const std::optional<WorldMapPlaceKind> kind = kindNamed(words[1], words[2]);
        const bool onTouch = words.size() == 20;
        // Everything from 'to' on is counted from here, as 'on touch' shifts it by two: the map's
        // number is at 13 or 15 and the name at 17 or 19, the last word.
        const size_t to = onTouch ? 13 : 11;
        // kind is tested first, as the next condition reads through it. 'on touch' is refused for
        // gears and the vehicle.
        if (!kind ||
            (onTouch && (*kind != WorldMapPlaceKind::OnFoot || !wordsAre(words, {{11, "on"}, {12, "touch"}}))) ||
            !wordsAre(words, {{3, "x"},
                              {5, "z"},
                              {7, "width"},
                              {9, "height"},
                              {to, "to"},
                              {to + 1, "map"},
                              {to + 3, "entrance"},
                              {to + 5, "name"}}))
            return lineFailure(line_, kPlace);
        const std::array values = {number(words[4], kLastCoordinate), number(words[6], kLastCoordinate),
                                   number(words[8], kLastCoordinate), number(words[10], kLastCoordinate),
                                   number(words[to + 2], 1023),       number(words[to + 4], 255)};
        // All six values must be present before they are dereferenced below.
        if (std::ranges::any_of(values, [](const std::optional<s64>& value) { return !value; }))
            return lineFailure(line_, kPlace);
        WorldMapPlace place{*kind,
                            static_cast<u16>(*values[0]),
                            static_cast<u16>(*values[1]),
                            static_cast<u16>(*values[2]),
                            static_cast<u16>(*values[3]),
                            static_cast<u16>(*values[4]),
                            static_cast<u16>(*values[5]),
                            0,
                            static_cast<u16>(onTouch ? 1 : 0),
                            {}};
        // The name is settled before the place is stored, so a bad name leaves no half-read place
        // in the document.
        CORVATH_CHECK(readPlaceName(words[to + 6], place));
        document_.places.push_back(std::move(place));
        return {};
    }

    Outcome readPlaceName(std::string_view name, WorldMapPlace& place) const
    {
        // "#20" sets the scene's own name 20. Another word must equal an earlier message's name
        // exactly and is stored as a name, not as a copy of its text.
        if (name.starts_with('#')) {
            const std::optional<s64> own = number(name.substr(1), kLastCoordinate);
            if (!own)
                return lineFailure(line_, kOwnName);
            place.sceneName = static_cast<u16>(*own);
            return {};
        }
        if (std::ranges::none_of(document_.names, [&](const NamedMessage& named) { return named.name == name; }))
            return lineFailure(line_, kNameBefore);
        place.name = std::string(name);
        return {};
    }

    Outcome readMessage(const Words& words)
    {
        // A name may not begin with '#', or a place could not tell it from one of the scene's own.
        if (words.size() != 2 || words[1].starts_with('#') ||
            std::ranges::any_of(document_.names, [&](const NamedMessage& named) { return named.name == words[1]; }))
            return lineFailure(line_, kMessageOnce);
        // The entry waits with an empty text, which readNameLine fills through names.back() at the
        // closing brace.
        document_.names.push_back({std::string(words[1]), {}});
        openName_ = true;
        awaitingBrace_ = true;
        nameText_.clear();
        return {};
    }

    Outcome readNameLine(std::string_view text)
    {
        if (awaitingBrace_) {
            const Words words = splitWords(text);
            if (words.size() != 1 || words[0] != "{")
                return lineFailure(line_, kOpening);
            awaitingBrace_ = false;
            return {};
        }
        if (text != "}") {
            // Lines are counted instead of testing nameText_ for emptiness, so a blank first line
            // keeps its break: "" and "A" become "\nA".
            nameText_.append(nameLines_++ == 0 ? "" : "\n").append(text);
            return {};
        }
        const std::optional<MessageEntry> entry = makeMessageEntry(nameText_);
        if (!entry)
            return lineFailure(line_, kEncodes);
        // The limits are checked on the measured entry: a width of 33 passes and 34 does not.
        if (entry->windowLines > 1 || entry->windowWidth >= kWidestName)
            return lineFailure(line_, kOneLine);
        document_.names.back().text = *entry;
        openName_ = false;
        // readMessage clears the text but not this count, so it must return to 0 here, or the next
        // name would begin with a line feed.
        nameLines_ = 0;
        return {};
    }

    Outcome readArrival(const Words& words)
    {
        if (words.size() != 6 || !wordsAre(words, {{2, "x"}, {4, "z"}}))
            return lineFailure(line_, kArrival);
        const std::optional<s64> arrival = number(words[1], 4094);
        const std::optional<s64> x = number(words[3], kLastCoordinate);
        const std::optional<s64> z = number(words[5], kLastCoordinate);
        if (!arrival || !x || !z)
            return lineFailure(line_, kArrival);
        // The entry takes x before the arrival's number, unlike the line, where the number comes
        // first.
        document_.arrivals.push_back({static_cast<u16>(*x), static_cast<u16>(*arrival), static_cast<u16>(*z)});
        return {};
    }

    Outcome readShipAway(const Words& words)
    {
        // A single value gives a range with both ends equal. Several such lines add up, and their
        // ranges may overlap.
        const std::optional<std::pair<s64, s64>> range =
            words.size() == 5 && wordsAre(words, {{1, "away"}, {2, "at"}, {3, "story"}})
                ? readStoryRange(words[4], 0, kLastCoordinate)
                : std::nullopt;
        if (!range)
            return lineFailure(line_, kShipAway);
        document_.shipAway.push_back({static_cast<u16>(range->first), static_cast<u16>(range->second)});
        return {};
    }

    WorldMapDocument document_;
    u32 line_ = 0;
    bool begun_ = false;
    // True from a message line until its '}' is accepted; while it is, awaitingBrace_ tells
    // whether the '{' is still to come.
    bool openName_ = false;
    bool awaitingBrace_ = false;
    std::string nameText_;
    u32 nameLines_ = 0;
};

} // namespace

std::string_view placeKindWords(WorldMapPlaceKind kind)
{
    return kKindNames[static_cast<size_t>(kind)].joined;
}

Result<WorldMapDocument> parseWorldMapDocument(std::string_view text)
{
    WorldMapReader reader;
    for (const DocumentLine& line : cutDocumentLines(text))
        CORVATH_CHECK(reader.readLine(line));
    return reader.finish();
}

bool isShipAway(const WorldMapDocument& document, u16 story)
{
    // Both ends of a range count as away; with no ranges the answer is false.
    return std::ranges::any_of(document.shipAway,
                               [&](const StoryRange& range) { return story >= range.from && story <= range.to; });
}

} // namespace corvath
