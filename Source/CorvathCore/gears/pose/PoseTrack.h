// Poses taken from a motion pack's animations, by playing them in a runtime that lives for one computation.
#pragma once

#include "gears/pose/BonePose.h"

namespace corvath {

/// A cycle: a pose for each frame, with the root in place.
struct PoseTrack {
    std::vector<BonePose> poses;
    /// How far one cycle carries the model.
    u32 travel = 0;
};

/// The animation's base pose.
Result<BonePose> computeAnimationPose(Skeleton skeleton, const MotionPack& pack, s32 record);

/// Bones that the animation does not pose stand as in `startingRecord`, unless that is negative.
Result<PoseTrack> computeAnimationPoseTrack(Skeleton skeleton, const MotionPack& pack, s32 record, s32 startingRecord);

/// `time` counts 4096ths of a pose, and the last pose blends into the first.
void samplePoseTrack(std::span<const BonePose> poses, s32 time, BonePose& out);

} // namespace corvath
