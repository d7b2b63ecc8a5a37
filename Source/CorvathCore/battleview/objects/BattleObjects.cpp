#include "battleview/objects/BattleObjects.h"

#include <algorithm>

namespace corvath {

bool BattleObjects::isMotionPackLoaded(const MotionPack& pack) const
{
    const auto holds = [&](const std::unique_ptr<SequencePack>& entry) { return entry && entry->pack.get() == &pack; };
    return std::ranges::any_of(ownPacks, holds) || std::ranges::any_of(extensionPacks, holds);
}

} // namespace corvath
