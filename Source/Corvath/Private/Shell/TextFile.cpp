/*
 * Reads a file as UTF-8 and goes by its first bytes: FE FF means big-endian UTF-16, FF FE
 * little-endian, and anything else is taken as UTF-8 without its mark. UTF-16 is recoded character
 * by character.
 */
#include "Shell/TextFile.h"

#include "base/PlainFiles.h"
#include "text/codec/Utf8.h"

namespace corvath {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesInBlock = 0x400;
constexpr char32_t kFirstPairedCharacter = 0x10000;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsIn(char32_t block, char32_t unit)
{
    // One unsigned comparison checks both ends, as a unit below the block wraps to a huge number.
    // 0xDBFF lies 0x3FF above 0xD800 and is in; 0xDC00 lies 0x400 above and is out.
    return unit - block < kSurrogatesInBlock;
}

std::string FromUtf16(ByteSpan bytes, bool bigEndian)
{
    // An odd last byte is dropped.
    const size_t count = bytes.size() / 2;
    const auto unitAt = [&](size_t i) -> char32_t {
        // The flag picks the high byte: little-endian 41 00 takes 00 from index 1 and 41 from
        // index 0. Past the end comes 0, so a high surrogate at the very end finds no partner.
        return i < count ? bytes[2 * i + !bigEndian] << 8 | bytes[2 * i + bigEndian] : 0;
    };
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char32_t character = unitAt(i);
        if (IsIn(kHighSurrogates, character) && IsIn(kLowSurrogates, unitAt(i + 1))) {
            const char32_t high = character - kHighSurrogates;
            // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The `++i` uses up the
            // second unit.
            character = kFirstPairedCharacter + high * kSurrogatesInBlock + (unitAt(++i) - kLowSurrogates);
        } else if (IsIn(kHighSurrogates, character) || IsIn(kLowSurrogates, character)) {
            character = kReplacementCharacter;
        }
        text += encodeUtf8(character);
    }
    return text;
}

} // namespace

Result<std::optional<std::string>> ReadTextFile(const std::string& path)
{
    CORVATH_TRY(file, readFileIfPresent(path));
    if (!file)
        return std::nullopt;
    const std::string_view text = asText(*file);
    const bool bigEndian = text.starts_with("\xFE\xFF");
    if (bigEndian || text.starts_with("\xFF\xFE"))
        return FromUtf16(asBytes(text.substr(2)), bigEndian);
    return std::string(withoutByteOrderMark(text));
}

} // namespace corvath
