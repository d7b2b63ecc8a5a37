// A whole pose of a skeleton in floating point. Where a gear stands in for one of the game's sprites, poses are
// computed ahead, blended and written into the bones, and no channel runs.
#pragma once

#include "gears/pose/Quaternion.h"
#include "gears/runtime/ModelBone.h"

namespace corvath {

using Skeleton = std::span<const SkeletonEntry>;

/// Whether `bone` is `ancestor` or hangs from it.
bool isBoneUnder(Skeleton skeleton, s32 bone, s32 ancestor);

struct BonePose {
    /// Relative to the bone's parent.
    struct Entry {
        Quaternion rotation;
        FloatVector translation;
    };

    /// By bone. The root's stays the identity.
    std::vector<Entry> entries;

    static BonePose fromBoneAngles(std::span<const ModelBone> bones);

    /// Poses of different sizes give `to`. `out` may be either of them, and keeps its storage.
    static void blend(const BonePose& from, const BonePose& to, BonePose& out, float fraction);

    /// So that `computeBoneMatrices` keeps these rotations and composes them. The root is left alone.
    void writeToBones(std::span<ModelBone> bones) const;

    /// In the model's space.
    Quaternion worldRotation(Skeleton skeleton, s32 bone) const;
    FloatVector worldPosition(Skeleton skeleton, s32 bone) const;
    void rotateInWorld(Skeleton skeleton, s32 bone, const Quaternion& turn);

    /// Takes a bone and all under it from a pose of the same size.
    void copySubtree(const BonePose& from, Skeleton skeleton, s32 bone);

private:
    bool holds(Skeleton skeleton, s32 bone) const;
};

/// From the bones' world matrices, and not their angles.
BonePose buildBonePose(std::span<const ModelBone> bones);

} // namespace corvath
