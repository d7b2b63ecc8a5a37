// Map 17, the lookout on the island's east shore: a grassy point with a low wall round it, a watchman who lends his
// glass, an old spyglass on its stand at the point's end, and a ferryman who calls the flyer down to the landing stage.
// Either shows Gull Rock far out at sea on the world map, its mill turning and the surf breaking on it, for as long as
// the player likes to turn the view; circle puts the glass down and the party stands a step south-west of the stand,
// which shows beside it. A path in the south leads back down onto the island.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace lookout;

enum Sprite : u32 { WatchmanSprite, FerrymanSprite, SpriteCount };

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 100;
constexpr s16 kStandX = kLookoutStandX, kStandZ = kLookoutStandZ;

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

/// Onto the world map's scene: a view through a glass from the sea, which the player turns until circle, or the flyer
/// that the ferryman calls down.
std::string lookOut(u16 scene)
{
    return concat("ExitToWorldMap #", kIslandLookoutPlace, " #0 #-1 #", scene);
}

/// A figure showing its sprite, who says its message in the upper half of the screen, clear of the compass, and then
/// sends the party onto the world map's scene.
std::string figureScripts(u8 actor, Sprite sprite, int message, u16 scene)
{
    return concat(scriptOf(actor, 0), "\n", talkerBody(), "    SetSprite #", sprite, " #0\n    End\n",
                  scriptOf(actor, 2), "\n    Message msg", message, " ", kUpperWindow, "\n    WaitMessageClosed\n    ",
                  lookOut(scene), "\n    End\n");
}

constexpr MapPoint kWatchmanPlace{-40, 0, 40}, kFerrymanPlace{110, 0, -30};
// A figure touches the stand within both bodies and 8, and is heard by it within both and 32 while facing it: within
// 700 / 4096 of a turn of it on his left, and 699 / 4096 (61.4 degrees) on his right, where the stand lies from the way
// back, whose tangent is 1.8368. A figure is some 36 wide and the glass 12. The watchman's body, a box, answers Cross
// from 16 beyond it whichever way the hero faces, and he comes first.
constexpr int kBackDx = kStandX - kLookoutBackX, kBackDz = kStandZ - kLookoutBackZ;
constexpr int kBackSquared = kBackDx * kBackDx + kBackDz * kBackDz;
static_assert(kBackSquared > (2 * kFigureRadius + 8) * (2 * kFigureRadius + 8), "the way back touches the stand");
static_assert(kBackSquared < (2 * kFigureRadius + 32) * (2 * kFigureRadius + 32), "Cross there does not reach it");
static_assert(1000 * kBackDx < 1836 * kBackDz, "facing north there does not face the stand");
static_assert(kBackDx >= 36 / 2 + 12 / 2 + 8, "the party hides the stand");
static_assert(kLookoutBackX > kWatchmanPlace.x + kTalkerHalfWidth + 16, "Cross there speaks to the watchman");

std::string scripts()
{
    const std::string downToTheIsland =
        concat("ExitToWorldMap #", kIslandLookoutPlace, " #", kIslandLookoutEntrance, " #-1 #", kIslandScene);
    constexpr WayIn fromTheIsland{0, -40, Facing::North, kCameraLookingNorth};
    static_assert(fromTheIsland.z > -kHalfDepth + kSouthPathReach, "the way in lies off the path down");
    std::vector<WayIn> waysIn(kLookoutBackEntrance, fromTheIsland);
    // South-west of the stand, the glass put down, a step back from where walking up past it raises the glass. The
    // party keeps the heading it came with; facing north, as after walking up to the stand, Cross there raises it.
    waysIn.push_back({kLookoutBackX, kLookoutBackZ, Facing::North, kCameraLookingNorth});
    return scriptText(
        {.waysIn = std::move(waysIn),
         .song = SongNumber::Road,
         .actors = concat(figureScripts(Watchman, WatchmanSprite, 0, kGlassScene),
                          doorScripts(Spyglass, lookOut(kSpyglassScene)),
                          southPathScripts(DownPath, downToTheIsland, kHalfWidth),
                          figureScripts(Ferryman, FerrymanSprite, 1, kLandingScene),
                          talkReachScripts(WatchmanReach, Watchman), talkReachScripts(FerrymanReach, Ferryman))});
}

} // namespace

void addLookout(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, -40});
    placeActor(actors, Watchman, figureAt(kWatchmanPlace));
    placeActor(actors, Spyglass, doorAt({kStandX, 0, kStandZ}));
    placeActor(actors, DownPath, southPathAt(kHalfDepth));
    placeActor(actors, Ferryman, figureAt(kFerrymanPlace));
    placeActor(actors, WatchmanReach, talkReachAt(kWatchmanPlace));
    placeActor(actors, FerrymanReach, talkReachAt(kFerrymanPlace));
    MapArt lookout = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    lookout.spriteFiles = {makeFigureSprite(kShepherdLook), makeFigureSprite(kGreeterLook)};
    lookout.spriteSlots = spriteSlotsFor(SpriteCount);
    lookout.messages = {"The mill on Gull Rock turns\nagain! Take my glass, and\npress {Circle} to set it down.",
                        "I'll call the flyer down for\nyou. She lands by the boat\nand sets you on the stage."};
    addMap(disc, kLookoutMap, lookout);
}

} // namespace sample
