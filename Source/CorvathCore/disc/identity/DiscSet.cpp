/*
 * Looks discs up in a map ordered by release, giving null or an empty path for one that is not
 * there.
 */
#include "disc/identity/DiscSet.h"

namespace corvath {

const DiscSetEntry* DiscSet::entry(DiscRelease release) const
{
    const auto found = entries_.find(release);
    return found == entries_.end() ? nullptr : &found->second;
}

const DiscImage* DiscSet::find(DiscRelease release) const
{
    const DiscSetEntry* found = entry(release);
    return found ? &found->disc : nullptr;
}

DiscImage* DiscSet::find(DiscRelease release)
{
    // Casting const away is sound because this overload runs on a set that is not const itself.
    return const_cast<DiscImage*>(std::as_const(*this).find(release));
}

const DiscImage* DiscSet::findForDiscNumber(int discNumber) const
{
    // Patched copies get the first pass over the whole map, so a patched undub disc beats an
    // unpatched USA one. Within a pass the enum's order puts UsaDisc1 before UsaUndubDisc1.
    for (const bool patched : {true, false}) {
        for (const auto& [release, entry] : entries_) {
            if (isUsaRelease(release) && discNumberOf(release) == discNumber && entry.patchedCopy == patched)
                return &entry.disc;
        }
    }
    return nullptr;
}

std::filesystem::path DiscSet::pathOf(DiscRelease release) const
{
    const DiscSetEntry* found = entry(release);
    return found ? found->path : std::filesystem::path();
}

std::vector<DiscRelease> DiscSet::releases() const
{
    std::vector<DiscRelease> present;
    for (const auto& [release, entry] : entries_)
        present.push_back(release);
    return present;
}

} // namespace corvath
