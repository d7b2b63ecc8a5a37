// Map 290, the path home from the valley, where a cleared game goes on when its save is loaded: a patch of grass
// under a few trees beside an old stone seat, with the path north leading back to the square, a gate east into the
// lamplighter's yard and one west into the knight's shrine.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace homeward;

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-80, 0, 80}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface grass = surfaceOf(Material::Grass, 88), trunk = surfaceOf(Material::Planks, 56),
                  seat = surfaceOf(Material::Stone, 96);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, grass, grass);
    for (const s16 x : {-95, 85})
        mesh.box({s16(x - 8), -70, 50}, {s16(x + 8), 0, 66}, trunk, trunk);
    mesh.box({40, -12, -20}, {90, 0, -4}, seat, seat);
    return mesh.model();
}

/// The cleared game's two ways lead in, the way back from the lamplighter's yard through the gate at the east end, and
/// the way back from the knight's shrine through the gate at the west end.
/// The ways before them stand in the middle of the grass, where nothing in the sample leads.
std::string scripts()
{
    std::vector<WayIn> ways(kClearedGameEntrance, {0, 0, Facing::North, kCameraLookingNorth});
    ways.push_back({kClearedGameX, kClearedGameZ, Facing::North, kCameraLookingNorth});
    ways.push_back({kClearedSaveX, kClearedSaveZ, Facing::North, kCameraLookingNorth});
    ways.push_back({kHalfWidth - 50, 0, Facing::West, kCameraLookingNorth});
    ways.push_back({-kHalfWidth + 50, 0, Facing::East, kCameraLookingNorth});
    return scriptText(
        {.waysIn = std::move(ways),
         .song = SongNumber::Morning,
         .actors = concat(doorScripts(WayHome, concat("ChangeMap #", kSquareMap, " #0")),
                          doorScripts(YardGate, concat("ChangeMap #", kLampYardMap, " #", kLampYardEntrance)),
                          doorScripts(ShrineGate, concat("ChangeMap #", kShrineMap, " #", kShrineEntrance)))});
}

} // namespace

void addHomeward(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayHome, doorAt({0, 0, kHalfDepth - 4}));
    placeActor(actors, YardGate, doorAt({kHalfWidth - 4, 0, 0}));
    placeActor(actors, ShrineGate, doorAt({-kHalfWidth + 4, 0, 0}));
    MapArt homeward = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    // The sprite blocks are laid out as on every map, with one figure's file in them.
    homeward.spriteFiles = {makeFigureSprite(kShepherdLook)};
    homeward.spriteSlots = spriteSlotsFor(1);
    addMap(disc, kHomewardMap, homeward);
}

} // namespace sample
