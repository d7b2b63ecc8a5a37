/*
 * Renders short strings with a one-glyph font and compares a single pixel row, written out as
 * characters, to pin down spacing and outlines.
 */
#include "Formats/FontWriter.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/font/LabelImage.h"

#include <gtest/gtest.h>

namespace corvath::test {
namespace {

TEST(LabelImage, NeighboursShareAColumnAndSpacesKeepTheirWidth)
{
    const FontGlyph dot{glyphColumnBit(3)};
    const MessageFont font =
        *parseMessageFont(sample::writeMessageFont({{*asciiToGlyph('i'), dot}}), Bytes(kGlyphSize));
    const auto inkRow = [&](std::vector<Colour15> palette, std::string_view text) {
        const GlyphImage image = renderGlyphImage(font, palette, text);
        std::string row;
        for (int x = 0; x < image.width; ++x)
            row += static_cast<char>(image.at(x, 1) == kTransparentColour ? ' ' : image.at(x, 1));
        return row;
    };
    // Two outlined glyphs of three columns share one, so "ii" takes 3 + 3 - 1 = 5 columns.
    EXPECT_EQ(inkRow({'?', '#', 'o'}, "ii<i"), "o#o#o        o#o");
    EXPECT_EQ(inkRow({'?', '#'}, "ii"), " # # ");
}

} // namespace
} // namespace corvath::test
