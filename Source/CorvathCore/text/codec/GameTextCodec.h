// Game text to and from the UTF-8 form that people read and write: characters stand for glyphs, and marks in
// braces for everything else. Docs/Modding.md lists the marks.
#pragma once

#include "text/codec/GlyphCode.h"

#include <optional>
#include <string_view>

namespace corvath {

/// Which character stands for which glyph.
class GameTextCodec {
public:
    struct Match {
        GlyphCode glyph;
        /// The bytes of the character.
        size_t length;
    };

    /// Pairs the two, undoing the pairs that either was in.
    void set(GlyphCode glyph, std::string_view character);

    /// The glyph no longer decodes to its character, which still encodes to it. Says whether it had one.
    bool erase(GlyphCode glyph) { return characters_.erase(glyph) > 0; }

    /// Empty when the glyph has none.
    std::string_view characterOf(GlyphCode glyph) const;

    /// The glyph of the character that `text` begins with.
    std::optional<Match> codeOf(std::string_view text) const;

private:
    std::unordered_map<GlyphCode, std::string> characters_;
    std::unordered_map<std::string, GlyphCode> glyphs_;
};

/// The ASCII characters that the font has.
const GameTextCodec& basicTextCodec();

/// Those, the full-width symbols and the kana.
const GameTextCodec& fullTextCodec();

/// Never fails: bytes without a character come out in hexadecimal, so the result encodes back to the same bytes.
std::string decodeGameTextWith(ByteSpan text, const GameTextCodec& codec);
std::string decodeGameText(ByteSpan text);

/// The game text with its terminator; none when a character or a mark stands for nothing.
std::optional<Bytes> encodeGameTextWith(std::string_view text, const GameTextCodec& codec);
std::optional<Bytes> encodeGameText(std::string_view text);

} // namespace corvath
