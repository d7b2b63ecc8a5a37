// Map 17, the lookout on the island's east shore: a grassy point with a low wall round it, a watchman who lends his
// glass, and an old spyglass on its stand at the point's end. Either shows Gull Rock far out at sea on the world map,
// its mill turning and the surf breaking on it, for as long as the player likes to turn the view; circle puts the
// glass down and the party stands before the stand again. A path in the south leads back down onto the island.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace lookout;

enum Sprite : u32 { WatchmanSprite, SpriteCount };

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 100;
constexpr s16 kStandX = 60, kStandZ = 70;

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-100, 0, 100}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface grass = surfaceOf(Material::Grass, 64), wood = surfaceOf(Material::Planks, 80);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, grass, grass);
    // The stand: a post, and the glass on it pointing out to sea in the north-east.
    mesh.box({s16(kStandX - 4), -36, s16(kStandZ - 4)}, {s16(kStandX + 4), 0, s16(kStandZ + 4)}, wood, wood);
    mesh.box({s16(kStandX - 6), -44, s16(kStandZ - 14)}, {s16(kStandX + 6), -36, s16(kStandZ + 14)}, wood, wood);
    return mesh.model();
}

/// Looking out through a glass: the world map's view from the sea, which the player turns until circle.
std::string lookOut(u16 scene)
{
    return concat("ExitToWorldMap #", kIslandLookoutPlace, " #0 #-1 #", scene);
}

std::string watchmanTalk()
{
    return concat(scriptOf(Watchman, 2), R"(
    Message msg0 0
    WaitMessageClosed
    )",
                  lookOut(kGlassScene), R"(
    End
)");
}

std::string scripts()
{
    const std::string downToTheIsland =
        concat("ExitToWorldMap #", kIslandLookoutPlace, " #", kIslandLookoutEntrance, " #-1 #", kIslandScene);
    const WayIn fromTheIsland{0, -40, Facing::North, kCameraLookingNorth};
    std::vector<WayIn> waysIn(kLookoutBackEntrance, fromTheIsland);
    // Before the stand, the glass put down, a step back from where stepping up to it raises the glass.
    waysIn.push_back({kStandX, 10, Facing::North, kCameraLookingNorth});
    return scriptText({.waysIn = std::move(waysIn),
                       .song = SongNumber::Road,
                       .actors = concat(scriptOf(Watchman, 0), R"(
    SetSprite #)",
                                        WatchmanSprite, R"( #0
    End
)",
                                        watchmanTalk(), doorScripts(Spyglass, lookOut(kSpyglassScene)),
                                        doorScripts(DownPath, downToTheIsland))});
}

} // namespace

void addLookout(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, -40});
    placeActor(actors, Watchman, figureAt({-40, 0, 40}));
    placeActor(actors, Spyglass, doorAt({kStandX, 0, kStandZ}));
    placeActor(actors, DownPath, doorAt({0, 0, -kHalfDepth + 4}));
    MapArt lookout = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    lookout.spriteFiles = {makeFigureSprite(kShepherdLook)};
    lookout.spriteSlots = spriteSlotsFor(SpriteCount);
    lookout.messages = {"The mill on Gull Rock turns\nagain! Take my glass, and\npress circle to set it down."};
    addMap(disc, kLookoutMap, lookout);
}

} // namespace sample
