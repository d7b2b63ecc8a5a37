/*
 * Captures pairs of made-up battle frames and blends them halfway to see what moves and what stays
 * as captured. A capture turns objects, parts and shadows into records with keys, and the blend
 * pairs the records of two frames by those keys and writes one correction for each current record.
 * Cloth, quads, colours, screen offsets and backdrops are blended beside the records. The blend
 * needs both captures first, and a null previous frame means that the current one is shown
 * unchanged.
 */
#include "battleview/frame/BattleFrameCapture.h"

#include <cmath>

#include <gtest/gtest.h>

namespace corvath {
namespace {

// At one half each expected value is the plain mean of the two frames, and the factor is exact in
// binary.
constexpr float kHalf = 0.5f;

BattleFrameData frameWith(s32 number, std::vector<BattleDrawObject> objects)
{
    BattleFrameData frame;
    frame.frameNumber = number;
    // With an identity view an object's camera-space translation equals its position, which keeps
    // the expected numbers simple.
    frame.view = kIdentityMatrix;
    frame.objects = std::move(objects);
    return frame;
}

/// The camera turned about its vertical axis by `degrees`.
Matrix turnedCamera(double degrees)
{
    // Matrix elements count 4096 as one. Rounding instead of cutting keeps the cosine closest to
    // its true value: at 31 degrees 3510.96 becomes 3511. The middle row stays that of the
    // identity because the turn is about the vertical axis.
    const double radians = degrees * 3.14159265358979 / 180;
    Matrix camera = kIdentityMatrix;
    camera.m[0] = {static_cast<s16>(std::lround(4096 * std::cos(radians))), 0,
                   static_cast<s16>(std::lround(-4096 * std::sin(radians)))};
    camera.m[2] = {static_cast<s16>(std::lround(4096 * std::sin(radians))), 0,
                   static_cast<s16>(std::lround(4096 * std::cos(radians)))};
    return camera;
}

struct Captures {
    BattleFrameCapture previous, current;
    BattleFrameBlend blend;
    BattleBlendScratch scratch;

    void take(const BattleFrameData& before, const BattleFrameData& after)
    {
        captureBattleFrame(before, previous);
        captureBattleFrame(after, current);
        interpolateBattleFrame(current, &previous, blend, scratch, kHalf);
    }
    // A default transform means no correction. That is the answer for a record that was refused a
    // blend, but also for one that did not move, so a test that expects a blend must move its
    // object.
    bool blended(size_t record) const { return !(blend.corrections[record] == FloatTransform{}); }
};

TEST(BattleFrameCapture, EqualObjectsCountTheirKeysUpInRecordOrder)
{
    const BattleDrawObject object{.id = 7, .kind = BattleObjectKind::Model, .x = 10};
    BattleFrameCapture capture;
    captureBattleFrame(frameWith(1, {object, object, {.id = 8}}), capture);
    ASSERT_EQ(capture.records.size(), 3u);
    EXPECT_EQ(capture.records[0].key, u64{9} << 56 | u64{7} << 16);
    // The low bits count equal objects: the second object of id 7 gets the same key plus 1.
    // Objects that look alike are therefore paired by their order in the frame.
    EXPECT_EQ(capture.records[1].key, (u64{9} << 56 | u64{7} << 16) + 1);
    EXPECT_EQ(capture.objectCount, 3);
    // The camera places the object: its translation is where the object stands.
    EXPECT_EQ(capture.records[0].transform.t, (FloatVector{10, 0, 0}));
}

TEST(BattleFrameCapture, TheFirstBlendAndABrokenSequenceShowTheCurrentFrame)
{
    BattleDrawObject object{.id = 1, .x = 0};
    BattleFrameData first = frameWith(1, {object});
    object.x = 100;
    BattleFrameData skipped = frameWith(3, {object});

    Captures captures;
    captureBattleFrame(first, captures.current);
    interpolateBattleFrame(captures.current, nullptr, captures.blend, captures.scratch, kHalf);
    EXPECT_FALSE(captures.blended(0));

    // The frame number goes from 1 to 3. The move of 100 is small enough to blend, so the gap
    // alone prevents it, as the same pair numbered 1 and 2 shows.
    captures.take(first, skipped);
    EXPECT_FALSE(captures.blended(0));
    BattleFrameData next = skipped;
    next.frameNumber = 2;
    captures.take(first, next);
    EXPECT_TRUE(captures.blended(0));
}

TEST(BattleFrameCapture, TheCameraMustStayCloseForABlend)
{
    struct Case {
        double turn;
        s16 eyeMove;
        bool blends;
    };
    // Cosines 0.857 and 0.875 about the 0.866 limit; a camera value may move by 1,024 and no more.
    for (const Case& c : {Case{31, 0, false}, Case{29, 0, true}, Case{0, 1024, true}, Case{0, 1025, false}}) {
        // The sum names the failing case, since 31, 29, 1024 and 1025 all differ.
        SCOPED_TRACE(c.turn + c.eyeMove);
        BattleFrameData before = frameWith(1, {{.id = 1}});
        // The object has to move: where the views are equal, an unmoved object would need no
        // correction and would look like a refused blend.
        BattleFrameData after = frameWith(2, {{.id = 1, .x = 50}});
        after.view = turnedCamera(c.turn);
        after.eye.x = c.eyeMove;
        Captures captures;
        captures.take(before, after);
        EXPECT_EQ(captures.blended(0), c.blends);
    }
}

TEST(BattleFrameCapture, AnObjectThatJumpedIsDrawnAsCapturedWhileItsNeighboursBlend)
{
    BattleFrameData before = frameWith(4, {{.id = 1}, {.id = 2}});
    // The limit is 512 units on an axis: 513 counts as a jump and 512 still blends. Each object is
    // judged by itself.
    BattleFrameData after = frameWith(5, {{.id = 1, .x = 513}, {.id = 2, .z = 512}});
    Captures captures;
    captures.take(before, after);
    EXPECT_FALSE(captures.blended(0));
    EXPECT_TRUE(captures.blended(1));
    // A correction is applied to the current frame, so it points backwards: halfway from 0 to 512
    // is 256, which is 512 - 256. Column 3 of row 2 is the z translation.
    EXPECT_FLOAT_EQ(captures.blend.corrections[1].rows[2][3], -256);
}

TEST(BattleFrameCapture, PartsShadowsAndClothMatchByTheirKeys)
{
    BattleFrameData before = frameWith(1, {});
    before.objectPackets.parts.push_back({.modelView = kIdentityMatrix, .slot = 3, .bone = 2});
    before.objectPackets.shadows.push_back({.transform = kIdentityMatrix, .slot = 3});
    before.objectPackets.clothPolygons.push_back({.positions = {ShortVector{0, 0, 0}}, .keys = {5, 6, 7}});
    BattleFrameData after = before;
    after.frameNumber = 2;
    after.objectPackets.parts[0].modelView.t = {100, 0, 0};
    after.objectPackets.clothPolygons[0].positions[0] = {40, 0, 0};
    Captures captures;
    captures.take(before, after);
    ASSERT_EQ(captures.current.records.size(), 2u);
    // A part's key is 0xFE in the top byte, the slot from bit 32 and the bone from bit 16. A
    // shadow's is 0xFF with the slot from bit 16, so the two kinds never collide.
    EXPECT_EQ(captures.current.records[0].key, u64{0xFE} << 56 | u64{3} << 32 | u64{2} << 16);
    EXPECT_EQ(captures.current.records[1].key, u64{0xFF} << 56 | u64{3} << 16);
    // The part is counted here and the shadow, which comes after it, is not.
    EXPECT_EQ(captures.current.objectAndGroupACount, 1);
    EXPECT_EQ(captures.current.records[0].position, (FloatVector{100, 0, 0}));
    EXPECT_TRUE(captures.blended(0));
    EXPECT_FALSE(captures.blended(1)); // it did not move
    // The polygon has no record of its own. Its keys 5, 6 and 7 are equal in both frames, so its
    // vertex blends from 0 and 40 to 20.
    EXPECT_EQ(captures.blend.polygonVertices[0][0], (FloatVector{20, 0, 0}));
}

TEST(BattleFrameCapture, ColoursOffsetsAndQuadsBlend)
{
    BattleFrameData before = frameWith(1, {});
    before.backgroundMode = 1;
    before.backgroundColour = {0, 0, 255};
    before.screenOffset = {100, 0};
    // A sprite's quads move with their object; the quads that blend by place are the stage's screen items.
    before.quads.push_back({});
    before.stageDraw.items = {{.setsTextureWindow = 1}, {.quadKind = 2}, {.quadKind = 1}};
    BattleFrameData after = before;
    after.frameNumber = 2;
    after.backgroundColour = {64, 0, 255};
    after.screenOffset = {200, 0};
    // This sprite quad moves too, yet only the three stage items appear in the blended corners
    // below.
    after.quads[0].corners[0] = {10, 20, 0};
    for (StageDrawItem& item : after.stageDraw.items)
        item.corners[0] = {10, 20};
    // The last item changes its kind between the frames, which rules out a blend although its
    // place in the list is the same.
    after.stageDraw.items[2].quadKind = 0;
    Captures captures;
    captures.take(before, after);
    // 64 expands to 66 and 255 to 255: the 5-bit colour's top bits fill its low ones.
    EXPECT_FLOAT_EQ(captures.blend.firstColour[0], 33);
    EXPECT_FLOAT_EQ(captures.blend.firstColour[2], 255);
    EXPECT_FLOAT_EQ(captures.blend.offsets[0], 150);
    ASSERT_EQ(captures.blend.quadCorners.size(), 3u);
    // Only the middle item keeps a blending kind in both frames, so its corner goes halfway from
    // (0, 0) to (10, 20).
    EXPECT_FLOAT_EQ(captures.blend.quadCorners[1][0][0], 5);
    EXPECT_FLOAT_EQ(captures.blend.quadCorners[1][0][1], 10);
    EXPECT_FLOAT_EQ(captures.blend.quadCorners[0][0][0], 10); // a texture-window state
    EXPECT_FLOAT_EQ(captures.blend.quadCorners[2][0][0], 10); // a band that became a flat rectangle

    // Items are paired by their place in the list, and with four against three a place no longer
    // names the same item.
    after.stageDraw.items.push_back({});
    captures.take(before, after);
    EXPECT_FLOAT_EQ(captures.blend.quadCorners[1][0][0], 10); // an item came: none blend
}

TEST(BattleFrameCapture, TheStagesBackdropPlacementsBlend)
{
    BattleFrameData before = frameWith(1, {});
    Backdrop& first = before.stageDraw.placements[0];
    first = {.valid = true, .scroll = 0, .nearHorizon = 100, .farHorizon = 60};
    first.description.width = 320;
    BattleFrameData after = before;
    after.frameNumber = 2;
    after.stageDraw.placements[0].scroll = 40;
    after.stageDraw.placements[0].nearHorizon = 120;
    Captures captures;
    captures.take(before, after);
    // The means are (0 + 40) / 2 = 20 for the scroll and (100 + 120) / 2 = 110 for the near
    // horizon. The far horizon is 60 in both frames and stays there.
    EXPECT_EQ(captures.blend.backdrops[0].scroll, 20);
    EXPECT_EQ(captures.blend.backdrops[0].nearHorizon, 110);
    EXPECT_EQ(captures.blend.backdrops[0].farHorizon, 60);
    EXPECT_FALSE(captures.blend.backdrops[1].valid);

    // Without a previous frame the current placement stands.
    interpolateBattleFrame(captures.current, nullptr, captures.blend, captures.scratch, kHalf);
    EXPECT_EQ(captures.blend.backdrops[0].scroll, 40);
}

} // namespace
} // namespace corvath
