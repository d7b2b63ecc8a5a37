// The gear models of the field and the world map, on the disc.
#pragma once

#include "gears/packs/GearModelPack.h"
#include "gears/packs/MotionPack.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;

constexpr u32 kFieldGearModelCount = 72;

/// The model pack is the file behind it.
constexpr s32 fieldGearMotionFile(u32 model)
{
    return static_cast<s32>(1722 + 2 * model);
}

struct LoadedGearModel {
    GearModelPack pack;
    MotionPack motionPack;
};

Result<LoadedGearModel> loadFieldGearModel(const DiscImage& disc, const DiscFileIndex& index, u32 model);

} // namespace corvath
