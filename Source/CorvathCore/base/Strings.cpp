/*
 * Turns numbers and pieces into text and takes text apart again with byte-wise rules. Building
 * goes through `formatText`, which measures first and writes second, and the hex writers are thin
 * calls to it. Parsing goes through one template that accepts a number only when it uses up the
 * whole text. The line readers stack up: `keyValueLines` drops the byte order mark, calls
 * `splitLines`, which calls `split`, and trims the results. These return views into the caller's
 * text, which must outlive them.
 */
#include "base/Strings.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace corvath {

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `from_chars` skips no blanks and takes no '+', and the `stop` test refuses leftovers: "12x"
// stops at 'x' and gives nothing. Empty text and numbers too large for the type come back as
// errors.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text, int base)
{
    Number number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

} // namespace

void detail::appendSigned(std::string& text, s64 number)
{
    text += std::to_string(number);
}

void detail::appendUnsigned(std::string& text, u64 number)
{
    text += std::to_string(number);
}

std::string formatText(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    // A negative length reports a formatting error and becomes an empty string.
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The measuring call used up the argument list, so it is started afresh.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::string hexUpper(u64 value, int digits)
{
    return formatText("%0*llX", digits, static_cast<unsigned long long>(value));
}

std::string hexLower(u64 value, int digits)
{
    return formatText("%0*llx", digits, static_cast<unsigned long long>(value));
}

std::optional<u8> hexDigitValue(char digit)
{
    const char lower = lowerAscii(digit);
    if (lower >= '0' && lower <= '9')
        return static_cast<u8>(lower - '0');
    if (lower >= 'a' && lower <= 'f')
        return static_cast<u8>(lower - 'a' + 10);
    return std::nullopt;
}

std::optional<u64> parseUnsigned(std::string_view text, int base)
{
    return parseWhole<u64>(text, base);
}

std::optional<s64> parseSigned(std::string_view text, int base)
{
    return parseWhole<s64>(text, base);
}

std::string shortenText(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    // "abcdefgh" with a limit of 5 becomes "abc..". Below 2 the unsigned subtraction would wrap
    // around, so nothing is kept and ".." stands alone.
    return concat(text.substr(0, limit < 2 ? 0 : limit - 2), "..");
}

std::string toLowerAscii(std::string_view text)
{
    std::string folded(text);
    std::ranges::transform(folded, folded.begin(), lowerAscii);
    return folded;
}

std::string toUpperAscii(std::string_view text)
{
    std::string folded(text);
    std::ranges::transform(folded, folded.begin(), upperAscii);
    return folded;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, lowerAscii, lowerAscii);
}

std::string_view trim(std::string_view text, std::string_view blanks)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> stretches;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
        stretches.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    // The rest is added even when empty, so the result has at least one element; `splitLines` and
    // `keyValueLines` call `front` and `back` on that promise.
    stretches.push_back(text);
    return stretches;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines = split(text, '\n');
    if (lines.back().empty())
        lines.pop_back();
    for (std::string_view& line : lines) {
        if (line.ends_with('\r'))
            line.remove_suffix(1);
    }
    return lines;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

std::vector<KeyValueLine> keyValueLines(std::string_view text)
{
    std::vector<KeyValueLine> lines;
    size_t number = 0;
    for (std::string_view line : splitLines(withoutByteOrderMark(text))) {
        // Counted before blank lines are skipped, so the number is the line's place in the text.
        ++number;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const std::vector<std::string_view> sides = split(line, '=');
        const std::string_view key = trim(sides.front());
        // "a = b = c" gives key "a" and value "c", and "a" alone gives "a" for both; neither has
        // two sides, so neither is well formed.
        lines.push_back({number, key, trim(sides.back()), sides.size() == 2 && !key.empty()});
    }
    return lines;
}

} // namespace corvath
