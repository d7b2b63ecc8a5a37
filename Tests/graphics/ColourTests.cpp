/*
 * Checks 15-bit colour arithmetic bit for bit, then the change of orange to violet in single
 * colours, sprite files and indexed pixels. Colours are raw numbers with five bits each for red,
 * green and blue from the low end up, and a flag in bit 15. Blend weights run from 0 to 32, where
 * 32 takes the second colour in full.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "graphics/colour/AlternateColours.h"
#include "graphics/colour/ColourOperations.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

using testing::ElementsAre;
using Colours = std::vector<Colour15>;

// Red 31, green 15 and no blue, which becomes red 10, green 7 and blue 19.
constexpr Colour15 kOrange = 0x01FF;
constexpr Colour15 kViolet = 0x4CEA;

TEST(ColourOperations, ScalingKeepsTheFlagAndNeverMakesAColourTransparent)
{
    const auto scaled = [](int t) {
        Colours colours{0, 0x7FFF, 0x8000, 0x9234};
        // Source and destination are the same list, so scaling must work in place.
        scalePixelColors(colours, t, colours);
        return colours;
    };
    // Each channel is 31 * 16 / 32 = 15. At weight 0 a colour that would end as 0 gets 1 instead,
    // and 99 counts as 32.
    EXPECT_EQ(scaled(16)[1], 0x3DEF);
    EXPECT_THAT(scaled(0), ElementsAre(0, 1, 0x8001, 0x8001));
    EXPECT_THAT(scaled(99), ElementsAre(0, 0x7FFF, 0x8001, 0x9234));
}

TEST(ColourOperations, AFallingChannelCarriesIntoTheNext)
{
    Colours out(3);
    blendPixels(Colours{0x000A, 0x000A, 0x7C00}, Colours{0x0005, 0x0014, 0}, 32, out);
    // Red falls by 5, which is added as its low five bits: 10 + 27 = 37 = 0x25, or red 5 with 1
    // carried into green. Blue's carry lands in bit 15.
    EXPECT_THAT(out, ElementsAre(0x0025, 0x0014, 0x8000));
    blendPixels(Colours{0x9234}, Colours{0x7FFF}, 0, out);
    EXPECT_EQ(out[0], 0x1234);
}

TEST(ColourOperations, TintConvertsOffsetsAndBlends)
{
    const struct {
        Colour15 source;
        int red, blue;
        TintMode mode;
        int t;
        Colour15 expected;
    } cases[] = {
        {0, 5, 5, TintMode::Plain, 32, 0x1111},    {0x8000, 0, 0, TintMode::Plain, 0, 0x8000},
        {0x7FFF, 0, 0, TintMode::Grey, 0, 0xFFFF}, {0x0021, 0, 0, TintMode::Grey, 0, 0x8000},
        {0x7FFF, 0, 0, TintMode::Half, 0, 0xBDEF}, {0x7FFF, 0, 0, TintMode::Quarter, 0, 0x9CE7},
        {10, -40, 0, TintMode::Plain, 0, 0x8000},  {0x7C00, 0, 31, TintMode::Plain, 0, 0x8000}, // wraps in 16 bits
        {10, 40, 3, TintMode::Plain, 0, 0x8C1F},   {10, 0, 0, TintMode::Plain, 16, 0x800F},
    };
    for (const auto& c : cases) {
        // The output starts as 0x1111, so the first case shows that a source of 0 leaves it alone.
        // The last blends red 10 halfway to 20, giving 15 and the flag.
        Colours out{0x1111};
        tintPixels(Colours{c.source}, Colours{20}, c.red, 0, c.blue, c.mode, c.t, out);
        EXPECT_EQ(out[0], c.expected) << "case " << &c - cases;
    }
}

TEST(AlternateColours, OnlyOrangeAndDarkRedChange)
{
    const std::pair<Colour15, Colour15> changed[] = {
        {kOrange, kViolet}, {0x81FF, 0xCCEA}, {0x18CE, 0x24C6}, {0x00AF, 0x2485}};
    for (const auto& [from, to] : changed)
        EXPECT_EQ(recolorOrange(from), to);
    for (const Colour15 kept : {0x001F, 0x0010, 0x000F, 0x7FFF, 0x4210, 0x0000, 0x8000})
        EXPECT_EQ(recolorOrange(kept), kept);
}

TEST(AlternateColours, ASpriteFileIsRecolouredInItsPaletteSectionOnly)
{
    const auto recoloured = [](u32 start, u32 end, u16 paletteCount) {
        ByteWriter out;
        out.writeAt<u32>(12, start);
        out.write<u32>(end);
        out.array<u16>(Colours{paletteCount, kOrange, kOrange, kOrange});
        Bytes file = out.take();
        recolorPaletteOranges(file);
        return ByteReader(file, 22).array<u16>(3);
    };
    // The colours lie at bytes 22, 24 and 26, so an end of 27 cuts through the last one and it
    // stays orange.
    EXPECT_THAT(recoloured(20, 27, 1), ElementsAre(kOrange, kViolet, kOrange));
    EXPECT_THAT(recoloured(20, 9999, 1), ElementsAre(kOrange, kViolet, kViolet));
    EXPECT_THAT(recoloured(20, 28, 0), testing::Each(kOrange));
    EXPECT_THAT(recoloured(0xFFFFFFFE, 28, 1), testing::Each(kOrange));
}

TEST(AlternateColours, PortraitPixelsVoteOnTheirSharedEntry)
{
    // One column: orange hair on top, then a light pixel with two guarded orange ones under it.
    const Colours palette{0, kOrange, 0x7FFF, kOrange + 32, kViolet + 1};
    Bytes outvoted{1, 1, 1, 2, 1, 1};
    Colours changed = palette;
    filterIndexedColours(outvoted, 1, 6, 8, changed);
    EXPECT_THAT(changed, ElementsAre(0, kViolet, 0x7FFF, kOrange + 32, kViolet + 1));
    // Three pixels vote for violet against two, so entry 1 changes and the two move to the near
    // orange in entry 3.
    EXPECT_THAT(outvoted, ElementsAre(1, 1, 1, 2, 3, 3));

    Bytes tied{0, 1, 1, 2, 1, 1};
    Colours kept = palette;
    filterIndexedColours(tied, 1, 6, 8, kept);
    EXPECT_EQ(kept, palette);
    // Two against two leaves the entry orange, and the changing pixels move to entry 4.
    EXPECT_THAT(tied, ElementsAre(0, 4, 4, 2, 1, 1));
}

TEST(AlternateColours, APaleOrangeChangesOnlyBesideATarget)
{
    const Colour15 pale = makeColour15(16, 12, 9);
    // The low nibble comes first, so the pixels are 1, 2, 2, 2. Only the second touches the
    // orange; outvoted by the other two, it moves to entry 3.
    Bytes nibbles{0x21, 0x22};
    Colours palette{0, kOrange, pale, makeColour15(8, 7, 10)};
    filterIndexedColours(nibbles, 4, 1, 4, palette);
    EXPECT_THAT(nibbles, ElementsAre(0x31, 0x22));
    EXPECT_EQ(palette[2], pale);
}

} // namespace
} // namespace corvath::test
