/*
 * Checks how channels move the bones of a gear model and how bone poses agree with the matrices.
 * Most channel tests load a short script into a GearBench, step it frame by frame and compare a
 * bone's value after each step with a list worked out by hand. The skeleton and pose tests also
 * build bones directly and compute their matrices, in which 4096 stands for one. Angles count 4096
 * to a full turn.
 */
#include "GearBench.h"
#include "gears/pose/PoseTrack.h"

#include <gmock/gmock.h>

namespace corvath::test {

using testing::ElementsAre;

TEST(ChannelPool, HandsOutTheLowestFreeChannelAndGrowsOnlyWhenAllowed)
{
    ChannelPool pool;
    const auto take = [&] {
        const s32 channel = pool.take();
        // A refused take gives kNoChannel, which is -1 and must not be used as an index.
        if (channel != kNoChannel)
            pool[channel].inUse = true;
        return channel;
    };
    pool.reset(3, false);
    EXPECT_THAT((std::array{take(), take(), take(), take()}), ElementsAre(0, 1, 2, -1));
    // Neither -1 nor 3 is a channel of this pool, so releasing them has no effect and channel 1
    // alone becomes free again.
    for (const s32 channel : {-1, 3, 1})
        pool.release(channel);
    EXPECT_THAT((std::array{take(), take()}), ElementsAre(1, -1));
    pool.reset(1, true);
    EXPECT_THAT((std::array{take(), take(), take()}), ElementsAre(0, 1, 2));
    // A pool that starts with no channels hands out none, even when it is allowed to grow.
    pool.reset(0, true);
    EXPECT_EQ(take(), -1);
}

TEST(Channels, EachKindOfKeyStreamPlaysAndACycleStartsAgain)
{
    constexpr u8 kOnlyX = 0x60;
    // Kind 0 holds 16-bit values, low byte first: 0xFE, 0xFF is -2. Kind 1 holds signed byte
    // steps, with 0x80 announcing a full 16-bit value: 3, then 256, then 256 - 1 = 255. Kind 2
    // holds 16-bit steps: 2, 2 - 1 = 1, 1 + 256 = 257. When the cycle restarts, the step kinds go
    // on from the last value, so the fourth results are 255 + 3 and 257 + 2.
    const std::pair<sample::KeyTrack, std::vector<s32>> cases[] = {
        {{0 | kOnlyX, {5, 0, 0xFE, 0xFF, 9, 0}}, {5, -2, 9, 5}},
        {{1 | kOnlyX, {3, 0x80, 0x00, 0x01, 0xFF}}, {3, 256, 255, 258}},
        {{2 | kOnlyX, {2, 0, 0xFF, 0xFF, 0, 1}}, {2, 1, 257, 259}},
    };
    for (const auto& [track, values] : cases) {
        GearBench turning, moving;
        const GearScript play = GearScript().add(Op::Play, 0, {pair(0, 1)});
        ASSERT_OK(turning.load({play}, 0, {{.frames = 3, .bones = {{}, {.rotationKeys = track}}}}));
        ASSERT_OK(moving.load({play}, 0, {{.frames = 3, .bones = {{}, {.translationKeys = track}}}}));
        EXPECT_EQ(turning.watch(4, [&] { return turning.bone(1).angles.x; }), values);
        EXPECT_EQ(moving.watch(4, [&] { return moving.bone(1).translation.x; }), values);
    }
}

TEST(Channels, AOneShotLeavesOutItsLastFrameAndSaysWhenItEnds)
{
    GearBench bench;
    ASSERT_OK(bench.load({GearScript().add(Op::Play, 0, {pair(7, 0)}).add(Op::WaitForOwner, 7)}));
    EXPECT_EQ(bench.model().run.range, 70);
    const auto step = [&] { return bench.module.stepModelChannels(bench.model()).bits(); };
    // The braces make the three steps run in order. After the third the bone keeps its angle of
    // 20, though no channel drives it any more.
    EXPECT_THAT((std::array{step(), step(), step()}), ElementsAre(0x101, 0x202, 0));
    EXPECT_EQ(bench.bone(1).angles.x, 20);
    EXPECT_EQ(bench.bone(1).rotationChannel, kNoChannel);
}

TEST(Channels, InterpolationsRunAsTheGameRoundsThem)
{
    struct Case {
        BoneTrack track;
        u8 kind;
        s32 from, to;
        std::vector<s32> values;
    };
    // Kind 0 spreads the way over four frames, and 7.5 and 2.5 come out as 8 and 3. Kind 1 moves
    // by a quarter of what is left, rounded down: 2, 2, 1, 1, 1, and from 7 a quarter of 3 is 0,
    // so it jumps to the end. Kind 2 uses its two numbers as speed and gain: steps of 3, 5, 7 and
    // 9 add up to 24.
    const Case cases[] = {
        {kTranslationTrack, 0, 10, 0, {8, 5, 3, 0, 0}},
        {kTranslationTrack, 1, 0, 10, {2, 4, 5, 6, 7, 10, 10}},
        {kScaleTrack, 1, 100, 110, {102, 104, 105, 106, 107, 110}},
        {kRotationTrack, 2, 1, 2, {3, 8, 15, 24, 24}},
        // Kind 6, and those above 9, run their frames and change nothing.
        {kRotationTrack, 3, 5, 9, {0, 0, 0, 0, 0}},
        {kTranslationTrack, 10, 5, 9, {0, 0, 0, 0, 0}},
    };
    for (const auto& [track, kind, from, to, values] : cases) {
        GearBench bench;
        ASSERT_OK(bench.load({GearScript().add(Op::AnimateBone, 1, {pair(track, kind), 0, from, 0, 0, to, 0, 0, 4})}));
        EXPECT_EQ(bench.watch(values.size(), [&] { return bench.bone(1).value(track).x; }), values);
    }
}

TEST(Channels, ABlendTurnsTheShortWayAndLeavesAProtectedTrackAlone)
{
    GearBench bench;
    ASSERT_OK(bench.load({GearScript()
                              .add(Op::SetBone, 0, {1, 4000, 0, 0})
                              .add(Op::AnimateBone, 2, {0, pair(kProtectedOwner, 0), 0, 0, 0, 40, 0, 0, 4})
                              .add(Op::BlendInto, 0, {0, pair(0, 4)})
                              .add(Op::WaitForChannels)},
                         0, {{.bones = {{}, {.angles = {100}}, {.angles = {900}}}}}));
    // From 4000 to 100 the short way goes up through 4096 to 4196, which is 196 in four steps of
    // 49. Bone 2 ends at 40, the end of its own animation, and not at the blend's 900.
    EXPECT_THAT(bench.watch(4, [&] { return bench.bone(1).angles.x; }), ElementsAre(4049, 4098, 4147, 4196));
    EXPECT_EQ(bench.bone(2).angles.x, 40);
}

TEST(Channels, ATrackingTurnSpeedsUpUntilItFacesTheTarget)
{
    // The target lies along -x, a heading of 1024. The step is 100 + (frame + 257) * 10 / 257.
    GearBench bench;
    ASSERT_OK(
        bench.load({GearScript().add(Op::SetTarget, 0, {-256, 0, 0}).add(Op::TrackTargetLevel, 100, {pair(10, 255)})}));
    // The frame in that formula runs 0, 255, 510 and so on, so the second step is 100 + 512 * 10 /
    // 257 = 119. The eighth would be 179 and pass the target from 974, so it stops at 1024.
    EXPECT_THAT(bench.watch(9, [&] { return bench.bone(0).angles.y; }),
                ElementsAre(110, 229, 358, 497, 646, 805, 974, 1024, 1024));

    GearBench tilting;
    ASSERT_OK(tilting.load({GearScript().add(Op::SetTarget, 0, {0, 256, -256}).add(Op::TrackTarget, 255, {0})}));
    // The target is an eighth of a turn up, or 512. With no speed-up the steps are 255 and 255,
    // and the last is cut to 2.
    EXPECT_THAT(tilting.watch(3, [&] { return tilting.bone(0).angles.x; }), ElementsAre(255, 510, 512));
}

TEST(Skeleton, AChildIsPlacedByItsParentsAndScaledBonesUndoTheirParentsScale)
{
    GearBench bench;
    ASSERT_OK(bench.load({GearScript()
                              .add(Op::SetPosition, 0, {1000, 0, 0})
                              .add(Op::SetScale, 0, {2 * kFixedOne})
                              .add(Op::SetBone, 0, {1, 0, 0, kQuarterTurn})
                              .add(Op::SetBone, 0x81, {2, 50, 0, 0})}));
    ASSERT_OK(bench.step());
    // The quarter turn swings offsets along x onto y. The bone's transform includes the model's
    // position of 1000, which the attachment leaves out.
    EXPECT_EQ(bench.module.boneTransform(0, 4)->t, (LongVector{1000, 200, 0}));
    EXPECT_EQ(bench.module.drawings[0].attachments.at(2).world.t, (LongVector{0, 100, 0}));

    std::vector<ModelBone> bones = makeBones(jointedModel().skeleton);
    bones[1].scale.x = 2 * kFixedOne;
    ASSERT_TRUE(computeBoneMatricesWithoutParentScale(bones, kFixedOne));
    // Bone 1 shows its doubled scale, 8192, while its child is back at 4096.
    EXPECT_THAT((std::array{bones[1].world.m[0][0], bones[2].world.m[0][0]}), ElementsAre(8192, 4096));
    // A scale of 0 cannot be undone for the children, so the call has to report failure.
    bones[1].scale.y = 0;
    bones[1].turned = true;
    EXPECT_FALSE(computeBoneMatricesWithoutParentScale(bones, kFixedOne));
}

TEST(BonePose, PlacesBonesWhereTheirMatricesDo)
{
    const std::vector<SkeletonEntry> skeleton = jointedModel().skeleton;
    // The last three are half turns, one for each way of taking a quaternion from a matrix.
    for (const ShortVector angles : {ShortVector{300, 500, -200}, {2048, 0, 0}, {0, 2048, 0}, {100, 0, 2048}}) {
        std::vector<ModelBone> bones = makeBones(skeleton);
        bones[1].angles = angles;
        bones[2].angles = {700, 0, 90};
        bones[2].translation = bones[4].translation = {100, 200, 300};
        // These fixed-point matrices are the reference for both checks below, which allow a few
        // units for rounding.
        computeBoneMatrices(bones, kFixedOne);
        for (const BonePose& pose : {BonePose::fromBoneAngles(bones), buildBonePose(bones)}) {
            std::vector<ModelBone> posed = makeBones(skeleton);
            pose.writeToBones(posed);
            computeBoneMatrices(posed, kFixedOne);
            EXPECT_LT(length(pose.worldPosition(skeleton, 4) - toFloatVector(bones[4].world.t)), 3);
            EXPECT_LT(length(toFloatVector(posed[4].world.t - bones[4].world.t)), 4);
        }
    }
}

TEST(BonePose, ATrackHasAPoseForEachFrameAndLoops)
{
    const std::vector<SkeletonEntry> skeleton = jointedModel().skeleton;
    const GearAnimation slide{
        .frames = 2, .bones = {{}, {.translationKeys = sample::absoluteKeys({{8}, {16}})}}, .travel = -70};
    const MotionPack pack = parseMotionPack(sample::writeMotionPack({slide}, {})).value();
    const PoseTrack track = computeAnimationPoseTrack(skeleton, pack, 0, -1).value();
    // The animation's travel is -70, and the track stores its size without the sign.
    EXPECT_EQ(track.travel, 70U);
    BonePose pose;
    // One frame is 4096, so the two-frame track repeats every 8192. Time 2048 is halfway from 8 to
    // 16, giving 12. Time -1024 wraps to 7168, three quarters of the way from 16 back to 8, giving
    // 10.
    for (const auto& [time, x] : {std::pair{8192, 8}, {2048, 12}, {4096, 16}, {-1024, 10}}) {
        samplePoseTrack(track.poses, time, pose);
        EXPECT_EQ(pose.entries.at(1).translation.x, x) << time;
    }
    EXPECT_EQ(computeAnimationPose(skeleton, pack, 1).error(), "a gear's pose track: record 1 is past the pack's bank");
    // A quaternion and its negative are the same rotation. A plain average of the two would be
    // zero, so one sign must be flipped before blending.
    EXPECT_EQ(blendRotations({{}, 1}, {{}, -1}, 0.5f).w, 1);
}

} // namespace corvath::test
