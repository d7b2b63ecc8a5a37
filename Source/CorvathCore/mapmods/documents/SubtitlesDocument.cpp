/*
 * Reads the subtitle rows and answers lookups by story value. The parser wants the head line
 * first, then rows whose story values strictly rise; both lookups search by halves and depend on
 * that order, so rows from elsewhere must be sorted the same way.
 */
#include "mapmods/documents/SubtitlesDocument.h"

#include "mapmods/documents/DocumentLines.h"
#include "text/codec/AsciiGlyphs.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr size_t kMostSubtitleCharacters = 24;
constexpr s64 kHighestStory = 32767;

constexpr std::string_view kHead = "the text begins 'subtitles'";
constexpr std::string_view kRow = "a subtitle reads 'story S' and its words";
constexpr std::string_view kRising = "the story's values rise from subtitle to subtitle";
constexpr std::string_view kPlain = "a subtitle is a line of the message font's plain characters, 24 at most";

std::string joinWords(std::span<const std::string_view> words)
{
    std::string joined;
    for (std::string_view word : words)
        joined.append(joined.empty() ? "" : " ").append(word);
    return joined;
}

bool isPlainLine(std::string_view words)
{
    // The limit counts the joined words with the single spaces between them, not the spacing of
    // the document's line.
    return words.size() <= kMostSubtitleCharacters &&
           std::ranges::all_of(words, [](char c) { return asciiToGlyph(c).has_value(); });
}

} // namespace

Result<std::vector<SubtitleRow>> parseSubtitlesDocument(std::string_view text)
{
    std::vector<SubtitleRow> rows;
    bool begun = false;
    for (const DocumentLine& line : cutDocumentLines(text)) {
        const Words words = splitWords(line.text);
        if (words.empty())
            continue;
        if (!begun) {
            if (words.size() != 1 || words[0] != "subtitles")
                return lineFailure(line.number, kHead);
            begun = true;
            continue;
        }
        // Three words at least, so a row has one word or more after its value.
        const std::optional<s64> story =
            words.size() >= 3 && words[0] == "story" ? parseMapModNumber(words[1], 1, kHighestStory) : std::nullopt;
        if (!story)
            return lineFailure(line.number, kRow);
        // An equal value is refused too: after 20, the next row must have 21 or more.
        if (!rows.empty() && *story <= rows.back().story)
            return lineFailure(line.number, kRising);
        std::string joined = joinWords(std::span(words).subspan(2));
        if (!isPlainLine(joined))
            return lineFailure(line.number, kPlain);
        rows.push_back({static_cast<u16>(*story), std::move(joined)});
    }
    if (!begun)
        return failure(kHead);
    return rows;
}

const SubtitleRow* subtitleRowAt(std::span<const SubtitleRow> rows, u16 story)
{
    // upper_bound finds the first row above the story, and the one before it holds. With rows at
    // 10, 20 and 30, story 25 gives the row at 20 and story 5 none. The pointer leads into the
    // caller's rows.
    const auto after = std::ranges::upper_bound(rows, story, {}, &SubtitleRow::story);
    return after == rows.begin() ? nullptr : &*(after - 1);
}

s32 subtitleOrdinal(std::span<const SubtitleRow> rows, u16 story, u16 chapterStart)
{
    const auto row = std::ranges::lower_bound(rows, story, {}, &SubtitleRow::story);
    if (row == rows.end() || row->story != story || story < chapterStart)
        return 0;
    // The chapter's start need not be a row's value: with rows at 10, 20, 30 and 40, a start of 15
    // and story 30, the first counted row is 20 and the result is 2.
    const auto first = std::ranges::lower_bound(rows, chapterStart, {}, &SubtitleRow::story);
    return static_cast<s32>(row - first) + 1;
}

} // namespace corvath
