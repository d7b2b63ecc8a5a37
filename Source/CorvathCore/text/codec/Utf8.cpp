/*
 * Measures and writes UTF-8 characters by the run of one bits at the top of a byte: none for
 * ASCII, one for a continuation byte, two to four for a first byte.
 */
#include "text/codec/Utf8.h"

#include "base/Types.h"

#include <bit>

namespace corvath {

size_t utf8SequenceLength(std::string_view text)
{
    const auto leadingOnes = [&](size_t index) -> size_t { return std::countl_one(static_cast<u8>(text[index])); };
    if (text.empty())
        return 0;
    const size_t length = leadingOnes(0);
    if (length == 0)
        return 1;
    if (length == 1 || length > 4 || length > text.size())
        return 0;
    for (size_t index = 1; index < length; ++index) {
        if (leadingOnes(index) != 1)
            return 0;
    }
    return length;
}

std::string encodeUtf8(char32_t character)
{
    if (character < 0x80)
        return {static_cast<char>(character)};
    const size_t length = character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
    std::string text(length, 0);
    // Fills from the back, six bits a byte, until only the first byte's bits are left: 0xE9 gives
    // A9, then 3, which becomes C3.
    for (size_t index = length - 1; index > 0; --index, character >>= 6)
        text[index] = static_cast<char>(0x80 | (character & 0x3F));
    // The first byte begins with as many ones as there are bytes.
    text[0] = static_cast<char>(0xFF00 >> length | character);
    return text;
}

} // namespace corvath
