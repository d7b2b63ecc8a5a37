/*
 * Translates between ASCII characters, the font's glyph codes and full-width pairs by looking up
 * positions in two tables. ASCII is the middle step, so a pair becomes a glyph by way of its
 * character. Whatever a table lacks gives no value.
 */
#include "text/codec/AsciiGlyphs.h"

#include <string_view>

namespace corvath {
namespace {

/// The characters of the codes from `kFirstGlyph` on.
constexpr std::string_view kGlyphCharacters =
    " +,-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[]=abcdefghijklmnopqrstuvwxyz!\"#%&'():?";

/// Characters whose pairs follow one another.
struct FullWidthRun {
    u16 firstPair;
    std::string_view characters;
};

constexpr FullWidthRun kFullWidthRuns[] = {
    {0x8140, " "},
    {0x8143, ",."},
    {0x8146, ":"},
    {0x8148, "?!"},
    {0x815E, "/"},
    {0x8166, "'"},
    {0x8168, "\"()"},
    {0x816D, "[]"},
    {0x817B, "+-"},
    {0x8181, "="},
    {0x8193, "%#&"},
    {0x824F, "0123456789"},
    {0x8260, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {0x8281, "abcdefghijklmnopqrstuvwxyz"},
};

} // namespace

std::optional<GlyphCode> asciiToGlyph(char character)
{
    const size_t index = kGlyphCharacters.find(character);
    if (index == std::string_view::npos)
        return std::nullopt;
    return static_cast<GlyphCode>(kFirstGlyph + index);
}

std::optional<char> glyphToAscii(GlyphCode glyph)
{
    // A code below kFirstGlyph wraps round to a huge index, so the one comparison rejects both
    // ends.
    const size_t index = glyph - kFirstGlyph;
    if (index >= kGlyphCharacters.size())
        return std::nullopt;
    return kGlyphCharacters[index];
}

std::optional<char> fullWidthToAscii(u8 lead, u8 trail)
{
    for (const FullWidthRun& run : kFullWidthRuns) {
        // The pair 0x82 0x63 less the run's 0x8260 is 3, which is D. A pair before the run wraps
        // to a huge index and fails the test like one behind it.
        const size_t index = (lead << 8 | trail) - run.firstPair;
        if (index < run.characters.size())
            return run.characters[index];
    }
    return std::nullopt;
}

std::optional<ShiftJisPair> asciiToFullWidth(char character)
{
    for (const FullWidthRun& run : kFullWidthRuns) {
        // No run crosses a multiple of 0x100, so the lead byte is the same throughout and only the
        // trail byte grows with the index.
        if (const size_t index = run.characters.find(character); index != std::string_view::npos)
            return ShiftJisPair{static_cast<u8>(run.firstPair >> 8), static_cast<u8>(run.firstPair + index)};
    }
    return std::nullopt;
}

std::optional<GlyphCode> fullWidthToGlyph(u8 lead, u8 trail)
{
    const std::optional<char> character = fullWidthToAscii(lead, trail);
    return character ? asciiToGlyph(*character) : std::nullopt;
}

} // namespace corvath
