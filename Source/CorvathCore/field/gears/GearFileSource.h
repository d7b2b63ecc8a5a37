// Where the field reads its gears' model files from: the disc, or whatever a test puts in its place.
#pragma once

#include "base/Result.h"
#include "gears/packs/GearModelPack.h"

#include <memory>

namespace corvath {

class PairedPilot;
struct LoadedGearModel;

class GearFileSource {
public:
    virtual ~GearFileSource() = default;

    /// Gear model `model`'s model and motion packs, parsed.
    virtual Result<LoadedGearModel> readGearModel(u32 model) = 0;
    /// The pilot that the pairing table of gear kind `kind` lays over that kind's battle model, with its textures
    /// at `place`.
    virtual Result<std::shared_ptr<PairedPilot>> readSkeletonPairedPilot(s32 kind, const ModelVramPlace& place) = 0;
    /// The pilot of kind `kind`'s variant `variant`: the variant's battle model over the kind's.
    virtual Result<std::shared_ptr<PairedPilot>> readVariantPairedPilot(s32 kind, s32 variant,
                                                                        const ModelVramPlace& place) = 0;
};

} // namespace corvath
