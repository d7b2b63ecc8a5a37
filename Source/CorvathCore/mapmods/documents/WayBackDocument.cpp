/*
 * Reads rows that lead from stretches of the story to a start point, and finds the row for a
 * game's present story value. After the head line, each row is checked word by word and number by
 * number, then against the rows before it, so that no story value is covered twice.
 */
#include "mapmods/documents/WayBackDocument.h"

#include "kernel/state/GameState.h"
#include "mapmods/documents/DocumentLines.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s64 kDiscMaps = 730;

constexpr std::string_view kHead = "the text begins 'way back'";
constexpr std::string_view kRow =
    "a row reads 'story S to map M entrance E story T', S a value or a range of them (254-257)";
constexpr std::string_view kDiscMap = "the point is a map of the disc's own, below 730";
constexpr std::string_view kOverlap = "a value of the story another row names already";

/// The words a row must have, beside its four values at 1, 4, 6 and 8.
constexpr std::array<std::string_view, 9> kRowWords = {"story", "", "to", "map", "", "entrance", "", "story", ""};

// An empty entry in kRowWords stands for a value and is passed over. The count is fixed at nine,
// so readRow may index words up to 8 once this has returned true.
bool hasRowWords(const Words& words)
{
    if (words.size() != kRowWords.size())
        return false;
    for (size_t i = 0; i < words.size(); ++i) {
        if (!kRowWords[i].empty() && words[i] != kRowWords[i])
            return false;
    }
    return true;
}

Result<WayBackRow> readRow(const Words& words, u32 line)
{
    const std::optional<std::pair<s64, s64>> range =
        hasRowWords(words) ? readStoryRange(words[1], 0, 65535) : std::nullopt;
    if (!range)
        return lineFailure(line, kRow);
    // The map is first read within far wider bounds than the disc's, so that a number such as 800
    // gets the error about the disc's maps, and only a word that is no number in those bounds gets
    // the one about the row's form.
    const std::optional<s64> map = parseMapModNumber(words[4], -s64{UINT32_MAX}, UINT32_MAX);
    if (!map)
        return lineFailure(line, kRow);
    if (*map < 0 || *map >= kDiscMaps)
        return lineFailure(line, kDiscMap);
    const std::optional<s64> entrance = readBoundedNumber(words[6], 255);
    const std::optional<s64> story = readBoundedNumber(words[8], 65535);
    if (!entrance || !story)
        return lineFailure(line, kRow);
    return WayBackRow{static_cast<u16>(range->first), static_cast<u16>(range->second),
                      StartPoint{static_cast<u16>(*map), static_cast<u16>(*entrance), static_cast<u16>(*story)}};
}

bool overlaps(const WayBackRow& a, const WayBackRow& b)
{
    // Both ends belong to a range: 10-20 and 20-30 overlap, as 20 >= 20 and 30 >= 10, while 10-19
    // and 20-30 do not.
    return a.to >= b.from && b.to >= a.from;
}

} // namespace

Result<std::vector<WayBackRow>> parseWayBackDocument(std::string_view text)
{
    std::vector<WayBackRow> rows;
    bool begun = false;
    for (const DocumentLine& line : cutDocumentLines(text)) {
        const Words words = splitWords(line.text);
        if (words.empty())
            continue;
        if (!begun) {
            if (words.size() != 2 || words[0] != "way" || words[1] != "back")
                return lineFailure(line.number, kHead);
            begun = true;
            continue;
        }
        CORVATH_TRY(row, readRow(words, line.number));
        // The new row is compared before it is added, or it would overlap itself.
        if (std::ranges::any_of(rows, [&](const WayBackRow& other) { return overlaps(other, row); }))
            return lineFailure(line.number, kOverlap);
        rows.push_back(row);
    }
    // A text without the head fails, even an empty one; the head alone gives an empty list.
    if (!begun)
        return failure(kHead);
    return rows;
}

std::optional<StartPoint> findWayBack(std::span<const WayBackRow> rows, const GameState& game)
{
    // The mode is asked first, so outside an expansion no row applies, whatever the story value.
    if (game.expansionMode != ExpansionMode::Expansion)
        return std::nullopt;
    const u16 story = game.variable(0);
    for (const WayBackRow& row : rows) {
        // Rows from the parser never overlap, so at most one can match and their order does not
        // change the answer.
        if (story >= row.from && story <= row.to)
            return row.point;
    }
    return std::nullopt;
}

} // namespace corvath
