// Map 290, the path home from the valley, where a cleared game goes on when its save is loaded: a patch of grass
// under a few trees beside an old stone seat, with a cobbled path north to a gate that leads back to the square, and
// one across it from a gate east into the lamplighter's yard to one west into the knight's shrine.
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

/// Half the width of the cobbled ways: one runs across from the west gate to the east gate, the other from it north
/// to the way home.
constexpr s16 kWayHalfWidth = 16;
constexpr s16 kGateHalfWidth = 24, kGateHeight = 48, kGateDepth = 8;
/// The ways in from the yard and the shrine stand this far inside their gates, out of their reach.
constexpr s16 kWayInFromTheGates = 50;
static_assert(kWayInFromTheGates > kSideGateReachOut);

/// The grass as it is drawn, with the ways cobbled through it; it is walked as one flat field.
const FloorPlan kGround{.xs = {-120, -kWayHalfWidth, kWayHalfWidth, 120},
                        .zs = {-80, -kWayHalfWidth, kWayHalfWidth, 80},
                        .cellAt = [](s16 x0, s16 z0, s16, s16) -> Cell {
                            const bool across = z0 == -kWayHalfWidth, north = x0 == -kWayHalfWidth && z0 >= 0;
                            return {Cell::Shape::Flat, 0, across || north ? Material::Cobbles : Material::Grass};
                        }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kGround.draw(mesh, 80, Material::Grass);
    const Surface grass = surfaceOf(Material::Grass, 88), trunk = surfaceOf(Material::Planks, 56),
                  seat = surfaceOf(Material::Stone, 96), gate = surfaceOf(Material::Door),
                  post = surfaceOf(Material::Planks, 96);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, grass, grass);
    for (const s16 x : {-95, 85})
        mesh.box({s16(x - 8), -70, 50}, {s16(x + 8), 0, 66}, trunk, trunk);
    // South of the way across, out of the party's path.
    mesh.box({40, -12, -60}, {90, 0, -44}, seat, seat);
    // The gates stand proud of their walls, as the meadow's does: west to the shrine, east to the yard, north home.
    mesh.box({-kHalfWidth, -kGateHeight, -kGateHalfWidth}, {s16(-kHalfWidth + kGateDepth), 0, kGateHalfWidth}, gate,
             post);
    mesh.box({s16(kHalfWidth - kGateDepth), -kGateHeight, -kGateHalfWidth}, {kHalfWidth, 0, kGateHalfWidth}, gate,
             post);
    mesh.box({-kGateHalfWidth, -kGateHeight, s16(kHalfDepth - kGateDepth)}, {kGateHalfWidth, 0, kHalfDepth}, gate,
             post);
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
    ways.push_back({kHalfWidth - kWayInFromTheGates, 0, Facing::West, kCameraLookingNorth});
    ways.push_back({-kHalfWidth + kWayInFromTheGates, 0, Facing::East, kCameraLookingNorth});
    return scriptText(
        {.waysIn = std::move(ways),
         .song = SongNumber::Morning,
         .actors = concat(
             doorScripts(WayHome, concat("ChangeMap #", kSquareMap, " #0")),
             sideGateScripts(YardGate, concat("ChangeMap #", kLampYardMap, " #", kLampYardEntrance), kGateHalfWidth),
             sideGateScripts(ShrineGate, concat("ChangeMap #", kShrineMap, " #", kShrineEntrance), kGateHalfWidth))});
}

} // namespace

void addHomeward(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayHome, doorAt({0, 0, kHalfDepth - 4}));
    placeActor(actors, YardGate, sideGateAt({kHalfWidth, 0, 0}));
    placeActor(actors, ShrineGate, sideGateAt({-kHalfWidth, 0, 0}));
    MapArt homeward = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    // The sprite blocks are laid out as on every map, with one figure's file in them.
    homeward.spriteFiles = {makeFigureSprite(kShepherdLook)};
    homeward.spriteSlots = spriteSlotsFor(1);
    addMap(disc, kHomewardMap, homeward);
}

} // namespace sample
