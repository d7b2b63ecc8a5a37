#include "battleview/drawing/BattleSpriteDrawer.h"

#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/GteContext.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

struct SpriteStripTest : ::testing::Test {
    SpriteStripTest()
    {
        gte.offsetX = 160 << 16;
        gte.offsetY = 112 << 16;
        gte.projection = 1000;
        gte.zScale4 = 1024;
        drawer.geometry = &gte;
        drawer.camera = &camera;
        drawer.quads = &quads;
        object.z = 1000 << 16;
        object.partLimit = 8;
    }

    SpritePartRecord& addPart(s16 x, s16 y, u8 width, u8 height)
    {
        SpritePartRecord& part = object.parts[object.partCount++];
        part = {.x = x, .y = y, .u = 16, .v = 32, .width = width, .height = height};
        return part;
    }

    GteContext gte;
    Matrix camera = kIdentityMatrix;
    std::vector<BattleDrawQuad> quads;
    BattleSpriteDrawer drawer;
    SpriteObject object;
    BattleSpriteDepth depth;
};

TEST_F(SpriteStripTest, WaveBandsRunUpFromTheBottomOfThePart)
{
    struct Case {
        u8 height;
        size_t bands;
    };
    for (const Case& c : {Case{4, 0}, Case{5, 1}, Case{8, 1}, Case{9, 2}}) {
        SCOPED_TRACE(c.height);
        quads.clear();
        object.partCount = 0;
        addPart(0, static_cast<s16>(-c.height), 32, c.height);
        EXPECT_TRUE(drawer.drawWaveStrips(object, depth, {.amplitude = 0, .phaseStep = 100, .phase = 300}));
        EXPECT_EQ(quads.size(), c.bands);
    }
    // A part of 9 rows standing on the anchor: band 0 covers rows -4 to 0 and texture rows v + 5 to v + 9, and
    // with no amplitude its edges stay straight.
    const BattleDrawQuad& band = quads[0];
    EXPECT_EQ(band.corners[0], (BattleDrawVertex{0, -4, 0}));
    EXPECT_EQ(band.corners[3], (BattleDrawVertex{32, 0, 0}));
    EXPECT_EQ(band.top, 32 + 5);
    EXPECT_EQ(band.bottom, 32 + 9);
    EXPECT_EQ(band.depth, depth.stored);
}

TEST_F(SpriteStripTest, TheWaveShiftsEachBandsTopByItsOwnValueAndItsBottomByThePrevious)
{
    addPart(0, -12, 32, 12);
    ASSERT_TRUE(drawer.drawWaveStrips(object, depth, {.amplitude = 8, .phaseStep = 1024, .phase = 0}));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].corners[0].x, 0); // sin 0
    EXPECT_EQ(quads[1].corners[0].x, 8); // sin of a quarter turn
    EXPECT_EQ(quads[1].corners[2].x, 0); // joins band 0's top
}

TEST_F(SpriteStripTest, HiddenObjectsAndObjectsWithoutPartsRefuse)
{
    addPart(0, -8, 32, 8);
    depth.hidden = true;
    EXPECT_FALSE(drawer.drawWaveStrips(object, depth, {}));
    EXPECT_FALSE(drawer.drawRepeatingStrip(object, depth, {.mode = RepeatingStripParams::kFillWidth}));
    depth.hidden = false;
    object.partLimit = 0;
    EXPECT_FALSE(drawer.drawWaveStrips(object, depth, {}));
    object.z = 0; // out of depth: nothing drawn, no refusal
    object.partLimit = 8;
    EXPECT_TRUE(drawer.drawWaveStrips(object, depth, {}));
    EXPECT_TRUE(quads.empty());
}

TEST_F(SpriteStripTest, PartsLeftOfTheOriginAreCutOnlyWhenDepthsAreWorkedOut)
{
    addPart(-40, 0, 20, 10); // wholly left of x = 0
    addPart(-10, 0, 20, 10); // straddles it
    drawer.drawParts(object, depth, kIdentityMatrix, 0, 0, 7);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].corners[0].x, -40);
    EXPECT_EQ(quads[1].depth, 7);

    quads.clear();
    gte.rotation = kIdentityMatrix;
    gte.rotation.t = {0, 0, 1000};
    drawer.drawParts(object, depth, kIdentityMatrix, 0, 0, -1);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].corners[0].x, 0);
    EXPECT_EQ(quads[0].left, 16); // the texture is not cut
    EXPECT_EQ(quads[0].right, 16 + 19);
    EXPECT_EQ(quads[0].depth, (1000 * 4 * 1024 >> 12) >> 2);
}

TEST_F(SpriteStripTest, ABandOfCopiesNeedsWidth)
{
    addPart(5, 0, 0, 10);
    EXPECT_FALSE(drawer.drawRepeatingStrip(object, depth, {.mode = 0, .z = 1000 << 16}));
    object.partCount = 0;
    EXPECT_TRUE(drawer.drawRepeatingStrip(object, depth, {.mode = 0, .z = 1000 << 16}));
    EXPECT_TRUE(quads.empty());
}

TEST_F(SpriteStripTest, ABandOfCopiesStartsOneSpanLeftOfTheScrollsRemainder)
{
    // A scroll of -1 over a span of 64 puts the 16 copies at -65, -1, 63, ...: the first ends left of x = 0 and
    // is left out, the second is cut at 0.
    addPart(0, -16, 64, 16);
    ASSERT_TRUE(drawer.drawRepeatingStrip(object, depth, {.mode = 0, .scroll = -1, .z = 1000 << 16}));
    ASSERT_EQ(quads.size(), 15u);
    EXPECT_EQ(quads[0].corners[0].x, 0);
    EXPECT_EQ(quads[0].corners[1].x, 63);
    EXPECT_EQ(quads[1].corners[0].x, 63);
    EXPECT_EQ(quads[14].corners[1].x, 14 * 64 + 63);
}

TEST_F(SpriteStripTest, FillingTheWidthCoversTheScreenAndDrawsTheScrolledTileTwice)
{
    addPart(0, -16, 64, 16);
    ASSERT_TRUE(drawer.drawRepeatingStrip(object, depth, {.mode = RepeatingStripParams::kFillWidth, .scroll = 0}));
    // Tiles of 64 from the centre of 160: three start at 320 or less, four end at 0 or more.
    EXPECT_EQ(quads.size(), 3u + 4u);
    EXPECT_EQ(quads[0].corners[0], quads[3].corners[0]);
}

} // namespace
} // namespace corvath
