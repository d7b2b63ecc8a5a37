/*
 * Cuts script lines into words and checks the numbers and names among them. The words are views
 * into the line, which must outlive them.
 */
#include "fieldscript/text/ScriptWords.h"

#include "base/Strings.h"

#include <algorithm>

namespace corvath {

Words splitWords(std::string_view line)
{
    constexpr std::string_view kBlanks = " \t\r";
    line = line.substr(0, line.find(';'));
    Words words;
    for (size_t start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        // For the last word `end` is npos: substr then stops at the line's end, and the next
        // search finds nothing, which ends the loop.
        const size_t end = line.find_first_of(kBlanks, start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

std::optional<s64> parseScriptNumber(std::string_view word, s64 lowest, s64 highest)
{
    const bool negative = word.starts_with('-');
    word.remove_prefix(negative ? 1 : 0);
    const bool hexadecimal = word.starts_with("0x") || word.starts_with("0X");
    const std::optional<u64> magnitude = hexadecimal ? parseUnsigned(word.substr(2), 16) : parseUnsigned(word);
    // Bounding the magnitude first keeps the cast and the negation within s64. The sign comes off
    // before "0x" is looked for, so "-0x10" is -16.
    if (!magnitude || *magnitude > UINT32_MAX)
        return std::nullopt;
    const s64 value = negative ? -static_cast<s64>(*magnitude) : static_cast<s64>(*magnitude);
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

bool isMapModName(std::string_view word)
{
    const auto canBegin = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto canFollow = [&](char c) { return canBegin(c) || (c >= '0' && c <= '9') || c == '.'; };
    // The empty test must come before front().
    return !word.empty() && canBegin(word.front()) && std::ranges::all_of(word, canFollow);
}

} // namespace corvath
