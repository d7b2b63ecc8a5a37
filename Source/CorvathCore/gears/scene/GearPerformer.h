// A gear scene's model made ready to animate: optionally laid over another gear's skeleton, with the poses it is
// shown in computed once (a base pose, a walk cycle, a crouch, a stance, an idle and a second motion) and the
// heights that place it where its sprite stood.
#pragma once

#include "gears/performers/PairedPerformer.h"
#include "gears/pose/PoseTrack.h"
#include "gears/scene/GearModelEntries.h"

namespace corvath {

struct GearSlotModel;

struct GearPerformer {
    static constexpr s16 kNoBone = -1;

    const GearModelEntry* model = nullptr;
    /// Whose skeleton and motions drive the model's parts; none for a model shown on its own.
    const GearModelEntry* paired = nullptr;
    std::optional<PairedPerformer> pairedModel;

    // With the two entries, the key.
    u8 idleMotion = 0;
    float blendWeight = 0;
    std::array<s16, 2> bendBones{kNoBone, kNoBone};
    /// Degrees.
    s16 bendAngle = 0;
    u8 secondMotion = 0;

    /// 0 has no run; 2 walks and runs on one cycle.
    u8 gait = 0;
    std::array<s16, 2> keepBones{kNoBone, kNoBone};

    bool ready = false;
    bool broken = false;

    BonePose basePose;
    PoseTrack walkPoses;
    BonePose pose25;
    BonePose pose3;
    PoseTrack idlePoses;
    PoseTrack secondPoses;

    s32 heightSpan = 0;
    s32 keptHeightSpan = 0;
    /// How far below the root the model reaches, standing, walking and running; y grows downwards.
    s32 top = 0;
    s32 walkTop = 0;
    s32 runTop = 0;
    s32 bendDepth = 0;
    float walkLength = 0;
    /// By bone of the paired skeleton: 1 where its parts are kept.
    std::vector<u8> boneKeep;
};

/// How far down the model reaches (the largest y) and how far up (the largest -y), over the parts of the shown
/// bones, and with `under` only those of the listed bones and below.
struct PoseHeight {
    s32 top = 0;
    s32 depth = 0;
};

PoseHeight measurePoseHeight(const GearSlotModel& model, std::span<const s16> under = {});

/// Turns `bone` in the pose about the world's z by `angle` radians, the way that bends its farthest descendant
/// toward the model's middle.
void bendBoneChain(double angle, BonePose& pose, Skeleton skeleton, s32 bone);

} // namespace corvath
