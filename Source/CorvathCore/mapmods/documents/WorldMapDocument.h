// The world-map document of a Disc 2 expansion: places of one era that the party can enter, the names they show,
// arrival points, places lit on the minimap and stretches of the story in which the ship is away; and how such a
// document is merged into the era's scene.
#pragma once

#include "base/Result.h"
#include "text/tables/MessageTable.h"

namespace corvath {

struct WorldMapScene;

/// The trigger list of the scene that a place goes into.
enum class WorldMapPlaceKind : u32 { OnFoot, InGears, InVehicle };

/// The two words that name the kind, joined by a space.
std::string_view placeKindWords(WorldMapPlaceKind kind);

struct NamedMessage {
    std::string name; ///< Never begins with '#'.
    MessageEntry text;
};

struct WorldMapPlace {
    WorldMapPlaceKind kind = WorldMapPlaceKind::OnFoot;
    u16 x = 0, z = 0, width = 0, height = 0;
    u16 map = 0;
    u16 entrance = 0;
    u16 sceneName = 0; ///< The scene's own name number, when `name` is empty.
    u16 onTouch = 0;   ///< 1 for "on touch": the trigger's kind word.
    std::string name;  ///< A `NamedMessage` of the document.
};

struct WorldMapArrival {
    u16 x = 0, number = 0, z = 0;
};

struct StoryRange {
    u16 from = 0, to = 0;
};

struct WorldMapDocument {
    u32 era = 0; ///< 0 to 8
    std::vector<NamedMessage> names;
    std::vector<WorldMapPlace> places;
    std::vector<WorldMapArrival> arrivals;
    u32 dots = 0; ///< Bit N for minimap place N.
    std::vector<StoryRange> shipAway;
};

Result<WorldMapDocument> parseWorldMapDocument(std::string_view text);

/// Checks everything first, so that a failure leaves the scene as it was.
Outcome mergeWorldMapPlaces(const WorldMapDocument& document, WorldMapScene& scene);

bool isShipAway(const WorldMapDocument& document, u16 story);

} // namespace corvath
