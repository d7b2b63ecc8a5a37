/*
 * Empties an object slot for reuse and gives a freshly made model its starting sequence state. The
 * full reset moves five lists out, overwrites the slot with a new one and moves the lists back
 * empty, so their storage survives. The narrower reset leaves the bones, cloths, trails and model
 * alone, so it can run on a slot whose model is already filled in.
 */
#include "battleview/objects/ObjectSlot.h"

namespace corvath {

namespace {

template <typename List>
List emptied(List& list)
{
    // Moving takes the storage along and clearing keeps its capacity, so later fills need fewer
    // allocations.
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
    std::vector<TrailEmitter> keptTrails = emptied(trails);
    std::vector<ClutAnimation> keptCluts = emptied(clutAnimations);
    *this = ObjectSlot{};
    trails = std::move(keptTrails);
    clutAnimations = std::move(keptCluts);
    bones = std::move(keptBones);
    cloths = std::move(keptCloths);
    overlayBones = std::move(keptOverlayBones);
}

void ObjectSlot::resetForModel(SequencePack* pack)
{
    ownerTag = kNoOwnerTag;
    hostSlot = kNoHost;
    loudness = 107;
    ownPack = pack;
    extensionPack = nullptr;
    extensionReady = 0;
    pc = {};
    queueCount = 0;
    keyFrame = -1;
    followCode = 0;
    rememberedMarks = 0xFFFF;
    target = {};
    spin = {};
    spinChange = {};
    velocity = {};
    velocityChange = {};
    speed = 1;
    signalled = 0;
    keepsOwnHeight = 0;
    scaledBonesWithoutParentScale = 0;
    busy = 0;
    floorTriangle = -1;
}

} // namespace corvath
