/*
 * Cuts a document into numbered lines and reads the numbers and ranges in them, so that the
 * parsers here share one form of errors and numbers. The lines are views into the text given,
 * which must outlive them.
 */
#include "mapmods/documents/DocumentLines.h"

namespace corvath {

std::vector<DocumentLine> cutDocumentLines(std::string_view text)
{
    std::vector<DocumentLine> lines;
    u32 number = 1;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back({number++, line});
        // Without a line feed the rest is the last line. "a\n\nb" gives three lines, the second
        // empty, and "a\n" gives one.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string formatLineError(s64 line, std::string_view sentence)
{
    return concat("line ", line, ": ", sentence);
}

Failure lineFailure(u32 line, std::string_view sentence)
{
    return Failure{formatLineError(line, sentence)};
}

std::optional<s64> parseMapModNumber(std::string_view word, s64 lowest, s64 highest)
{
    return parseScriptNumber(word, lowest, highest);
}

std::optional<s64> readBoundedNumber(std::string_view word, s64 highest)
{
    return parseMapModNumber(word, 0, highest);
}

std::optional<std::pair<s64, s64>> readStoryRange(std::string_view word, s64 lowest, s64 highest)
{
    // The search starts at the second character, so a leading '-' stays with the first number:
    // "254-257" is cut at index 3, "-5-3" at index 2.
    const size_t dash = word.size() > 1 ? word.find('-', 1) : std::string_view::npos;
    const std::optional<s64> from = parseMapModNumber(word.substr(0, dash), lowest, highest);
    if (dash == std::string_view::npos)
        return from ? std::optional(std::pair(*from, *from)) : std::nullopt;
    const std::optional<s64> to = parseMapModNumber(word.substr(dash + 1), lowest, highest);
    if (!from || !to || *to < *from)
        return std::nullopt;
    return std::pair(*from, *to);
}

} // namespace corvath
