#include "Game/GearFrames.h"

#include "Formats/MeshBuilder.h"

namespace sample {

GearModelPack bareFrameModel(size_t bones)
{
    MeshBuilder speck;
    speck.box({-1, -1, -1}, {1, 1, 1}, Surface{.colour = {40, 40, 40}}, Surface{.colour = {40, 40, 40}});
    GearModelPack pack{.parts = {speck.part()}, .headerPair = {8, 8}, .flags = {GearPackFlag::NoShadow}};
    pack.skeleton.push_back({0});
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
    return {GearScript().add(GearOpcode::Halt)};
}

GearModelPack figureOnBones(std::vector<MdlPart> parts, std::span<const FigureBone> layout, size_t bones)
{
    GearModelPack pack{.parts = std::move(parts), .headerPair = {10, 10}};
    pack.skeleton.assign(bones, {SkeletonEntry::kNone, 0});
    pack.skeleton[0].parent = SkeletonEntry::kNone;
    for (const FigureBone& bone : layout) {
        SkeletonEntry& entry = pack.skeleton[bone.bone - 1u];
        entry.part = bone.part < 0 ? SkeletonEntry::kNone : static_cast<u16>(bone.part);
        entry.parent = bone.parent == 0 ? SkeletonEntry::kNone : static_cast<u16>(bone.parent - 1);
    }
    return pack;
}

GearAnimation figureAtRest(std::span<const FigureBone> layout, size_t bones)
{
    GearAnimation rest{.bones = std::vector<BoneMotion>(bones + 1)};
    for (const FigureBone& bone : layout)
        rest.bones[bone.bone].translation = bone.at;
    return rest;
}

} // namespace sample
