// Where the field reads its gears' model files from: the disc, or whatever a test puts in its place.
#pragma once

#include "base/Result.h"

namespace corvath {

struct LoadedGearModel;

class GearFileSource {
public:
    virtual ~GearFileSource() = default;

    /// Gear model `model`'s model and motion packs, parsed.
    virtual Result<LoadedGearModel> readGearModel(u32 model) = 0;
};

} // namespace corvath
