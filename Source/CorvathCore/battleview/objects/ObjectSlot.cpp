#include "battleview/objects/ObjectSlot.h"

namespace corvath {

namespace {

template <typename List>
List emptied(List& list)
{
    List kept = std::move(list);
    kept.clear();
    return kept;
}

} // namespace

void ObjectSlot::reset()
{
    std::vector<ModelBone> keptBones = emptied(bones);
    std::vector<GearCloth> keptCloths = emptied(cloths);
    std::vector<ModelBone> keptOverlayBones = emptied(overlayBones);
    *this = ObjectSlot{};
    bones = std::move(keptBones);
    cloths = std::move(keptCloths);
    overlayBones = std::move(keptOverlayBones);
}

} // namespace corvath
