// Merging a world-map document into its era's scene: every check is made before the first change.
#include "mapmods/documents/WorldMapDocument.h"

#include "worldmap/scene/WorldMapScene.h"

#include <algorithm>

namespace corvath {

namespace {

// The document's arrivals are tested against the entrances that the scene already has, not against
// each other. An entrance's number is signed and is cast to u16 first, so a stored -1 equals
// arrival 65535.
Outcome checkArrivals(const WorldMapDocument& document, const WorldMapScene& scene)
{
    for (const WorldMapArrival& arrival : document.arrivals) {
        const auto own = [&](const WorldMapEntrance& entrance) {
            return static_cast<u16>(entrance.number) == arrival.number;
        };
        if (std::ranges::any_of(scene.entrances, own))
            return failure("arrival ", arrival.number, " is one of the world map's own");
    }
    return {};
}

Outcome checkPlaces(const WorldMapDocument& document, const WorldMapScene& scene, const MessageTable& names)
{
    for (const WorldMapPlace& place : document.places) {
        // The merge pushes into this list through a pointer-like value without testing it again,
        // so a missing list has to be refused here.
        if (!scene.triggerLists[static_cast<size_t>(place.kind)])
            return failure("the world map has no list of places ", placeKindWords(place.kind));
        if (place.name.empty() && place.sceneName >= names.count())
            return failure("the world map has no name ", place.sceneName);
    }
    return {};
}

// The number relies on the texts having been appended in the order of `document.names`: with 40 as
// the first appended number, the third name is 42. `place.name` has to be one of those names.
u16 nameNumberOf(const WorldMapDocument& document, const WorldMapPlace& place, u32 firstAppended)
{
    if (place.name.empty())
        return place.sceneName;
    const auto named = std::ranges::find(document.names, place.name, &NamedMessage::name);
    return static_cast<u16>(firstAppended + static_cast<u32>(named - document.names.begin()));
}

// The casts to s16 keep the bits, so an x of 65535 is stored as -1.
TriggerRecord triggerOf(const WorldMapPlace& place, u16 name)
{
    return TriggerRecord{static_cast<s16>(place.x),
                         static_cast<s16>(place.z),
                         static_cast<s16>(place.width),
                         static_cast<s16>(place.height),
                         place.map,
                         place.entrance,
                         name,
                         place.onTouch};
}

} // namespace

Outcome mergeWorldMapPlaces(const WorldMapDocument& document, WorldMapScene& scene)
{
    CORVATH_CHECK(checkArrivals(document, scene));
    // The names are read before the append, so a place can use by number only a name that the
    // scene already had.
    CORVATH_TRY(names, scene.messageTable());
    CORVATH_CHECK(checkPlaces(document, scene, names));

    std::vector<MessageEntry> entries;
    for (const NamedMessage& named : document.names)
        entries.push_back(named.text);
    // The append works on a copy, so when it fails the scene still has its old table.
    Bytes table = scene.messages;
    const std::optional<u32> first = appendMessages(table, entries);
    if (!first)
        return failure("the world map's names cannot take more");

    // The scene changes from here on, and no step below returns a failure.
    scene.messages = std::move(table);
    for (const WorldMapPlace& place : document.places)
        scene.triggerLists[static_cast<size_t>(place.kind)]->push_back(
            triggerOf(place, nameNumberOf(document, place, *first)));
    for (const WorldMapArrival& arrival : document.arrivals)
        scene.entrances.push_back(
            {static_cast<s16>(arrival.x), static_cast<s16>(arrival.number), static_cast<s16>(arrival.z)});
    scene.knownDots |= document.dots;
    return {};
}

} // namespace corvath
