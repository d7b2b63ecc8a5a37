#include "field/gears/PairedPilot.h"

#include "gears/runtime/ModelBone.h"

#include <algorithm>

namespace corvath {

PairedPilot::PairedPilot(PairedPerformer performer, const GearModelPack& performerPack)
    : performer_(std::move(performer)), pack_(*performer_.overlayPack()), parts_(performer_.overlayParts()),
      overlayBones_(pack_.skeleton.size() + 1)
{
    // A kept piece hangs on a performer bone and names a performer part: both are counted on past the overlay's.
    for (const BuiltModelPart& kept : performer_.keptParts) {
        if (kept.part >= performerPack.parts.size())
            continue;
        BuiltModelPart part = kept;
        part.bone = static_cast<u16>(overlayBones_ + kept.bone);
        part.part = static_cast<u16>(pack_.parts.size());
        pack_.parts.push_back(performerPack.parts[kept.part]);
        keptBonesEnd_ = std::max<size_t>(keptBonesEnd_, part.bone + 1u);
        parts_.push_back(std::move(part));
    }
}

const GearModelPack& PairedPilot::pack(u32) const
{
    return pack_;
}

void PairedPilot::poseBones(std::span<const ModelBone> bones, std::vector<ModelBone>& out,
                            const std::optional<FloatTransform>&) const
{
    // The performer's bones that the last frame put after the overlay's are not the overlay's to pose.
    if (out.size() > overlayBones_)
        out.resize(overlayBones_);
    performer_.poseOverlay(bones, out);
    // A gear whose skeleton is not the one the table was drawn up for leaves the overlay at rest.
    if (out.size() != overlayBones_)
        out = makeBones(pack_.skeleton);
    if (performer_.keptParts.empty())
        return;
    out.insert(out.end(), bones.begin(), bones.end());
    // A kept piece on a bone that the gear lacks is not shown.
    if (out.size() < keptBonesEnd_)
        out.resize(keptBonesEnd_, ModelBone{.visible = false});
}

std::vector<VramImage> PairedPilot::keptTextureImages() const
{
    std::vector<VramImage> images;
    if (performer_.keptParts.empty())
        return images;
    for (const ModelTexture& texture : performer_.keptTextures)
        images.push_back(texture.imageAt(performer_.keptPlace));
    return images;
}

} // namespace corvath
