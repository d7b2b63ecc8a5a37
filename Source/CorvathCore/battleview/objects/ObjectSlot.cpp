#include "battleview/objects/ObjectSlot.h"

namespace corvath {

void ObjectSlot::reset()
{
    std::vector<ModelBone> keptBones = std::move(bones);
    keptBones.clear();
    *this = ObjectSlot{};
    bones = std::move(keptBones);
}

} // namespace corvath
