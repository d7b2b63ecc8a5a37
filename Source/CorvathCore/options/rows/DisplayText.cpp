/*
 * Turns UTF-8 names into one-byte characters the message font can draw.
 */
#include "options/rows/DisplayText.h"

#include "base/Strings.h"
#include "text/codec/AsciiGlyphs.h"

namespace corvath {

namespace {

constexpr bool isContinuationByte(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

} // namespace

std::string displayText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // A character's first byte gives the "?", its further bytes nothing: "é" is C3 A9 and
        // shows as one "?".
        if (isContinuationByte(byte))
            continue;
        if (byte >= 0xC0)
            shown += '?';
        else if (character == '_')
            shown += ' ';
        else
            shown += asciiToGlyph(character) ? character : '?';
    }
    return shown;
}

std::string displayTextFitted(std::string_view text, size_t limit)
{
    // Converting first makes the limit count shown characters instead of UTF-8 bytes.
    return shortenText(displayText(text), limit);
}

} // namespace corvath
