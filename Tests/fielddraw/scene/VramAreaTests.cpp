/*
 * Checks the bookkeeping of rectangles in video memory that still show a known picture. A write
 * cuts its rectangle out of the listed areas, and a copy adds new areas at its destination. In
 * both, a piece must keep the source offset of the pixels it still shows, so the expected lists
 * give offsets as well as places.
 */
#include "field/state/FieldVramRequests.h"
#include "fielddraw/scene/VramAreas.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

VramArea area(s16 x, s16 y, s16 width, s16 height, u8 brightness = 128, u32 tag = 7)
{
    return {VramRect::of(x, y, width, height), 0, 0, brightness, tag};
}

// Takes the list by value, so that a test can cut the same areas again from their first state.
std::vector<VramArea> afterSubtracting(std::vector<VramArea> areas, VramRect written)
{
    subtractVramArea(areas, written);
    return areas;
}

TEST(VramAreas, AWrittenRectangleCutsItsHoleOutOfEveryArea)
{
    const std::vector<VramArea> whole{area(100, 100, 10, 10)};
    EXPECT_TRUE(afterSubtracting(whole, VramRect::of(90, 90, 30, 30)).empty());

    // Above and below at the full width, then left and right at the hole's height, each showing its own part.
    const std::vector<VramArea> ring{
        {VramRect::of(100, 100, 10, 3), 0, 0, 128, 7},
        {VramRect::of(100, 105, 10, 5), 0, 5, 128, 7},
        {VramRect::of(100, 103, 4, 2), 0, 3, 128, 7},
        {VramRect::of(106, 103, 4, 2), 6, 3, 128, 7},
    };
    // The four pieces hold 30 + 50 + 8 + 8 = 96 pixels, the area's 100 less the hole's 4. Their
    // order counts too, as whole lists are compared.
    EXPECT_EQ(afterSubtracting(whole, VramRect::of(104, 103, 2, 2)), ring);

    // A rectangle of no width or of negative height covers nothing, so it must not split an area.
    for (const VramRect nothing : {VramRect::of(100, 100, 0, 5), VramRect::of(100, 100, 5, -1)})
        EXPECT_EQ(afterSubtracting(whole, nothing), whole);
}

// From x 1000, 100 columns wide: columns 1000 to 1023 and then 0 to 75.
TEST(VramAreas, AWriteThatRunsOffTheRightEdgeGoesOnAtTheLeft)
{
    // The first area keeps its 10 columns before 1000. The second loses columns 0 to 75, so its
    // rest starts 76 columns into its source.
    const std::vector<VramArea> areas{area(990, 0, 34, 4), area(0, 0, 80, 4)};
    const std::vector<VramArea> left{
        {VramRect::of(990, 0, 10, 4), 0, 0, 128, 7},
        {VramRect::of(76, 0, 4, 4), 76, 0, 128, 7},
    };
    EXPECT_EQ(afterSubtracting(areas, VramRect::of(1000, 0, 100, 4)), left);
}

TEST(VramAreas, ACopyMovesWhatItTakesOfEachAreaAndOfTheHeldPicture)
{
    const VramRequest copy{.rect = VramRect::of(100, 100, 20, 20), .destinationX = 0, .destinationY = 300};
    PictureHold hold;
    // With no capture held, the copies can come from the listed areas alone.
    hold.capture = false;
    const auto copied = [&](u8 brightness, const std::vector<VramArea>& areas) {
        VramRequest request = copy;
        request.brightness = brightness;
        std::vector<VramArea> copies;
        copyVramAreas(areas, request, hold, copies);
        return copies;
    };
    // The overlap runs from 105 to 119, which is 15 pixels each way, and starts 5 past the copied
    // rectangle's corner: hence (5, 305).
    const std::vector<VramArea> half{{VramRect::of(5, 305, 15, 15), 0, 0, 64, 7}};
    EXPECT_EQ(copied(64, {area(105, 105, 40, 40, 128)}), half);
    VramArea shown = area(95, 95, 40, 40);
    shown.sourceX = 3;
    shown.sourceY = 4;
    // The area starts 5 pixels left of and above the copied rectangle, so its source moves on from
    // (3, 4) to (8, 9).
    const std::vector<VramArea> inside{{VramRect::of(0, 300, 20, 20), 8, 9, 128, 7}};
    EXPECT_EQ(copied(128, {shown}), inside);
    EXPECT_EQ(copied(255, {area(105, 105, 40, 40, 255)}).at(0).brightness, 255);
    EXPECT_TRUE(copied(128, {area(500, 0, 10, 10)}).empty());

    // The held picture fills x 704 to 1023 and rows 256 to 479, and its copy takes the request's brightness.
    hold.capture = true;
    hold.captureSerial = 3;
    VramRequest fromPicture = copy;
    fromPicture.rect = VramRect::of(1000, 470, 40, 40);
    fromPicture.brightness = 90;
    std::vector<VramArea> copies;
    copyVramAreas({}, fromPicture, hold, copies);
    // Cut at column 1023 and row 479, 40 by 40 leaves 24 by 10. The source is 1000 - 704 = 296 and
    // 470 - 256 = 214, and the capture's serial becomes the tag.
    const std::vector<VramArea> corner{{VramRect::of(0, 300, 24, 10), 296, 214, 90, 3}};
    EXPECT_EQ(copies, corner);
}

} // namespace
} // namespace corvath
