// What the gear shop needs of the gears: the table of the gears it sells, read from its code on the disc, and a
// module that shows one of them at a time.
#pragma once

#include "gears/module/GearModule.h"

namespace corvath {

struct DiscFileIndex;
struct DiscImage;
struct LoadedGearModel;

struct GearShopGear {
    static constexpr s32 kNoModel = -1;

    /// A field gear model's number.
    s32 model = kNoModel;
    s16 floorHeight = 0;
    s16 scale = 0;
    /// The animation it plays.
    u8 script = 0;
};

constexpr size_t kGearShopGearCount = 17;
using GearShopTable = std::array<GearShopGear, kGearShopGearCount>;

Result<GearShopTable> readGearShopTable(const DiscImage& disc, const DiscFileIndex& index);

class GearShopModel {
public:
    GearShopModel() : module_(std::make_unique<GearModule>()) {}

    /// A new, empty module on the old one's arctangent table and random seed. Without `slowPace` the model moves three
    /// times as fast.
    Outcome reset(bool poolMayGrow, bool slowPace);
    Outcome advance();
    void releaseModels() { module_->releaseModels(); }

    GearModule& module() { return *module_; }
    const GearModule& module() const { return *module_; }

private:
    std::unique_ptr<GearModule> module_;
    bool poolMayGrow_ = false;
    bool slowPace_ = false;
};

/// In place of the one shown before, playing its script from the start.
Outcome showGearShopModel(GearShopModel& holder, const GearShopGear& gear, LoadedGearModel files);

} // namespace corvath
