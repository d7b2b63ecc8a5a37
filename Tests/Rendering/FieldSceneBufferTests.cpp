/*
 * Checks on the CPU, with no picture drawn, how a field scene is fitted to a window wider than
 * 320:224. One factor comes from the window's shape; widening then applies it to rows of object
 * transforms and to corners, written to vectors beside the draw list. The last test covers the
 * rectangle that drawing is limited to. The widening tests share one small draw list, so a change
 * to it shifts their expected numbers.
 */
#include "Rendering/Field/FieldSceneBuffers.h"
#include "Rendering/Field/FieldScenePasses.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(FieldSceneBuffers, AWideWindowWidensTheSceneUpTo21By9)
{
    struct Case {
        platform::Size target;
        float factor;
    };
    // The factor is the window's aspect over the picture's: (1600 / 900) / (320 / 224) = 1.2444.
    // It stays within 1 and (21 / 9) / (320 / 224) = 1.6333, and a height of 0 gives 1.
    const Case cases[]{{{320, 224}, 1},           {{300, 224}, 1},           {{1600, 900}, 1.2444444f},
                       {{3200, 900}, 1.6333333f}, {{2100, 900}, 1.6333333f}, {{100, 0}, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(FieldSceneWidening(c.target), c.factor, 1e-5) << c.target.width << " x " << c.target.height;
}

/// Transform 0 is scenery that stretches; 1 follows the place of 0; 2 has a sprite corner standing at (10, 0, 0).
FScreenDrawListData wideScene()
{
    FScreenDrawListData data;
    data.WideScene = true;
    FloatTransform moved, followed, sprite;
    moved.rows[0][3] = 100;
    followed.rows[0][3] = 7;
    sprite.rows[0] = {2, 0, 0, 4};
    data.Objects = {moved, followed, sprite};
    data.MovingSceneryObjects = {0};
    data.TransformSlots = {FScreenDrawListData::kNone, 0, FScreenDrawListData::kNone};
    data.DynamicCorners = {{.Position = {1, 2, 3}, .Object = 2}, {.Position = {1, 2, 3}, .Object = 1}};
    // These two lists run parallel to the corners, not to the transforms.
    data.CornerPositions = {{10, 0, 0}, {}};
    data.CornerHasPosition = {1, 0};
    return data;
}

TEST(FieldSceneBuffers, WideningMovesStretchedSceneryAndWhatStandsOnItOutward)
{
    const FScreenDrawListData data = wideScene();
    std::vector<FObjectRow> objects;
    std::vector<FFieldCorner> corners;
    ASSERT_TRUE(WidenFieldScene(data, 1.5f, objects, corners));
    // Three rows for each of the three transforms, so transform 1 starts at row 3.
    ASSERT_EQ(objects.size(), 9u);
    EXPECT_EQ(objects[0], (FObjectRow{1.5f, 0, 0, 150}));
    EXPECT_EQ(objects[1], (FObjectRow{0, 1, 0, 0}));
    EXPECT_EQ(objects[3], (FObjectRow{1, 0, 0, 7 + 0.5f * 100}));
    // Its transform places it at x = 2 * 10 + 4 = 24, which must move out by half of that: 12 in the view, 6 here.
    EXPECT_EQ(corners[0].Position, (FloatVector{1 + 6, 2, 3}));
    // This corner has no position, so only its transform moves it.
    EXPECT_EQ(corners[1].Position, (FloatVector{1, 2, 3}));
    EXPECT_EQ(data.Objects[0].rows[0][3], 100);
}

TEST(FieldSceneBuffers, ASceneThatDoesNotStretchOrDoesNotAddUpIsUploadedAsItIs)
{
    std::vector<FObjectRow> objects;
    std::vector<FFieldCorner> corners;
    FScreenDrawListData narrow = wideScene();
    EXPECT_FALSE(WidenFieldScene(narrow, 1, objects, corners));
    narrow.WideScene = false;
    EXPECT_FALSE(WidenFieldScene(narrow, 1.5f, objects, corners));
    FScreenDrawListData shortList = wideScene();
    shortList.CornerHasPosition.pop_back();
    EXPECT_FALSE(WidenFieldScene(shortList, 1.5f, objects, corners));
    // The rows are filled, unwidened, even when the result is false.
    EXPECT_EQ(objects[0], (FObjectRow{1, 0, 0, 100}));
    // The draw list's own corners are uploaded.
    EXPECT_TRUE(corners.empty());
}

TEST(FieldScenePasses, TheDrawnAreaIsTheMappedPictureAreaWithinTheScene)
{
    FScreenDrawListData data;
    EXPECT_EQ(FieldSceneScissor(data, {448, 224}), std::nullopt);
    data.AreaIsPartial = true;
    data.Area = {0, 0, 320, 224};
    // At 2 pixels a unit the scene is 448 units wide, so the 320 of the picture start at (448 -
    // 320) / 2 = 64 units, or pixel 128.
    EXPECT_EQ(FieldSceneScissor(data, {896, 448}), (platform::Rect{128, 0, 640, 448}));
    data.Area = {-400, 16, 1000, 300};
    EXPECT_EQ(FieldSceneScissor(data, {896, 448}), (platform::Rect{0, 32, 896, 416}));
    data.AreaIsPartial = false;
    data.WideScene = true;
    // At 300 high, 21:9 allows 700 pixels, centred with 250 left on each side.
    EXPECT_EQ(FieldSceneScissor(data, {1200, 300}), (platform::Rect{250, 0, 700, 300}));
}

} // namespace
} // namespace corvath
