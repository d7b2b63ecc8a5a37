// A pilot shown in a field gear's place: another model laid over the gear's skeleton by a pairing table, posed from the
// gear's bones every frame. The performer's own pieces that the table keeps on show stay on its bones, after the
// overlay's.
#pragma once

#include "gears/module/GearSlotModel.h"
#include "gears/performers/PairedPerformer.h"

namespace corvath {

class PairedPilot final : public GearModelOverride {
public:
    /// `performerPack` is the one the performer was built from; its kept pieces' parts are copied from it.
    PairedPilot(PairedPerformer performer, const GearModelPack& performerPack);

    const GearModelPack& pack(u32 slot) const override;
    const std::vector<BuiltModelPart>& builtParts() const override { return parts_; }
    std::shared_ptr<const ModelTextureImages> textureImages() const override { return performer_.textureImages(); }
    void poseBones(std::span<const ModelBone> bones, std::vector<ModelBone>& out,
                   const std::optional<FloatTransform>& placement) const override;

    /// The kept pieces' textures, in the extra rows where the performer placed them; the overlay's are the pack's.
    std::vector<VramImage> keptTextureImages() const;

private:
    PairedPerformer performer_;
    /// The overlay's, with the kept pieces' parts after its own.
    GearModelPack pack_;
    std::vector<BuiltModelPart> parts_;
    size_t overlayBones_ = 0;
    /// One past the last bone that a kept piece hangs on.
    size_t keptBonesEnd_ = 0;
};

} // namespace corvath
