// Maps 272, 270, 282, 273 and 417, where the lookout's flyer sets the party down: the landing stage, planks over the
// water where the flyer comes in by its lander and whose pilot flies the party on, the far shore where that flight
// ends and whose fisher watches the flyer wheel over the bay, the bay's point, where that ends, whose sailor sees
// the old fleet come home and whose rower takes the party round the island under the sea-lights to the strand, the
// cove where the flyer leaves the party after it, whose fisher shows the star that fell into the western sea, and the
// reef where it fell, whose watcher shows it falling from the north and low over the water. Each is a small patch
// with a path in the south that leads back onto the island at the lookout; the world map leaves the party on each by
// the way in its cutscene names.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

#include <string>

namespace sample {
namespace {

using namespace landing;

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;

FloorPlan planOf(Material floor)
{
    return {.xs = {-120, 0, 120}, .zs = {-80, 0, 80}, .cellAt = [floor](s16, s16, s16, s16) -> Cell {
                return {Cell::Shape::Flat, 0, floor};
            }};
}

MdlModel buildScenery(const FloorPlan& plan, Material floor)
{
    MeshBuilder mesh;
    plan.draw(mesh, 80, floor);
    const Surface side = surfaceOf(floor, 72);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, side, side);
    return mesh.model();
}

/// A figure of a map, who starts a world map cutscene by its entrance once its words are closed. Its words stand in
/// the upper half of the screen, clear of the compass in the lower corner.
struct Figure {
    u8 actor;
    std::string words;
    u16 scene;
    u16 entrance = 0;
    MapPoint at{70, 0, 40};
};

std::string figureScripts(const Figure& figure, size_t message)
{
    return concat(scriptOf(figure.actor, 0), "\n", talkerBody(), "    SetSprite #0 #0\n    End\n",
                  scriptOf(figure.actor, 2), "\n    Message msg", message, " ", kUpperWindow,
                  "\n    WaitMessageClosed\n    ExitToWorldMap #", kIslandLookoutPlace, " #", figure.entrance, " #-1 #",
                  figure.scene, "\n    End\n");
}

/// How far Cross reaches figure k of `count`: an actor of its own after the figures (`talkReachScripts`).
u8 reachOf(size_t k, size_t count)
{
    return static_cast<u8>(WayBack + 1 + count + k);
}

/// The game mends four sounds of the map of the landing stage's number, by bytes up to this far into its bytecode.
constexpr size_t kShipSoundsFixEnd = 203;

/// Every way in stands the party in the patch's middle.
std::string scripts(s32 map, const std::vector<Figure>& figures, u16 waysIn)
{
    const std::string backToTheIsland =
        concat("ExitToWorldMap #", kIslandLookoutPlace, " #", kIslandLookoutEntrance, " #-1 #", kIslandScene);
    std::string actors = doorScripts(WayBack, backToTheIsland);
    for (size_t k = 0; k < figures.size(); ++k)
        actors += figureScripts(figures[k], k);
    for (size_t k = 0; k < figures.size(); ++k)
        actors += talkReachScripts(reachOf(k, figures.size()), figures[k].actor);
    return scriptText({.waysIn = std::vector<WayIn>(waysIn, WayIn{0, 0, Facing::North, kCameraLookingNorth}),
                       .song = SongNumber::Road,
                       .actors = std::move(actors),
                       .fixedBytesEnd = map == kLandingMap ? kShipSoundsFixEnd : 0});
}

void addLandingMap(DiscBuilder& disc, s32 map, Material floor, const std::vector<Figure>& figures, u16 waysIn = 1)
{
    const FloorPlan plan = planOf(floor);
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayBack, doorAt({0, 0, -kHalfDepth + 4}));
    for (const Figure& figure : figures)
        placeActor(actors, figure.actor, figureAt(figure.at));
    for (size_t k = 0; k < figures.size(); ++k)
        placeActor(actors, reachOf(k, figures.size()), talkReachAt(figures[k].at));
    MapArt art = mapOf(plan, buildScenery(plan, floor), scripts(map, figures, waysIn), std::move(actors));
    // The sprite blocks are laid out as on every map, with one figure's file in them.
    art.spriteFiles = {makeFigureSprite(kBanditLook)};
    art.spriteSlots = spriteSlotsFor(1);
    for (const Figure& figure : figures)
        art.messages.push_back(figure.words);
    addMap(disc, map, art);
}

} // namespace

void addLanding(DiscBuilder& disc)
{
    // The pilot flies the party on to the far shore.
    addLandingMap(
        disc, kLandingMap, Material::Planks,
        {{Pilot, "Off to the far shore? Hold\non, then: she flies low and\nfast over the water!", kFlightScene}});
    addLandingMap(disc, kFarShoreMap, Material::Grass,
                  {{Fisher, "She's off again! Watch her\nwheel over the bay, and\nmeet her on the point.", kBayScene}});
    addLandingMap(
        disc, kBayMap, Material::Grass,
        {{Sailor, "Sails in the west! The old\nfleet is coming home at\nlast. But the sea, look...", kFleetScene},
         {Rower,
          "The lights are up over the\nsea tonight. Come, I'll row\nyou round to the strand.",
          kLightsScene,
          0,
          {-70, 0, 40}}});
    // The cove's floor is sand, so that it is not taken for the landing stage's planks.
    addLandingMap(
        disc, kCoveMap, Material::Sand,
        {{Fisher, "A star fell in the western\nsea last night. Watch the\nsky there: it falls again!", kStarfallScene}},
        kCoveEntrance + 1);
    addLandingMap(disc, kReefMap, Material::Stone,
                  {{Watcher, "From the north it came,\nover the island. Look up\nand see it again!", kStarfallScene, 1},
                   {Wader, "It skimmed the water low\nbefore it went down. See?", kStarfallScene, 2, {-70, 0, 40}}},
                  kReefEntrances.back() + 1);
}

} // namespace sample
