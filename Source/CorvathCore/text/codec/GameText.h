// Walking game text: its length, its glyphs, the window it needs, and its pages.
#pragma once

#include "text/codec/GlyphCode.h"

#include <optional>

namespace corvath {

/// A width in text units and a number of lines.
struct TextSize {
    s32 width = 0;
    s32 lines = 0;

    friend bool operator==(TextSize, TextSize) = default;
};

/// The length with the terminator; all the bytes when there is none.
size_t countGameTextBytes(ByteSpan text, u8 firstLeadByte = kFirstLeadByte);

/// The text without what lies behind its terminator.
inline ByteSpan cutGameText(ByteSpan text, u8 firstLeadByte = kFirstLeadByte)
{
    return text.first(countGameTextBytes(text, firstLeadByte));
}

std::vector<GlyphCode> listGlyphCodes(ByteSpan text);

/// The widest line and the longest page. Inserted names and numbers do not count.
TextSize measureGameTextWith(ByteSpan text, const GlyphWidthMap& widths);
TextSize measureGameText(ByteSpan text);

/// Pages `first` to `last`, counted from 1, as a text of their own; none when the text has no page `first`.
std::optional<Bytes> extractTextPages(ByteSpan text, s32 first, s32 last);

/// The pages of `front`, then those of `back`.
Bytes appendTextPages(ByteSpan front, ByteSpan back);

} // namespace corvath
