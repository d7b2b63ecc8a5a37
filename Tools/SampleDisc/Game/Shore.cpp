// Maps 506 and 617, where the island's two cutscenes leave the party: the old stones' ring of grass on the south
// shore, and the strand where Halvenor came up out of the sea. Each is a patch of grass with a path home to the
// square in the north; the ways in are the ones the cutscenes name (0 for the stones, 4 for the strand).
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace shore;

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-80, 0, 80}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery(Material standing)
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface grass = surfaceOf(Material::Grass, 72), stone = surfaceOf(standing, 64);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, grass, grass);
    for (const s16 x : {-70, 70})
        mesh.box({s16(x - 10), -90, -20}, {s16(x + 10), 0, 0}, stone, stone);
    return mesh.model();
}

std::string scripts()
{
    return scriptText({.waysIn = {{0, 0, Facing::North},
                                  {0, 0, Facing::North},
                                  {0, 0, Facing::North},
                                  {0, 0, Facing::North},
                                  {-40, 30, Facing::North}},
                       .song = SongNumber::Morning,
                       .actors = doorScripts(WayHome, concat("ChangeMap #", kSquareMap, " #0"))});
}

void addShoreMap(DiscBuilder& disc, s32 map, Material standing)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayHome, doorAt({0, 0, kHalfDepth - 4}));
    addMap(disc, map, mapOf(kPlan, buildScenery(standing), scripts(), std::move(actors)));
}

} // namespace

void addShore(DiscBuilder& disc)
{
    addShoreMap(disc, kStonesMap, Material::Stone);
    addShoreMap(disc, kStrandMap, Material::Planks);
}

} // namespace sample
