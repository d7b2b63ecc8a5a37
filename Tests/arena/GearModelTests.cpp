/*
 * Checks how a gear's model is built, posed and animated. A hand-made file of two joints goes
 * through buildSkirrowGearModel, which sets the joints to rest, and poseSkeleton, which turns them
 * into the transforms that modelPoint reads, so posing has to come before points are asked for.
 * The animation tests work on bare joints: startAnimation sets up a decoder state, and
 * advanceAnimation steps it and writes the channels' values into the joints, directly or blended.
 * The last test goes through SkirrowGear::reset.
 */
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowGearAnimation.h"
#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/state/SkirrowArena.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

// Writes the low byte first, whatever the host's byte order. The four bytes must already exist, as
// nothing here grows the buffer.
void putWord(Bytes& bytes, size_t at, u32 word)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<u8>(word >> (8 * i));
}

/// Two joints, the second below the first; an MDL part table of two parts at 64.
SkirrowGearFile twoJointFile()
{
    SkirrowGearFile file;
    file.bytes.assign(256, 0);
    file.modelOffset = 64;
    putWord(file.bytes, 64, 2);
    // The part entries start 24 bytes into the model and lie 56 apart. Their first word is an
    // offset from the model's start, so 0x90 means byte 64 + 0x90 of the file.
    putWord(file.bytes, 64 + 24, 0x90);
    putWord(file.bytes, 64 + 24 + 56, 0xA8);
    // A parent of -1 marks the root, and a part of -1 a joint that draws nothing.
    file.joints = {{.parent = -1, .part = -1, .restRotation = {1, 2, 3}, .restOffset = {100, 10, 0}},
                   {.parent = 0, .part = 0, .restRotation = {}, .restOffset = {50, 20, 30}}};
    return file;
}

MdlPart partWithVertex(ShortVector vertex)
{
    MdlPart part;
    part.vertices = {vertex};
    return part;
}

TEST(GearModel, BuildsAtRestFromTheFileAndAttachesAPartWithItsOwnTextures)
{
    const SkirrowGearFile file = twoJointFile();
    SkirrowGearModel model;
    // Stale values and five joints too many, so the checks below fail if building keeps what the
    // model held before.
    model.rotation = {5, 5, 5};
    model.scale = {1, 1, 1};
    model.joints.resize(7);
    buildSkirrowGearModel(model, file, {partWithVertex({1, 2, 3})});

    // The model keeps a pointer to the file and no copy, so the file has to outlive it.
    EXPECT_EQ(model.file, &file);
    // Two offsets although one part was passed: they come from the table in the file's bytes, not
    // from the list of parts.
    EXPECT_EQ(model.partVertexOffsets, (std::vector<u32>{64 + 0x90, 64 + 0xA8}));
    ASSERT_EQ(model.joints.size(), 2u);
    EXPECT_EQ(model.joints[0].rotation, (std::array<s16, 3>{1, 2, 3}));
    EXPECT_EQ(model.joints[1].offset, (std::array<s16, 3>{50, 20, 30}));
    EXPECT_EQ(model.joints[1].parent, 0);
    EXPECT_EQ(model.joints[1].hidden, 0);
    EXPECT_EQ(model.joints[1].ownTextures, 0);
    EXPECT_EQ(model.joints[1].transform, kIdentityMatrix);
    EXPECT_EQ(model.rotation, (std::array<s16, 3>{}));
    // 4096 stands for 1 in this fixed-point scale.
    EXPECT_EQ(model.scale, (std::array<s16, 3>{4096, 4096, 4096}));

    attachSkirrowGearPart(model, 1, partWithVertex({9, 9, 9}), {0, 3072, 1024});
    ASSERT_EQ(model.joints.size(), 3u);
    EXPECT_EQ(model.joints[2].parent, 1);
    // The new part goes to the end of the list, behind the single one built, hence index 1.
    EXPECT_EQ(model.joints[2].part, 1);
    EXPECT_EQ(model.joints[2].rotation, (std::array<s16, 3>{0, 3072, 1024}));
    EXPECT_EQ(model.joints[2].offset, (std::array<s16, 3>{}));
    EXPECT_EQ(model.joints[2].ownTextures, 1);
    EXPECT_EQ(model.parts.size(), 2u);
}

TEST(GearModel, PosesJointsBelowTheScaledRootAndPlacesPointsInTheArena)
{
    SkirrowGearFile file = twoJointFile();
    // Without a turn at the root the sums below stay exact.
    file.joints[0].restRotation = {};
    SkirrowGearModel model;
    buildSkirrowGearModel(model, file, {partWithVertex({1, 2, 3})});
    model.scale = {8192, 4096, 4096};
    poseSkeleton(model);

    EXPECT_EQ(model.root.m[0], (MatrixRow{8192, 0, 0}));
    EXPECT_EQ(model.joints[0].transform.t, (LongVector{200, 10, 0}));
    // The root's scale doubles x alone, and it reaches the child through its parent: 200 + 2 x 50
    // = 300, 10 + 20 = 30 and 0 + 30 = 30.
    EXPECT_EQ(model.joints[1].transform.t, (LongVector{300, 30, 30}));
    EXPECT_EQ(model.joints[1].transform.m[0], (MatrixRow{8192, 0, 0}));

    SkirrowGear gear;
    gear.position = {1000, -50, 2000};
    EXPECT_EQ(modelPoint(model, 1, 0, gear), (LongVector{1300, -20, 2030}));
    // Point 0 is the joint's origin and point n is vertex n - 1. Vertex {1, 2, 3} adds 2, 2 and 3
    // to it, x being doubled.
    EXPECT_EQ(modelPoint(model, 1, 1, gear), (LongVector{1302, -18, 2033}));
    // A joint without a part, a vertex past the part's and a joint past the model's.
    EXPECT_EQ(modelPoint(model, 0, 1, gear), (LongVector{1200, -40, 2000}));
    EXPECT_EQ(modelPoint(model, 1, 2, gear), (LongVector{1300, -20, 2030}));
    // The fallbacks go step by step: a missing vertex gives the joint's origin, a missing joint
    // the gear's own position.
    EXPECT_EQ(modelPoint(model, 2, 0, gear), gear.position);
}

TEST(GearModel, AQuarterTurnOfAParentCarriesItsChildRoundWithIt)
{
    SkirrowGearFile file = twoJointFile();
    // A full turn is 4096, so 1024 is a quarter and moves the child's 100 from x to y.
    file.joints[0].restRotation = {0, 0, 1024};
    file.joints[0].restOffset = {};
    file.joints[1].restOffset = {100, 0, 0};
    SkirrowGearModel model;
    buildSkirrowGearModel(model, file, {});
    poseSkeleton(model);
    const LongVector child = model.joints[1].transform.t;
    EXPECT_EQ(child.x, 0);
    EXPECT_EQ(std::abs(child.y), 100);
    EXPECT_EQ(child.z, 0);
}

/// One animation of `length` frames: joint 0's x rotation and y offset constant, its z offset keyed by `stream`.
SkirrowGearFile animatedFile(u16 length, const Bytes& stream)
{
    SkirrowGearFile file = twoJointFile();
    // Taken before the insert, while the size is still the place where the stream will begin.
    const u32 streamAt = static_cast<u32>(file.bytes.size());
    file.bytes.insert(file.bytes.end(), stream.begin(), stream.end());
    SkirrowGearAnimation animation{.length = length};
    animation.constantChannels = {{0, SkirrowChannelKind::RotationX, 100}, {0, SkirrowChannelKind::OffsetY, 100}};
    animation.keyedChannels = {{0, SkirrowChannelKind::OffsetZ, streamAt}};
    // Slot 0 is filled but absent, so the tests can ask for a number that exists and has no
    // animation.
    file.animations = {SkirrowGearAnimation{}, std::move(animation)};
    file.present = {false, true};
    return file;
}

TEST(GearAnimation, KeyStreamsDecodeDeltasWideDeltasAndRuns)
{
    struct Case {
        Bytes stream;
        s32 frames;
        s16 value;
    };
    // A byte below 0x80 is a signed 7-bit delta: 0x7F is -1 and 0x40 is -64. With top bits 10 it
    // repeats the last delta: 3, then 0x85 for six steps, gives 3 + 18 = 21. With top bits 11 its
    // low six bits join a signed second byte times 64: 0xC1, 0x02 is 2 x 64 + 1 = 129. Past the
    // end zeros are read, which add nothing.
    const Case cases[] = {
        {{3, 0x85}, 7, 21},    // the run adds 3 in its own step and five more
        {{3, 0x85}, 8, 21},    // then the stream is past its end
        {{0xFF, 0xFF}, 1, -1}, // 14 bits: -1 x 64 + 63
        {{0xC1, 0x02}, 1, 129}, {{0x7F, 0x40, 0x3F}, 3, -1 - 64 + 63}, {{}, 4, 0},
    };
    for (const Case& c : cases) {
        const SkirrowGearFile file = animatedFile(100, c.stream);
        std::vector<SkirrowGearJoint> joints(2);
        joints[0].offset[2] = 500; // a keyed value starts from 0, not from the joint
        SkirrowGearAnimState state;
        startAnimation(state, file, 1);
        const SkirrowAnimationStep step = advanceAnimation(state, file, joints, c.frames, 0);
        EXPECT_EQ(joints[0].offset[2], c.value) << c.frames;
        EXPECT_FALSE(step.finished);
        EXPECT_EQ(step.frame, c.frames);
        // No frames: not finished, and nothing moves.
        const SkirrowAnimationStep still = advanceAnimation(state, file, joints, 0, 0);
        EXPECT_FALSE(still.finished);
        EXPECT_EQ(still.frame, c.frames);
        EXPECT_EQ(joints[0].offset[2], c.value);
    }
}

TEST(GearAnimation, AMissingAnimationLeavesNoneAndFinishesAtOnce)
{
    const SkirrowGearFile file = animatedFile(10, {1});
    std::vector<SkirrowGearJoint> joints(2);
    // A negative number, an absent slot and one past the table of two.
    for (const s32 number : {-1, 0, 2}) {
        SkirrowGearAnimState state;
        // Starts a real animation first, so that there are decoders and a frame for the failed
        // start to clear.
        startAnimation(state, file, 1);
        advanceAnimation(state, file, joints, 3, 0);
        startAnimation(state, file, number);
        EXPECT_EQ(state.animation, kSkirrowNoAnimation);
        EXPECT_EQ(state.frame, 0);
        EXPECT_TRUE(state.decoders.empty());
        EXPECT_TRUE(advanceAnimation(state, file, joints, 1, 0).finished);
    }
    // Nor does a state started on a file with more animations read past this one's, or one holding another negative.
    for (const s16 number : {s16{2}, s16{5}, s16{-2}}) {
        SkirrowGearAnimState state;
        // Set by hand, past startAnimation's own check, so advanceAnimation has to test the number
        // itself.
        state.animation = number;
        EXPECT_TRUE(advanceAnimation(state, file, joints, 1, 0).finished) << number;
        EXPECT_EQ(state.frame, 0);
    }
}

TEST(GearAnimation, BlendsTheShortWayRoundOrSetsWhenTooFewFramesRemain)
{
    const SkirrowGearFile file = animatedFile(10, {40});
    struct Case {
        s32 blend;
        s16 rotation, offsetY, offsetZ;
    };
    // 4000 to 100 is 196 forward round the circle, past 4095 to 2; b - n of 1 sets directly.
    const Case cases[] = {{5, 4049, 25, 10}, {3, 2, 50, 20}, {2, 100, 100, 40}, {0, 100, 100, 40}};
    // One step covers 1 / (b - n) of the way left. With b = 5 and n = 1 that is a quarter: 4000 +
    // 196 / 4 = 4049, 100 / 4 = 25 and 40 / 4 = 10. With b = 3 it is half, and 4098 wraps to 2.
    for (const Case& c : cases) {
        std::vector<SkirrowGearJoint> joints(2);
        joints[0].rotation[0] = 4000;
        SkirrowGearAnimState state;
        startAnimation(state, file, 1);
        advanceAnimation(state, file, joints, 1, c.blend);
        EXPECT_EQ(joints[0].rotation[0], c.rotation) << c.blend;
        EXPECT_EQ(joints[0].offset[1], c.offsetY) << c.blend;
        EXPECT_EQ(joints[0].offset[2], c.offsetZ) << c.blend;
    }
}

TEST(GearAnimation, StopsAtTheLastFrameAndFinishesOnlyUnblended)
{
    const SkirrowGearFile file = animatedFile(5, {1, 1, 1, 1, 1, 1, 1, 1});
    std::vector<SkirrowGearJoint> joints(2);
    SkirrowGearAnimState state;
    startAnimation(state, file, 1);
    EXPECT_FALSE(advanceAnimation(state, file, joints, 0, 0).finished);
    EXPECT_FALSE(advanceAnimation(state, file, joints, 3, 0).finished);
    // Ten frames are asked for but two remain, so decoding stops at frame 5 and the value at 5,
    // although the stream holds eight deltas. A blended step does not report the end even there.
    const SkirrowAnimationStep blended = advanceAnimation(state, file, joints, 10, 20);
    EXPECT_FALSE(blended.finished);
    EXPECT_EQ(blended.frame, 5);
    EXPECT_EQ(state.decoders[0].value, 5);
    // Already on the last frame: an unblended step reports the end and decodes nothing more.
    const SkirrowAnimationStep last = advanceAnimation(state, file, joints, 1, 0);
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(state.decoders[0].value, 5);
}

TEST(GearModel, AResetTakesTheModelScaleFromTheBodyRecord)
{
    SkirrowData data;
    data.heightfield.cells.assign(kSkirrowCells, 0);
    u32 seed = 1;
    auto arena = std::make_unique<SkirrowArena>(data, seed);
    SkirrowGearFile file = twoJointFile();
    file.body.kept32 = 3000;
    SkirrowGear& gear = arena->gears[0];
    // Has to be set before reset, which takes the scale from this file's body record for all three
    // axes, in place of the 4096 that building leaves.
    gear.file = &file;
    gear.reset(*arena);
    EXPECT_EQ(gear.model.scale, (std::array<s16, 3>{3000, 3000, 3000}));
}

} // namespace
} // namespace corvath
