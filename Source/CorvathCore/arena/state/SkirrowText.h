// The arena's own text writer: it sets words in the 43-glyph font of the Skirrow program, one line at a time at a
// pen, into one of two glyph lists kept by frame parity, so that one frame writes while the last may still be drawn.
#pragma once

#include "base/Types.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace corvath {

struct SkirrowData;

/// A glyph as written: its screen quad, its texture corners (each v x 256 + u) and its colour.
struct SkirrowGlyph {
    s16 left = 0, top = 0, right = 0, bottom = 0;
    u16 topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
    /// Red in the low byte.
    u16 redGreen = 0;
    u8 blue = 0;
};

static_assert(offsetof(SkirrowGlyph, topLeft) == 8);
static_assert(offsetof(SkirrowGlyph, redGreen) == 16);
static_assert(offsetof(SkirrowGlyph, blue) == 18);

inline constexpr s32 kSkirrowGlyphsPerFrame = 100;
/// Every written line moves the pen down by this.
inline constexpr s16 kSkirrowLineHeight = 20;
/// 1.0 of the horizontal scale.
inline constexpr s32 kSkirrowTextScaleOne = 256;
inline constexpr u8 kSkirrowNoGlyph = 255;

/// The font's glyph for a character: digits, capitals, "!:-/# '"; `kSkirrowNoGlyph` for any other.
u8 skirrowGlyphOf(char c);

class SkirrowText {
public:
    s16 x = 0;
    s16 y = 0;
    s32 scale = kSkirrowTextScaleOne;
    u8 red = 255, green = 255, blue = 255;
    const SkirrowData* tables = nullptr;
    std::array<std::array<SkirrowGlyph, kSkirrowGlyphsPerFrame>, 2> lists{};
    /// Written this frame, in both lists together; one past 100 once the overflow is flagged.
    s32 count = 0;
    /// A 101st glyph was asked for this frame.
    bool overflow = false;

    void writeLeft(std::string_view text, u32 parity);
    void writeCentred(std::string_view text, u32 parity);
    void writeRight(std::string_view text, u32 parity);
    void writeFrom(std::string_view text, s32 offset, u32 parity);

    /// In pixels: each drawable glyph's scaled width and a gap of 2.
    s32 textWidth(std::string_view text, s32 withScale) const;

    /// Selected items pulse between green and yellow with `counter`; others are white.
    void setHighlight(bool selected, u32 counter);
    /// Shaded words fade with `a`; others are white.
    void setShade(bool on, u32 a);
    void setColour(u8 r, u8 g, u8 b);

    /// The list of `parity` as far as it was written, which starts the next frame's count again.
    std::span<const SkirrowGlyph> takeGlyphs(u32 parity);

private:
    void writeAt(std::string_view text, s32 startX, u32 parity);
};

} // namespace corvath
