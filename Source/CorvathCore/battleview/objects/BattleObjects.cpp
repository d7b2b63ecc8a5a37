/*
 * Appends sequence packs to two owning lists and tests whether a motion pack is still held,
 * consulting the release queue as well because queuing leaves the pack in its list.
 */
#include "battleview/objects/BattleObjects.h"

#include <algorithm>

namespace corvath {

namespace {

using PackList = std::vector<std::unique_ptr<SequencePack>>;

bool holds(const PackList& list, const MotionPack& pack)
{
    return std::ranges::any_of(list, [&](const auto& entry) { return entry && entry->pack.get() == &pack; });
}

SequencePack& append(PackList& list, SequencePack pack, s32 index)
{
    pack.modelIndex = index;
    // The list holds pointers, so the returned reference survives later growth of the vector.
    return *list.emplace_back(std::make_unique<SequencePack>(std::move(pack)));
}

} // namespace

bool BattleObjects::isMotionPackLoaded(const MotionPack& pack) const
{
    if (holds(extensionPacks, pack))
        return true;
    // Extensions have already answered above, so a queued entry can only hide an own pack.
    if (std::ranges::any_of(releaseQueue, [&](const SequencePack* queued) { return queued->pack.get() == &pack; }))
        return false;
    return holds(ownPacks, pack);
}

bool BattleObjects::isPackLoaded(const SequencePack* pack) const
{
    return pack && pack->pack && isMotionPackLoaded(*pack->pack);
}

SequencePack& BattleObjects::addModel(SequencePack pack)
{
    // With three own and two extension packs the next index is 5, whichever list takes it.
    return append(ownPacks, std::move(pack), static_cast<s32>(ownPacks.size() + extensionPacks.size()));
}

SequencePack& BattleObjects::addExtensionModel(SequencePack pack)
{
    return append(extensionPacks, std::move(pack), static_cast<s32>(ownPacks.size() + extensionPacks.size()));
}

SequencePack* BattleObjects::queueModelRelease(SequencePack* pack)
{
    // Null is kept out because `isMotionPackLoaded` dereferences each queued entry.
    if (pack)
        releaseQueue.push_back(pack);
    return pack;
}

} // namespace corvath
