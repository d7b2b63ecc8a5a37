/*
 * Builds models and their matching one-pose animations, tied by bone numbering: bone 0 is the
 * root, which has a motion but no skeleton entry, so bone n is skeleton entry n - 1 and motion n.
 * A model and its pose therefore need the same bone count, at least 1.
 */
#include "Game/GearFrames.h"

#include "Formats/MeshBuilder.h"

namespace sample {

GearModelPack bareFrameModel(size_t bones)
{
    MeshBuilder speck;
    speck.box({-1, -1, -1}, {1, 1, 1}, Surface{.colour = {40, 40, 40}}, Surface{.colour = {40, 40, 40}});
    GearModelPack pack{.parts = {speck.part()}, .headerPair = {8, 8}, .flags = {GearPackFlag::NoShadow}};
    pack.skeleton.push_back({0});
    // The count includes the entry just pushed.
    pack.skeleton.resize(bones, {0, 0});
    return pack;
}

GearAnimation bareFrameAtRest(size_t bones, s16 hipHeight)
{
    GearAnimation rest{.bones = std::vector<BoneMotion>(bones + 1)};
    rest.bones[1].translation = {0, hipHeight, 0};
    return rest;
}

std::vector<GearScript> standingStill()
{
    constexpr u8 kRestPose = 0, kOwner = 0, kOnce = 0;
    return {GearScript().add(GearOpcode::Play, kRestPose, {GearScript::pair(kOwner, kOnce)}).add(GearOpcode::Halt)};
}

namespace {

ShortVector scaledPoint(const ShortVector& point, s32 percent)
{
    // Division drops the fraction toward zero: -15 at 50 percent gives -7.
    return {scaledLength(point.x, percent), scaledLength(point.y, percent), scaledLength(point.z, percent)};
}

} // namespace

GearModelPack figureOnBones(std::vector<MdlPart> parts, std::span<const FigureBone> layout, size_t bones, s32 percent)
{
    for (MdlPart& part : parts)
        for (ShortVector& vertex : part.vertices)
            vertex = scaledPoint(vertex, percent);
    GearModelPack pack{.parts = std::move(parts), .headerPair = {10, 10}};
    pack.skeleton.assign(bones, {SkeletonEntry::kNone, 0});
    // The fill made entry 0 its own parent.
    pack.skeleton[0].parent = SkeletonEntry::kNone;
    for (const FigureBone& bone : layout) {
        SkeletonEntry& entry = pack.skeleton[bone.bone - 1u];
        entry.part = bone.part < 0 ? SkeletonEntry::kNone : static_cast<u16>(bone.part);
        // Parent 3 becomes entry 2; 0, the root, has no entry to point at.
        entry.parent = bone.parent == 0 ? SkeletonEntry::kNone : static_cast<u16>(bone.parent - 1);
    }
    return pack;
}

// Needs the percent given to `figureOnBones`, or joints and pieces no longer fit together.
GearAnimation figureAtRest(std::span<const FigureBone> layout, size_t bones, s32 percent)
{
    GearAnimation rest{.bones = std::vector<BoneMotion>(bones + 1)};
    for (const FigureBone& bone : layout)
        rest.bones[bone.bone].translation = scaledPoint(bone.at, percent);
    return rest;
}

} // namespace sample
