/*
 * Turns model bones into poses, each entry a rotation and translation relative to the bone's
 * parent, then blends, turns or copies poses and writes them back to bones. Entry 0 is the root,
 * which the builders and writeToBones skip. A Skeleton leaves the root out, so bone n is
 * skeleton[n - 1], and walks up the parents end at 0.
 */
#include "gears/pose/BonePose.h"

#include "gears/packs/GearModelPack.h"

#include <algorithm>
#include <cmath>

namespace corvath {

namespace {

bool hasBone(Skeleton skeleton, s32 bone)
{
    return bone > 0 && bone <= std::ssize(skeleton);
}

/// 0 for a bone without one.
s32 parentBone(Skeleton skeleton, s32 bone)
{
    // The cast wraps a parent of 0xFFFF to 0, while parent 4 becomes bone 5.
    return static_cast<u16>(skeleton[bone - 1].parent + 1);
}

} // namespace

bool isBoneUnder(Skeleton skeleton, s32 bone, s32 ancestor)
{
    // A bone counts as under itself; an ancestor of 0 always gives false.
    while (hasBone(skeleton, bone) && bone != ancestor)
        bone = parentBone(skeleton, bone);
    return hasBone(skeleton, bone);
}

BonePose BonePose::fromBoneAngles(std::span<const ModelBone> bones)
{
    BonePose pose{std::vector<Entry>(bones.size())};
    for (size_t i = 1; i < bones.size(); ++i) {
        pose.entries[i] = {matrixToQuaternion(rotationMatrixForOrder(bones[i].angles, bones[i].yxzOrder)),
                           toFloatVector(bones[i].translation)};
    }
    return pose;
}

BonePose buildBonePose(std::span<const ModelBone> bones)
{
    BonePose pose{std::vector<BonePose::Entry>(bones.size())};
    for (size_t i = 1; i < bones.size(); ++i) {
        BonePose::Entry& entry = pose.entries[i];
        entry = {matrixToQuaternion(bones[i].world), toFloatVector(bones[i].world.t)};
        if (bones[i].parent == kNoParent)
            continue;
        // Here parent indexes `bones` directly, without the skeleton's shift by one. The world
        // matrices must be current: with an unturned parent at x 100, a bone at 130 gets
        // translation 30.
        const Matrix& parent = bones[bones[i].parent].world;
        const Quaternion undo = matrixToQuaternion(parent).conjugate();
        entry = {(undo * entry.rotation).normalised(), undo.rotate(entry.translation - toFloatVector(parent.t))};
    }
    return pose;
}

void BonePose::blend(const BonePose& from, const BonePose& to, BonePose& out, float fraction)
{
    // Poses of different sizes cannot be paired entry by entry, so the target is taken whole.
    if (fraction >= 1 || from.entries.size() != to.entries.size()) {
        out = to;
        return;
    }
    fraction = std::max(fraction, 0.0f);
    out.entries.resize(to.entries.size());
    for (size_t i = 0; i < out.entries.size(); ++i) {
        out.entries[i] = {blendRotations(from.entries[i].rotation, to.entries[i].rotation, fraction),
                          lerp(from.entries[i].translation, to.entries[i].translation, fraction)};
    }
}

void BonePose::writeToBones(std::span<ModelBone> bones) const
{
    for (size_t i = 1; i < std::min(bones.size(), entries.size()); ++i) {
        // The bone's angles are not updated, so fromBoneAngles would not read this pose back.
        bones[i].local.m = quaternionToRows(entries[i].rotation);
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        for (size_t axis = 0; axis < 3; ++axis)
            bones[i].translation[axis] = wrap32(std::llround(entries[i].translation[axis]));
        bones[i].moved = true;
        bones[i].turned = false;
    }
}

bool BonePose::holds(Skeleton skeleton, s32 bone) const
{
    return hasBone(skeleton, bone) && bone < std::ssize(entries);
}

Quaternion BonePose::worldRotation(Skeleton skeleton, s32 bone) const
{
    Quaternion rotation;
    // Parents multiply on the left: a chain 1, 2, 3 gives r1 * r2 * r3. The root's entry is never
    // included.
    for (; holds(skeleton, bone); bone = parentBone(skeleton, bone))
        rotation = entries[bone].rotation * rotation;
    return rotation.normalised();
}

FloatVector BonePose::worldPosition(Skeleton skeleton, s32 bone) const
{
    if (!holds(skeleton, bone))
        return {};
    const s32 parent = parentBone(skeleton, bone);
    // The offset lies in the parent's axes, so the parent's rotation turns it, not the bone's own.
    return worldRotation(skeleton, parent).rotate(entries[bone].translation) + worldPosition(skeleton, parent);
}

void BonePose::rotateInWorld(Skeleton skeleton, s32 bone, const Quaternion& turn)
{
    if (!holds(skeleton, bone))
        return;
    const Quaternion above = worldRotation(skeleton, parentBone(skeleton, bone));
    // Multiplying by `above` again leaves turn times the old world rotation. Bones below follow,
    // since their entries are relative.
    entries[bone].rotation = (above.conjugate() * turn * above * entries[bone].rotation).normalised();
}

void BonePose::copySubtree(const BonePose& from, Skeleton skeleton, s32 bone)
{
    if (!holds(skeleton, bone) || from.entries.size() != entries.size())
        return;
    // Scanning upwards from the bone finds only descendants with higher numbers.
    for (s32 other = bone; holds(skeleton, other); ++other) {
        if (isBoneUnder(skeleton, other, bone))
            entries[other] = from.entries[other];
    }
}

} // namespace corvath
