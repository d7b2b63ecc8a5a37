// Map 132, the old beacon on the island's south-west hill: a stone hearth on a bare hill, and its keeper, who kindles
// it when asked. The world map shows the blaze from afar, its burst, the quake and the rings of light, and then the
// party stands under the flames and walks back down to the island by the path along the hill's south edge.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace beacon;

enum Sprite : u32 { KeeperSprite, SpriteCount };

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 100;
/// Where the party comes up the path, and where it stands under the flames once the world map has shown them.
constexpr s16 kUpThePathZ = -50, kUnderTheFlamesX = 60, kUnderTheFlamesZ = -40;
static_assert(kUnderTheFlamesZ > kUpThePathZ && kUpThePathZ > -kHalfDepth + kSouthPathReach,
              "the ways in lie off the path down");

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-100, 0, 100}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface hill = surfaceOf(Material::Grass, 64), stone = surfaceOf(Material::Stone, 72);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, hill, hill);
    // The hearth: a stone drum with a lip round its top, in the middle of the hill's north half.
    mesh.box({-24, -40, 50}, {24, 0, 90}, stone, stone);
    mesh.box({-30, -48, 44}, {30, -40, 96}, stone, stone);
    return mesh.model();
}

/// Asked, the keeper kindles the beacon and the world map shows it burning; it gives the party back by entrance 2.
std::string keeperTalk()
{
    return concat(scriptOf(Keeper, 2), R"(
    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
    ExitToWorldMap #)",
                  kIslandBeaconPlace, " #0 #-1 #", kBlazeScene, R"(
    End
)");
}

std::string scripts()
{
    const std::string downToTheIsland =
        concat("ExitToWorldMap #", kIslandBeaconPlace, " #", kIslandBeaconEntrance, " #-1 #", kIslandScene);
    return scriptText(
        {.waysIn = {{0, kUpThePathZ, Facing::North, kCameraLookingNorth},
                    {0, kUpThePathZ, Facing::North, kCameraLookingNorth},
                    {kUnderTheFlamesX, kUnderTheFlamesZ, Facing::North, kCameraLookingNorth}},
         .song = SongNumber::Road,
         .actors = concat(scriptOf(Keeper, 0), "\n", talkerBody(), R"(    SetSprite #)", KeeperSprite, R"( #0
    End
)",
                          keeperTalk(), southPathScripts(DownPath, downToTheIsland, kHalfWidth),
                          talkReachScripts(KeeperReach, Keeper))});
}

} // namespace

void addBeacon(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, kUpThePathZ});
    constexpr MapPoint kKeeperPlace{0, 0, 36};
    placeActor(actors, Keeper, figureAt(kKeeperPlace));
    placeActor(actors, DownPath, southPathAt(kHalfDepth));
    placeActor(actors, KeeperReach, talkReachAt(kKeeperPlace));
    MapArt beacon = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    beacon.spriteFiles = {makeFigureSprite(kElderLook)};
    beacon.spriteSlots = spriteSlotsFor(SpriteCount);
    beacon.messages = {"The old beacon? Stand back,\nthen. Watch it from the sea\nside: the whole hill shakes!"};
    addMap(disc, kBeaconMap, beacon);
}

} // namespace sample
