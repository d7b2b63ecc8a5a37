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

std::string threeByteUtf8(char16_t character)
{
    return {static_cast<char>(0xE0 | character >> 12), static_cast<char>(0x80 | (character >> 6 & 0x3F)),
            static_cast<char>(0x80 | (character & 0x3F))};
}

} // namespace corvath
