// Building sentences and taking lines of text apart. Nothing here depends on the locale.
#pragma once

#include "base/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace corvath {

namespace detail {

void appendSigned(std::string& text, s64 number);
void appendUnsigned(std::string& text, u64 number);

template <typename Piece>
void append(std::string& text, const Piece& piece)
{
    if constexpr (std::is_same_v<Piece, char>)
        text += piece;
    else if constexpr (std::is_enum_v<Piece>)
        appendSigned(text, static_cast<s64>(piece));
    else if constexpr (std::is_integral_v<Piece> && std::is_signed_v<Piece>)
        appendSigned(text, piece);
    else if constexpr (std::is_integral_v<Piece>)
        appendUnsigned(text, piece);
    else if constexpr (requires { piece.native(); })
        text += piece.native();
    else
        text += std::string_view(piece);
}

} // namespace detail

/// Joins texts, characters, paths and integers. Integers (also `u8` and enumerators) are written in decimal.
template <typename... Pieces>
std::string concat(const Pieces&... pieces)
{
    std::string text;
    (detail::append(text, pieces), ...);
    return text;
}

/// `printf` into a string.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);

/// Hexadecimal without a prefix, padded with zeros to at least `digits`.
std::string hexUpper(u64 value, int digits = 1);
std::string hexLower(u64 value, int digits = 1);

/// The value of a hexadecimal digit of either case.
std::optional<u8> hexDigitValue(char digit);

/// The whole text as a number: digits of the base and nothing else, except a leading '-' for `parseSigned`.
std::optional<u64> parseUnsigned(std::string_view text, int base = 10);
std::optional<s64> parseSigned(std::string_view text, int base = 10);

/// The text when it has at most `limit` characters, else its first `limit` - 2 followed by "..". Characters are
/// bytes.
std::string shortenText(std::string_view text, size_t limit);

/// Case folding touches A to Z only.
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// The text without the `blanks` at its two ends.
std::string_view trim(std::string_view text, std::string_view blanks = " \t\r\n");

/// The stretches between separators, empty ones included: n separators give n + 1 stretches.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The lines without their "\n" or "\r\n". A final line end starts no further line.
std::vector<std::string_view> splitLines(std::string_view text);

std::string_view withoutByteOrderMark(std::string_view text);

/// A line of a text of "key = value" lines.
struct KeyValueLine {
    size_t number = 0; ///< From 1.
    std::string_view key;
    std::string_view value;
    /// It has one '=' and a key before it.
    bool wellFormed = false;
};

/// The lines that say something, with their two sides trimmed; '#' starts a comment, and a byte order mark is passed
/// over.
std::vector<KeyValueLine> keyValueLines(std::string_view text);

inline ByteSpan asBytes(std::string_view text)
{
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

inline std::string_view asText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace corvath
