// What an expansion's story documents answer: whether it changes the second disc at all, the chapters' subtitles,
// and the world map's places and ship.
#include "mapmods/Disc2Expansion.h"

#include <algorithm>

namespace corvath {

namespace {

// The member pointer serves as the projection, so an entry type needs nothing but an
// `expandedDisc` field to be used here. An empty list gives false.
template <typename Entry>
bool anyExpandedDisc(const std::vector<Entry>& entries)
{
    return std::ranges::any_of(entries, &Entry::expandedDisc);
}

bool takesPart(const WorldMapEntry& entry, u32 era, bool include)
{
    return entry.document.era == era && (include || !entry.expandedDisc);
}

} // namespace

// Subtitles and way-back rows do not count: an expansion that holds only those gives false.
bool Disc2Expansion::changesAnything() const
{
    return anyExpandedDisc(maps) || anyExpandedDisc(battleTexts) || anyExpandedDisc(worldMaps);
}

const SubtitleRow* Disc2Expansion::subtitleAt(u16 story, bool wanted) const
{
    return wanted && subtitles ? subtitleRowAt(*subtitles, story) : nullptr;
}

// The qualified name reaches the free function, which this member would otherwise hide. Without
// subtitles the ordinal is 0.
s32 Disc2Expansion::subtitleOrdinal(u16 story, u16 chapterStart) const
{
    return subtitles ? corvath::subtitleOrdinal(*subtitles, story, chapterStart) : 0;
}

Outcome Disc2Expansion::mergeWorldMaps(u32 era, WorldMapScene& scene, bool include) const
{
    for (const WorldMapEntry& entry : worldMaps) {
        if (takesPart(entry, era, include))
            CORVATH_CHECK(mergeWorldMapPlaces(entry.document, scene).withContext(entry.name));
    }
    return {};
}

// One document that takes part and says so is enough; with none for the era the answer is false.
bool Disc2Expansion::isShipAway(u32 era, u16 story, bool include) const
{
    return std::ranges::any_of(worldMaps, [&](const WorldMapEntry& entry) {
        return takesPart(entry, era, include) && corvath::isShipAway(entry.document, story);
    });
}

} // namespace corvath
