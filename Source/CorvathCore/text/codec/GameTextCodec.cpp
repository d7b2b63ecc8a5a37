/*
 * Holds the pairing of glyph codes and UTF-8 characters in two maps, one for each direction, and
 * builds two stock codecs. The full one starts as a copy of the basic one and adds symbols and
 * kana through set, so a later pair displaces an earlier one that shares its glyph or character.
 * Each is built on the first call and kept.
 */
#include "text/codec/GameTextCodec.h"

#include "text/codec/AsciiGlyphs.h"
#include "text/codec/Utf8.h"

namespace corvath {
namespace {

/// The characters of the codes from `kFirstSymbol` on; 0 where a code has none.
constexpr GlyphCode kFirstSymbol = 0x61;
// The zeros hold places, as the index gives the code: the 50 entries cover 0x61 to 0x92, and the
// kana follow at 0x93.
constexpr char16_t kSymbols[] = {
    0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16, 0xFF17, 0xFF18, 0xFF19, 0xFF05, 0xFF06, 0x2606,
    0,      0,      0,      0x203B, 0x2192, 0x2190, 0x2191, 0x2193, 0xFF0E, 0xFF1A, 0x2010, 0xFF0F, 0x2025,
    0x201C, 0x300D, 0xFF0B, 0xFF0D, 0,      0xFF1C, 0xFF1E, 0,      0,      0x300E, 0x300F, 0xFF03, 0x3001,
    0x3002, 0x30FB, 0xFF1F, 0xFF01, 0xFF3F, 0xFF5E, 0x2026, 0x201D, 0xFF08, 0xFF09, 0x300C,
};

struct KanaRun {
    GlyphCode firstGlyph;
    char16_t first;
    char16_t last;
};

// A run ends where either side jumps: U+30B8 has code 0xFD, while U+30B9 goes on at 0xFE00.
constexpr KanaRun kKanaRuns[] = {
    {0x93, 0x3041, 0x3093},   {0xE6, 0x30A1, 0x30B8},   {0xFE00, 0x30B9, 0x30EF},
    {0xFE37, 0x30F2, 0x30F6}, {0xFE3C, 0x30FC, 0x30FC},
};

GameTextCodec makeBasicCodec()
{
    GameTextCodec codec;
    for (GlyphCode glyph = kFirstGlyph; const std::optional<char> character = glyphToAscii(glyph); ++glyph)
        codec.set(glyph, {&*character, 1});
    return codec;
}

GameTextCodec makeFullCodec()
{
    GameTextCodec codec = basicTextCodec();
    for (GlyphCode index = 0; index < std::size(kSymbols); ++index) {
        if (kSymbols[index] != 0)
            codec.set(kFirstSymbol + index, encodeUtf8(kSymbols[index]));
    }
    for (const KanaRun& run : kKanaRuns) {
        for (char16_t kana = run.first; kana <= run.last; ++kana)
            codec.set(run.firstGlyph + (kana - run.first), encodeUtf8(kana));
    }
    return codec;
}

} // namespace

void GameTextCodec::set(GlyphCode glyph, std::string_view character)
{
    // Copied first, since the view may point into a string that the erasures below destroy.
    const std::string added(character);
    // Searched by value because erase leaves this side of a pair behind, so characters_ may no
    // longer know the old character.
    std::erase_if(glyphs_, [&](const auto& pair) { return pair.second == glyph; });
    if (const auto previous = glyphs_.find(added); previous != glyphs_.end())
        characters_.erase(previous->second);
    characters_[glyph] = added;
    glyphs_[added] = glyph;
}

std::string_view GameTextCodec::characterOf(GlyphCode glyph) const
{
    const auto found = characters_.find(glyph);
    return found != characters_.end() ? found->second : std::string_view();
}

std::optional<GameTextCodec::Match> GameTextCodec::codeOf(std::string_view text) const
{
    const size_t length = utf8SequenceLength(text);
    const auto found = glyphs_.find(std::string(text.substr(0, length)));
    if (length == 0 || found == glyphs_.end())
        return std::nullopt;
    return Match{found->second, length};
}

const GameTextCodec& basicTextCodec()
{
    static const GameTextCodec codec = makeBasicCodec();
    return codec;
}

const GameTextCodec& fullTextCodec()
{
    static const GameTextCodec codec = makeFullCodec();
    return codec;
}

} // namespace corvath
