/*
 * Tests how a depth-ordered list fills a render frame, and how two frames in a row are blended
 * into the transforms shown between them. The interpolation fixture starts with two equal frames,
 * and each test changes one or both, matches the records and then interpolates a quarter of the
 * way. The orbit and view steps rework the transforms that interpolation has just written, so they
 * must come after it.
 */
#include "graphics/scene/DepthPrimList.h"
#include "graphics/scene/RenderFrame.h"

#include <gmock/gmock.h>

#include <cmath>

namespace corvath::test {
namespace {

using testing::ElementsAre;

MATCHER_P3(IsNear, x, y, z, "")
{
    *result_listener << "is " << arg.x << ", " << arg.y << ", " << arg.z;
    return length(arg - FloatVector{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}) < 0.01f;
}

// The list must have been reset onto this same frame, because emit writes its entries there.
std::vector<int> emittedKinds(DepthPrimList& list, const RenderFrame& frame)
{
    list.emit();
    std::vector<int> kinds;
    for (const DepthPrimEntry& entry : frame.entries)
        kinds.push_back(entry.kind);
    return kinds;
}

TEST(DepthPrimList, TheHighestSlotAndItsLastEntryComeFirst)
{
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    u8 added = 0;
    // The kinds number the entries in the order they were added. Slot 7 comes out first, then the
    // two of slot 5 with the later one leading, then slot 2.
    for (const u16 key : {5, 7, 5, 2})
        list.addPrimitive(key).kind = added++;
    list.sortFrom(10);
    EXPECT_THAT(emittedKinds(list, frame), ElementsAre(1, 2, 0, 3));
    EXPECT_EQ(frame.entries[0].transformIndex, 0xFFFF);

    list.reset(frame);
    list.addTransform(RecordKind{3}, 0xAA123456, {});
    EXPECT_THAT(emittedKinds(list, frame), ElementsAre());
    // The record's kind takes the place of the key's top byte, so 0xAA gives way to 0x03.
    EXPECT_EQ(frame.records.at(0).key, 0x03123456u);
}

TEST(DepthPrimList, ASortedGroupComesOutDeepestFirst)
{
    RenderFrame frame;
    DepthPrimList list;
    list.reset(frame);
    u8 added = 0;
    // NaN goes ahead of the numbers, and of the two equal depths the later entry leads. The entry
    // added first stays at the end, although its 99 is the greatest depth.
    for (const float depth : {99.f, 30.f, NAN, 10.f, 30.f}) {
        list.addTransform({}, 0, {});
        DepthPrimEntry& entry = list.addPrimitive(1);
        entry.kind = added++;
        entry.positions[0].z = depth;
    }
    list.sortFrom(1);
    EXPECT_THAT(emittedKinds(list, frame), ElementsAre(2, 4, 1, 3, 0));
}

/// Two frames in a row, each with a record of kind 0, 1 and 3 at the origin, shown a quarter of the way between.
class Interpolation : public testing::Test {
protected:
    Interpolation()
    {
        previous.camera = kIdentityMatrix;
        previous.records = {{0, kIdentityMatrix}, {1 << 24, kIdentityMatrix}, {3 << 24, kIdentityMatrix}};
        current = previous;
        // The frames must be numbered one after the other, since a gap of two already stops the
        // blend.
        current.frameNumber = 1;
    }

    // Matching has to come first, because interpolate takes each record's predecessor from its
    // result.
    bool blends()
    {
        std::vector<s32> matches;
        KeyIndex scratch;
        current.matchPrevious(previous, matches, scratch);
        current.interpolate(&previous, matches, out, 0.25f);
        return out.frameBlended;
    }

    FloatVector moved(size_t record, FloatVector point = {}) const { return out.transforms[record].apply(point); }

    RenderFrame previous;
    RenderFrame current;
    InterpolatedFrame out;
};

TEST_F(Interpolation, NothingBlendsAcrossACut)
{
    const RenderFrame steady = current;
    const auto blendsWith = [&](auto member, auto value) {
        // Undoes the change of the call before, so that one member at a time differs.
        current = steady;
        current.*member = value;
        return blends();
    };
    EXPECT_FALSE(blendsWith(&RenderFrame::frameNumber, 2));
    EXPECT_TRUE(blendsWith(&RenderFrame::scrollY, 1024));
    EXPECT_FALSE(blendsWith(&RenderFrame::scrollY, 1025));
    // At 4096 steps to a turn, 330 is about 29 degrees and still blends, while 350 is almost 31
    // and does not.
    EXPECT_TRUE(blendsWith(&RenderFrame::camera, makeRotationY(330)));
    EXPECT_FALSE(blendsWith(&RenderFrame::camera, makeRotationY(350)));
    EXPECT_FALSE(blendsWith(&RenderFrame::camera, Matrix{}));
    EXPECT_THAT(out.blended, ElementsAre(0, 0, 0));
}

TEST_F(Interpolation, TheMapScrollsTheShorterWayRound)
{
    previous.scrollX = 1000;
    previous.angle = 4090;
    current.scrollX = 24;
    current.scrollY = 8;
    current.wrapWidth = 1024;
    current.angle = 10;
    current.projection = 100;
    ASSERT_TRUE(blends());
    // From 1000 to 24 in a width of 1024 is 48 forward, so the blend stands at 1012, 36 short of
    // the end. Down the map a quarter of 8 is 2, which is 6 short.
    EXPECT_THAT(moved(0), IsNear(36, 0, -6));
    EXPECT_THAT(moved(1), IsNear(0, 0, 0));
    // From 4090 to 10 is 16 steps, of which 12 are still to come. The correction counts 1024 to a
    // turn instead of 4096, hence 3.
    EXPECT_EQ(out.angleCorrection, -3);
    EXPECT_EQ(out.projection, 25);
}

TEST_F(Interpolation, AnObjectThatTeleportsSnaps)
{
    current.records[1].offset.x = 600;
    current.records[2].matrix.t.x = 600;
    current.records.push_back({4 << 24, kIdentityMatrix});
    ASSERT_TRUE(blends());
    // The record of kind 1 still blends after an offset of 600, but the one of kind 3 snaps after
    // the same move of its matrix. The last record has no predecessor.
    EXPECT_THAT(out.blended, ElementsAre(1, 1, 0, 0));
    EXPECT_THAT(moved(1, {600, 0, 0}), IsNear(150, 0, 0));

    // It stood still, and the camera moved.
    current.camera.t.x = 600;
    ASSERT_TRUE(blends());
    EXPECT_TRUE(out.blended[2]);
}

TEST_F(Interpolation, TheOrbitViewReplacesTheCameraAndFollowsThePlayer)
{
    previous.hasOrbit = current.hasOrbit = true;
    previous.orbit.distance = 100 << 12;
    current.orbit.distance = 500 << 12;
    current.records.push_back({4 << 24, kIdentityMatrix});
    ASSERT_TRUE(blends());
    current.applyOrbitView(&previous, out, 0.25f);
    // Distances carry 12 fraction bits, and a quarter of the way from 100 to 500 is 200. A record
    // without a predecessor takes the current 500 instead.
    EXPECT_THAT(moved(0), IsNear(0, 0, 200));
    EXPECT_THAT(moved(1), IsNear(0, 0, 0));
    EXPECT_THAT(moved(3), IsNear(0, 0, 500));

    // From 350 to 30 degrees the blend passes 0; the player already looks along 90.
    previous.viewAngles.yawOffset = 350;
    current.viewAngles.yawOffset = 30;
    // Interpolates again, so that the orbit applied above is gone from the transforms.
    ASSERT_TRUE(blends());
    current.reorientToView(&previous, {1, 0, 90}, out, 0.25f);
    // The turn goes around (0, 0, 500). The first record turns by the full 90 degrees between the
    // blended 0 and the player. The last has no predecessor and starts from the current 30, so it
    // turns by 60, and its 10 becomes (5, 8.66).
    EXPECT_THAT(moved(0, {10, 0, 500}), IsNear(0, 0, 510));
    EXPECT_THAT(moved(1, {10, 0, 500}), IsNear(10, 0, 500));
    EXPECT_THAT(moved(3, {10, 0, 500}), IsNear(5, 0, 508.66));
    // 90 degrees in units of 1024 to a turn.
    EXPECT_FLOAT_EQ(out.angleCorrection, 256);
}

TEST(OrbitView, LooksAtItsPointAndStopsAt85Degrees)
{
    const FloatMatrix view = orbitView({-40, 300 << 12, -200, 700, 90}, {2, 5, 20});
    EXPECT_THAT(view.apply({0, -40, 0}), IsNear(0, 0, 600));
    // 0.996195 is the sine of 85 degrees.
    EXPECT_NEAR(orbitView({.pitch = -900}, {1, 10, 0}).m[2].y, 0.996195, 1e-6);
    EXPECT_EQ(orbitView({.pitch = -1000}, {1, 10, 0}), orbitView({.pitch = -1000}, {}));
}

} // namespace
} // namespace corvath::test
