// The discs that the game can use, one for each release.
#pragma once

#include "disc/identity/DiscRelease.h"
#include "disc/image/DiscImage.h"

#include <filesystem>
#include <map>

namespace corvath {

struct DiscSetEntry {
    DiscImage disc;
    std::filesystem::path path; ///< For a BIN/CUE rip, the sheet.
    bool patchedCopy = false;
};

/// A pointer to a disc stays valid while its entry is in the set, also when the set is moved.
class DiscSet {
public:
    DiscSet() = default;
    DiscSet(DiscSet&&) = default;
    DiscSet& operator=(DiscSet&&) = default;

    /// Does nothing when the release is there already.
    void add(DiscRelease release, DiscSetEntry entry) { entries_.try_emplace(release, std::move(entry)); }
    void addMissingReleases(DiscSet other) { entries_.merge(other.entries_); }
    void erase(DiscRelease release) { entries_.erase(release); }

    const DiscSetEntry* entry(DiscRelease release) const;
    const DiscImage* find(DiscRelease release) const;
    DiscImage* find(DiscRelease release);

    /// The disc to play as disc 1 or 2: a patched copy before an unpatched one, and then USA before undub.
    const DiscImage* findForDiscNumber(int discNumber) const;

    /// Empty for a release that is not there.
    std::filesystem::path pathOf(DiscRelease release) const;

    /// In ascending order.
    std::vector<DiscRelease> releases() const;

private:
    std::map<DiscRelease, DiscSetEntry> entries_;
};

} // namespace corvath
