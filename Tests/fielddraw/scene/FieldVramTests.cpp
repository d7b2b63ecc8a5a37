#include "Formats/DiscBuilder.h"
#include "Formats/TimWriter.h"
#include "field/state/FieldVramRequests.h"
#include "fielddraw/scene/FieldVram.h"
#include "graphics/colour/Colour15.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct VramStage {
    VramStage() : disc(sample::DiscBuilder().open()), field(FieldDrawingTables{}, disc.image, disc.index) {}

    void fill(VramRect rect, u16 pixel) { field.vram.writeImage({rect, std::vector<u16>(rect.area(), pixel)}); }
    void apply(const VramRequest& request) { field.applyVramRequest(requests, request); }
    u16 at(int x, int y) const { return field.vram.pixel(x, y); }

    sample::OpenedDisc disc;
    FieldVram field;
    FieldVramRequests requests;
};

TEST(FieldVramRequests, ACopyScalesEachChannelByItsBrightnessAndKeepsTheSemiTransparentBit)
{
    struct Case {
        u8 brightness;
        Colour15 source, copied;
    };
    const Case cases[]{
        {128, makeColour15(16, 31, 3) | kSemiTransparentBit, makeColour15(16, 31, 3) | kSemiTransparentBit},
        {255, makeColour15(16, 31, 1), makeColour15(31, 31, 1)},
        {0, makeColour15(31, 16, 9) | kSemiTransparentBit, kSemiTransparentBit},
        {64, makeColour15(31, 16, 1), makeColour15(15, 8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.brightness});
        VramStage stage;
        stage.fill(VramRect::of(10, 20, 4, 2), c.source);
        stage.apply({.kind = VramRequestKind::Copy,
                     .rect = VramRect::of(10, 20, 4, 2),
                     .destinationX = 600,
                     .destinationY = 300,
                     .brightness = c.brightness});
        EXPECT_EQ(stage.at(603, 301), c.copied);
        EXPECT_EQ(stage.at(604, 301), 0);
        EXPECT_EQ(stage.at(603, 302), 0);
        EXPECT_EQ(stage.at(13, 21), c.source);
    }
}

// The console's VRAM is 1024 x 512: a copy past its corner reads from its other edges, never from the rows that the
// system keeps below it.
TEST(FieldVramRequests, ACopyWrapsAtTheConsolesVramAndNotAtTheSystemsRows)
{
    VramStage stage;
    stage.fill(VramRect::of(1022, 510, 2, 2), 0x1111);
    stage.fill(VramRect::of(0, 0, 2, 2), 0x2222);
    const VramRect systemRows = VramRect::of(0, 512, 1024, 2);
    stage.field.vram.writeExtraRows({systemRows, std::vector<u16>(systemRows.area(), 0x3333)});
    stage.apply({.kind = VramRequestKind::Copy,
                 .rect = VramRect::of(1022, 510, 4, 4),
                 .destinationX = 100,
                 .destinationY = 100,
                 .brightness = 128});
    EXPECT_EQ(stage.at(101, 101), 0x1111);
    EXPECT_EQ(stage.at(102, 102), 0x2222);
    EXPECT_EQ(stage.at(103, 103), 0x2222);
    EXPECT_EQ(stage.at(100, 102), 0);
    EXPECT_EQ(stage.at(102, 100), 0);

    VramImage image{VramRect::of(0, 0, 1, 1), {7}};
    stage.field.readVramRect(VramRect::of(5, 5, -3, 2), image);
    EXPECT_TRUE(image.pixels.empty());
}

TEST(FieldVramRequests, AClearCoversAtMost1023ColumnsAnd511Rows)
{
    VramStage stage;
    stage.fill(VramRect::of(0, 0, 1024, 512), 0x1234);
    stage.apply({.kind = VramRequestKind::Clear, .rect = VramRect::of(0, 0, 1024, 512)});
    EXPECT_EQ(stage.at(1022, 510), 0);
    EXPECT_EQ(stage.at(1023, 0), 0x1234);
    EXPECT_EQ(stage.at(0, 511), 0x1234);
}

// A script gives the sizes, and may ask for far more than VRAM holds.
TEST(FieldVramRequests, SizesFromScriptsAreLimitedToVram)
{
    VramStage stage;
    stage.fill(VramRect::of(0, 0, 1024, 512), 0x0421);
    const VramRect huge = VramRect::of(0, 0, 32767, 32767);
    for (const VramRequestKind kind :
         {VramRequestKind::Copy, VramRequestKind::KeepArea, VramRequestKind::KeepForRowFade, VramRequestKind::Upload}) {
        SCOPED_TRACE(static_cast<int>(kind));
        stage.apply({.kind = kind, .rect = huge});
    }
    stage.apply({.kind = VramRequestKind::RestoreArea});
    EXPECT_EQ(stage.at(5, 5), 0x0421);
    EXPECT_EQ(stage.at(1023, 511), 0x0421);
}

TEST(FieldVramRequests, AnUploadTakesWhatThePixelsHoldAndZerosForTheRest)
{
    VramStage stage;
    stage.fill(VramRect::of(100, 100, 4, 1), 0x7FFF);
    stage.requests.pixels = {1, 2, 3, 4, 5};
    stage.apply({.kind = VramRequestKind::Upload, .rect = VramRect::of(100, 100, 4, 1), .firstPixel = 3});
    EXPECT_EQ(stage.at(100, 100), 4);
    EXPECT_EQ(stage.at(101, 100), 5);
    EXPECT_EQ(stage.at(102, 100), 0);
    EXPECT_EQ(stage.at(103, 100), 0);
}

TEST(FieldVramRequests, AKeptAreaComesBackWhereItWas)
{
    VramStage stage;
    stage.fill(VramRect::of(50, 60, 8, 8), 0x2222);
    stage.apply({.kind = VramRequestKind::KeepArea, .rect = VramRect::of(50, 60, 8, 8)});
    stage.fill(VramRect::of(48, 58, 16, 16), 0x3333);
    stage.apply({.kind = VramRequestKind::RestoreArea});
    EXPECT_EQ(stage.at(50, 60), 0x2222);
    EXPECT_EQ(stage.at(57, 67), 0x2222);
    EXPECT_EQ(stage.at(49, 60), 0x3333);
}

TEST(FieldVramRequests, ARowFadeScalesOneRowOfTheKeptAreaAndNothingOutsideIt)
{
    VramStage stage;
    stage.fill(VramRect::of(0, 0, 4, 2), makeColour15(20, 20, 20));
    stage.apply({.kind = VramRequestKind::KeepForRowFade, .rect = VramRect::of(0, 0, 4, 2)});
    stage.apply({.kind = VramRequestKind::FadeRow, .row = 2, .factor = 0});
    stage.apply({.kind = VramRequestKind::FadeRow, .row = 1, .factor = 16});
    stage.field.uploadFadedRows(VramRect::of(200, 0, 4, 2));
    EXPECT_EQ(stage.at(200, 0), makeColour15(20, 20, 20));
    EXPECT_EQ(stage.at(203, 1), makeColour15(10, 10, 10));
}

TEST(FieldImages, GlyphsAreOredIntoTheirStripAndKeptToItsRow)
{
    // A box with ink in its last column, and an empty one two words on, which overlaps it; then one in the last word
    // of the row, of which only its first four pixels fit.
    GlyphRaster inked{};
    inked[0][8] = kGlyphInk;
    inked[1][0] = kGlyphOutline;
    const GlyphRaster empty{};
    VramImage strip{VramRect::of(0, 0, 5, kGlyphBoxRows)};
    strip.pixels.assign(strip.rect.area(), 0);
    orGlyphIntoStrip(inked, 0, 0, strip);
    orGlyphIntoStrip(empty, 2, 0, strip);
    EXPECT_EQ(strip.pixels[2], 0x0001) << "the later box clears what the earlier left";
    orGlyphIntoStrip(inked, 4, 1, strip);
    EXPECT_EQ(strip.pixels[5 + 4], 0x0008);
    EXPECT_EQ(strip.pixels[5 + 1], 0x0000) << "the box at the row's end runs on into the next row";
}

TEST(FieldImages, AMovieFrameIsCutToItsHeightLimit)
{
    VramStage stage;
    const VramRect frame = VramRect::of(0, 0, 16, 320);
    const VramRect written = stage.field.uploadMovieFrame({frame, std::vector<u16>(frame.area(), 0x1111)}, 224);
    EXPECT_EQ(written, VramRect::of(0, 0, 16, 224));
    EXPECT_EQ(stage.at(15, 223), 0x1111);
    EXPECT_EQ(stage.at(15, 224), 0);
    EXPECT_EQ(stage.field.uploadMovieFrame({frame, std::vector<u16>(frame.area(), 1)}, -5).height, 0);
}

// The compass's palette is the 16 colours that the system images leave at (0, 251), the first of them too. Each frame
// the field writes it eight times from there, once for each eighth of the dial, and 16 zeros in place of an eighth
// that the camera may not turn to.
TEST(FieldImages, TheCompassPaletteRowRepeatsTheSixteenColoursTheSystemImagesLeft)
{
    // The first system image's own 17 colours go to (0, 251); the others are one pixel each, with no palette.
    std::vector<u16> colours(17);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<u16>(0x8000 | 0x421 * i);
    std::vector<Bytes> images{
        sample::writeTim(4, VramImage{VramRect::of(0, 0, 17, 1), colours}, {VramRect::of(0, 0, 1, 1), {0x1111}})};
    for (int i = 1; i < 8; ++i)
        images.push_back(sample::writeTim(16, std::nullopt, {VramRect::of(0, 0, 1, 1), {0x2222}}));
    sample::DiscBuilder builder;
    builder.addFile(4, kSystemImagesFile, sample::writeTimArchive(images));
    const sample::OpenedDisc disc = builder.open();
    FieldDrawingTables tables;
    tables.systemImagePlaces[0] = {.x = 600, .y = 0, .clutX = 0, .clutY = 251};
    tables.compass.sectorMasks[2] = 0x10;
    FieldVram field(tables, disc.image, disc.index);
    ASSERT_TRUE(field.uploadSystemImages().ok());
    ASSERT_EQ(field.vram.pixel(0, 251), colours[0]);

    field.vram.writeImage({VramRect::of(0, 251, 128, 1), std::vector<u16>(128, 0x7FFF)});
    field.uploadCompassPalette(0x10);
    for (int x = 0; x < 128; ++x)
        EXPECT_EQ(field.vram.pixel(x, 251), x / 16 == 2 ? 0 : colours[static_cast<size_t>(x % 16)]) << x;
    EXPECT_EQ(field.vram.pixel(128, 251), 0) << "past the eight eighths";
}

// A disc with a floor plan of `rows` rows as field image 2050, each word holding its own place (row in the high
// byte, word column in the low one), and a blank scene picture as 2051.
sample::OpenedDisc floorPlanDisc(int rows)
{
    VramImage plan{VramRect::of(0, 0, 128, rows)};
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 128; ++x)
            plan.pixels.push_back(static_cast<u16>(y << 8 | x));
    const VramImage clut{VramRect::of(0, 0, 256, 1), std::vector<u16>(256, 0)};
    sample::DiscBuilder builder;
    builder.addFile(4, 2050, sample::writeTim(8, clut, plan));
    builder.addFile(4, 2051, sample::writeTim(8, clut, {VramRect::of(0, 0, 2, 2), std::vector<u16>(4, 0)}));
    return builder.open();
}

// The floor plan's regions are cut from field image 2050 in eight-bit texels, two to a word, and drawn over the
// scene picture at (768, 256) at their own places in the plan.
TEST(FieldImages, TheFloorPlansRegionsAreDrawnInWhereTheyLieInThePlan)
{
    const sample::OpenedDisc disc = floorPlanDisc(160);
    FieldVram field(FieldDrawingTables{}, disc.image, disc.index);
    ASSERT_TRUE(field.showScenePicture({.shown = true, .file = 2051, .floor = 0b10001}).ok());

    // Row 0: texels (152, 70), 32 x 32; row 4: (188, 50), 44 x 44.
    EXPECT_EQ(field.vram.pixel(768 + 76, 256 + 70), 70 << 8 | 76);
    EXPECT_EQ(field.vram.pixel(768 + 91, 256 + 101), 101 << 8 | 91);
    EXPECT_EQ(field.vram.pixel(768 + 94, 256 + 50), 50 << 8 | 94);
    EXPECT_EQ(field.vram.pixel(768 + 115, 256 + 93), 93 << 8 | 115);
    EXPECT_EQ(field.vram.pixel(768 + 92, 256 + 70), 0) << "between the two regions";
    EXPECT_EQ(field.vram.pixel(768 + 84, 256 + 140), 0) << "row 1 is not asked for";
}

TEST(FieldImages, EachRowOfTheFloorPlansRegionsCoversItsOwnWords)
{
    // The regions' table in eight-bit texels (x, y, width, height): each covers words x / 2 to (x + width) / 2 - 1
    // and rows y to y + height - 1 of the plan, and nothing beside them.
    const std::array<std::array<int, 4>, 5> rows{
        {{152, 70, 32, 32}, {168, 140, 44, 44}, {120, 72, 24, 28}, {112, 92, 36, 32}, {188, 50, 44, 44}}};
    const sample::OpenedDisc disc = floorPlanDisc(256);
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        FieldVram field(FieldDrawingTables{}, disc.image, disc.index);
        ASSERT_TRUE(field.showScenePicture({.shown = true, .file = 2051, .floor = static_cast<u8>(1 << row)}).ok());
        const auto [x, y, width, height] = rows[row];
        const int left = x / 2, right = (x + width) / 2 - 1, bottom = y + height - 1;
        const auto at = [&](int wx, int wy) { return field.vram.pixel(768 + wx, 256 + wy); };
        for (const auto& [wx, wy] : {std::pair{left, y}, {right, y}, {left, bottom}, {right, bottom}})
            EXPECT_EQ(at(wx, wy), wy << 8 | wx) << wx << ", " << wy;
        EXPECT_EQ(at(left - 1, y), 0);
        EXPECT_EQ(at(right + 1, bottom), 0);
        EXPECT_EQ(at(left, y - 1), 0);
        EXPECT_EQ(at(right, bottom + 1), 0);
    }
}

} // namespace
} // namespace corvath
