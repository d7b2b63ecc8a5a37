// The line discipline that every mod document shares: lines end at a line feed, a carriage return before it is
// dropped, they are numbered from 1, and an error about one names its number.
#pragma once

#include "base/Result.h"
#include "fieldscript/text/ScriptWords.h"

#include <string_view>

namespace corvath {

/// One line of a document, without its line feed and a carriage return before it.
struct DocumentLine {
    u32 number = 0;
    std::string_view text;
};

/// A line feed at the very end starts no further line.
std::vector<DocumentLine> cutDocumentLines(std::string_view text);

/// "line N: " and the sentence: the form of every line's error in the mod documents.
std::string formatLineError(s64 line, std::string_view sentence);
Failure lineFailure(u32 line, std::string_view sentence);

/// The whole word as a number within the inclusive range, as every mod document writes numbers.
std::optional<s64> parseMapModNumber(std::string_view word, s64 lowest, s64 highest);

/// A number of a field that runs from 0 to `highest`.
std::optional<s64> readBoundedNumber(std::string_view word, s64 highest);

/// A story range: one value, or two joined by '-' (cut at the first '-' after the word's first character), each
/// within the bounds and the second not below the first.
std::optional<std::pair<s64, s64>> readStoryRange(std::string_view word, s64 lowest, s64 highest);

} // namespace corvath
