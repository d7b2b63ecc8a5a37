// Maps 272, 270 and 282, where the lookout's flyer sets the party down: the landing stage, planks over the water where
// the flyer comes in by its lander and whose pilot flies the party on, the far shore where that flight ends and whose
// fisher watches the flyer wheel over the bay, and the bay's point, where that ends. Each is a small patch with a path
// in the south that leads back onto the island at the lookout; the world map leaves the party on each by way in 0.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

#include <optional>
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

/// The one figure of a map, who starts a world map cutscene once its words are closed.
struct Figure {
    std::string words;
    u16 scene;
};

std::string figureScripts(const Figure& figure)
{
    return concat(scriptOf(Pilot, 0), "\n    SetSprite #0 #0\n    End\n", scriptOf(Pilot, 2),
                  "\n    Message msg0 0\n    WaitMessageClosed\n    ExitToWorldMap #", kIslandLookoutPlace, " #0 #-1 #",
                  figure.scene, "\n    End\n");
}

std::string scripts(const std::optional<Figure>& figure)
{
    const std::string backToTheIsland =
        concat("ExitToWorldMap #", kIslandLookoutPlace, " #", kIslandLookoutEntrance, " #-1 #", kIslandScene);
    return scriptText({.waysIn = {{0, 0, Facing::North, kCameraLookingNorth}},
                       .song = SongNumber::Road,
                       .actors = concat(doorScripts(WayBack, backToTheIsland), figure ? figureScripts(*figure) : "")});
}

void addLandingMap(DiscBuilder& disc, s32 map, Material floor, const std::optional<Figure>& figure)
{
    const FloorPlan plan = planOf(floor);
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayBack, doorAt({0, 0, -kHalfDepth + 4}));
    if (figure)
        placeActor(actors, Pilot, figureAt({50, 0, 40}));
    MapArt art = mapOf(plan, buildScenery(plan, floor), scripts(figure), std::move(actors));
    // The sprite blocks are laid out as on every map, with one figure's file in them.
    art.spriteFiles = {makeFigureSprite(kBanditLook)};
    art.spriteSlots = spriteSlotsFor(1);
    if (figure)
        art.messages = {figure->words};
    addMap(disc, map, art);
}

} // namespace

void addLanding(DiscBuilder& disc)
{
    // The pilot flies the party on to the far shore.
    addLandingMap(
        disc, kLandingMap, Material::Planks,
        Figure{"Off to the far shore? Hold\non, then: she flies low and\nfast over the water!", kFlightScene});
    addLandingMap(disc, kFarShoreMap, Material::Grass,
                  Figure{"She's off again! Watch her\nwheel over the bay, and\nmeet her on the point.", kBayScene});
    addLandingMap(disc, kBayMap, Material::Grass, std::nullopt);
}

} // namespace sample
