/*
 * Builds each bone's local matrix from its angles and composes it with its parent's world matrix,
 * in one pass through the array. Parents must therefore come before their children, and the root
 * must exist. The turned flag asks for a new local rotation and the moved flag for a new world
 * matrix, which moves everything below as well.
 */
#include "gears/runtime/ModelBone.h"

#include "gears/packs/GearModelPack.h"

namespace corvath {

namespace {

Matrix timesDiagonal(const Matrix& matrix, const LongVector& factors)
{
    Matrix diagonal;
    for (size_t axis = 0; axis < 3; ++axis)
        diagonal.m[axis][axis] = wrap16(factors[axis]);
    return multiplyMatrix(matrix, diagonal);
}

void computeRoot(ModelBone& root, s16 scale)
{
    root.world = rotationMatrixForOrder(root.angles, root.yxzOrder);
    root.world.t = root.translation;
    // The scale goes into the local matrix and stays out of the world one. A root scale of 4096
    // with a model scale of 2048 gives 2048.
    root.local = timesDiagonal(
        root.world, LongVector{root.scale.x * scale, root.scale.y * scale, root.scale.z * scale} >> kFixedShift);
}

void composeWorld(ModelBone& bone, const ModelBone* parent)
{
    bone.moved = bone.moved || (parent && parent->moved);
    if (!bone.moved)
        return;
    bone.local.t = bone.translation;
    bone.world = parent ? composeMatrix(parent->world, bone.local) : bone.local;
}

const ModelBone* parentOf(const ModelBone& bone, std::span<const ModelBone> bones)
{
    return bone.parent == kNoParent ? nullptr : &bones[bone.parent];
}

bool computeScaledRotation(ModelBone& bone, const ModelBone* parent)
{
    bone.local.m = timesDiagonal(rotationMatrixForOrder(bone.angles, bone.yxzOrder), toLongVector(bone.scale)).m;
    if (!parent)
        return true;
    LongVector inverse;
    for (size_t axis = 0; axis < 3; ++axis) {
        // A zero scale has no inverse, so the whole computation is given up.
        if (parent->scale[axis] == 0)
            return false;
        // A parent at double size, 8192, gives 2048, or one half.
        inverse[axis] = kFixedOne * kFixedOne / parent->scale[axis];
    }
    bone.local = timesDiagonal(bone.local, inverse);
    return true;
}

} // namespace

LongVector ModelBone::value(BoneTrack track) const
{
    return track == kTranslationTrack ? translation : toLongVector(track == kRotationTrack ? angles : scale);
}

void ModelBone::setValue(BoneTrack track, const LongVector& value)
{
    if (track == kTranslationTrack)
        translation = value;
    else
        (track == kRotationTrack ? angles : scale) = toShortVector(value);
}

std::vector<ModelBone> makeBones(std::span<const SkeletonEntry> skeleton)
{
    std::vector<ModelBone> bones{{.yxzOrder = true, .visible = false}};
    for (const SkeletonEntry entry : skeleton) {
        // The root takes index 0, so entry 3 with parent 1 becomes bone 4 with parent 2.
        bones.push_back({.parent = entry.parent == SkeletonEntry::kNone ? kNoParent : entry.parent + 1,
                         .part = entry.part == SkeletonEntry::kNone ? kNoPart : entry.part});
    }
    return bones;
}

Matrix rotationMatrixForOrder(const ShortVector& angles, bool yxzOrder)
{
    return yxzOrder ? makeRotationMatrixYxz(angles) : makeRotationMatrix(angles);
}

LongVector movementAlongAxes(const ModelBone& bone, const LongVector& step, s16 modelScale)
{
    const LongVector scaled =
        LongVector{step.x * bone.scale.x, step.y * bone.scale.y, step.z * bone.scale.z} >> kFixedShift;
    // Uses the world matrix as last computed, so a turn made since then does not count yet.
    const LongVector turned = applyMatrix(bone.world, toShortVector(scaled));
    return LongVector{turned.x * modelScale, turned.y * modelScale, turned.z * modelScale} >> kFixedShift;
}

void computeBoneMatrices(std::span<ModelBone> bones, s16 scale)
{
    computeRoot(bones.front(), scale);
    for (ModelBone& bone : bones.subspan(1)) {
        // A bone not marked as turned keeps its local rotation, even one written there directly.
        if (bone.turned)
            bone.local.m = rotationMatrixForOrder(bone.angles, bone.yxzOrder).m;
        bone.turned = false;
        composeWorld(bone, parentOf(bone, bones));
    }
    // Cleared after the whole pass, because children read their parent's flag during it.
    for (ModelBone& bone : bones.subspan(1))
        bone.moved = false;
}

bool computeBoneMatricesWithoutParentScale(std::span<ModelBone> bones, s16 scale)
{
    computeRoot(bones.front(), scale);
    for (ModelBone& bone : bones.subspan(1)) {
        const ModelBone* const parent = parentOf(bone, bones);
        // A child's local matrix contains the inverse of its parent's scale, so it has to be
        // rebuilt when the parent is.
        bone.turned = bone.turned || (parent && parent->turned);
        // Stopping here leaves the flags set and the later bones as they were.
        if (bone.turned && !computeScaledRotation(bone, parent))
            return false;
        composeWorld(bone, parent);
    }
    for (ModelBone& bone : bones.subspan(1))
        bone.moved = bone.turned = false;
    return true;
}

} // namespace corvath
