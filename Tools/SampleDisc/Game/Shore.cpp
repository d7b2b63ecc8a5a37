// Maps 506 and 617 on the island's south shore: the old stones' ring of grass, and the strand over the sea where
// Halvenor lies, a bank of sand in the sea. The island's places lead in by way 1, in the middle facing north; behind it
// a path over the south bank, below the party on the screen, leads back up onto the island, as on the beacon's hill.
// Ahead, at the north bank, a spot between two standing stones starts the map's world map cutscene, which leaves the
// party by the way in it names (0 for the stones, 4 for the strand). At each one's west end a way leads home to the
// square: a boardwalk from the strand, a path of flat stones from the ring. The bay's rower puts the party ashore on
// the strand by way 2, at the water's edge. On the strand a pilot waits with her gear for a bout of Skirrow against the
// party's, and says how it went when the party is back on the sand.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/KeysGuide.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"

namespace sample {
namespace {

using namespace shore;

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;
static_assert(kStrandLandingZ > -kHalfDepth + kSouthPathReach, "the ship's landing lies off the path up");

/// A shore map's floor, of grass by the stones and of sand on the strand.
FloorPlan planOf(Material ground)
{
    FloorPlan plan{.xs = {-120, 0, 120}, .zs = {-80, 0, 80}};
    plan.cellAt = [ground](s16, s16, s16, s16) -> Cell { return {Cell::Shape::Flat, 0, ground}; };
    return plan;
}

/// The sea round the strand, a little below its sand, in tiles as wide as the strand's cells are long so that none
/// lies under it.
void addSea(MeshBuilder& mesh)
{
    constexpr s16 kTileX = 120, kTileZ = 80, kReach = 960, kBelow = 8;
    const Surface water = surfaceOf(Material::Water);
    for (s16 z = -kReach; z < kReach; z = s16(z + kTileZ))
        for (s16 x = -kReach; x < kReach; x = s16(x + kTileX)) {
            if (x >= -kHalfWidth && x < kHalfWidth && z >= -kHalfDepth && z < kHalfDepth)
                continue;
            mesh.grid({x, kBelow, s16(z + kTileZ)}, {kTileX, 0, 0}, {0, 0, s16(-kTileZ)}, 1, 1, water);
        }
}

/// Where the way home meets the map's west bank, and the way up onto the island crosses its south bank in the middle.
constexpr s16 kWayHomeZ = 20;
constexpr s16 kPathHalfWidth = 14, kPathLength = 40, kPostHeight = 40;

/// A way out: planks on the strand, flat stones by the ring, from the bank into the map, with a post at either side.
void addWayHome(MeshBuilder& mesh, const Surface& surface)
{
    const s16 inner = s16(-kHalfWidth + kPathLength);
    mesh.box({-kHalfWidth, -2, s16(kWayHomeZ - kPathHalfWidth)}, {inner, 0, s16(kWayHomeZ + kPathHalfWidth)}, surface,
             surface);
    for (const s16 z : {s16(kWayHomeZ - kPathHalfWidth - 4), s16(kWayHomeZ + kPathHalfWidth + 4)})
        mesh.box({-kHalfWidth, -kPostHeight, s16(z - 3)}, {s16(-kHalfWidth + 6), 0, s16(z + 3)}, surface, surface);
}

/// The way up runs on over the low south bank, whose top stands 8 above the floor and 16 deep, so that it reads as a
/// path off the map from wherever the camera looks.
void addWayUp(MeshBuilder& mesh, const Surface& surface)
{
    constexpr s16 kBankTop = -8, kBankDepth = 16;
    const s16 inner = s16(-kHalfDepth + kPathLength);
    mesh.box({-kPathHalfWidth, -2, -kHalfDepth}, {kPathHalfWidth, 0, inner}, surface, surface);
    mesh.box({-kPathHalfWidth, s16(kBankTop - 2), s16(-kHalfDepth - kBankDepth)},
             {kPathHalfWidth, kBankTop, -kHalfDepth}, surface, surface);
    for (const s16 x : {s16(-kPathHalfWidth - 4), s16(kPathHalfWidth + 4)})
        mesh.box({s16(x - 3), -kPostHeight, -kHalfDepth}, {s16(x + 3), 0, s16(-kHalfDepth + 6)}, surface, surface);
}

/// Where the party stands between the stones, whose spot sends it onto the world map into the cutscene.
constexpr s16 kSpotZ = 70;
/// The two standing stones, either side of the spot: their middles across, half their width, and their south and
/// north faces.
constexpr s16 kStoneX = 40, kStoneHalfWidth = 10, kStoneSouth = kSpotZ - 15, kStoneNorth = kSpotZ + 5;
static_assert(kStoneNorth < kHalfDepth, "the stones stand on the sand");

/// The floor that the party walks on ends a body's radius short of each stone, beside it and in front of it, and
/// behind it, where no one fits, it has none up to the bank: the field stops a walker's middle a little short of the
/// floor's end, so he stands whole beside or in front of the stone and never inside it. Between the two the way to
/// the spot stays open.
constexpr s16 kStoneFloorInside = kStoneX - kStoneHalfWidth - kFigureRadius,
              kStoneFloorOutside = kStoneX + kStoneHalfWidth + kFigureRadius,
              kStoneFloorSouth = kStoneSouth - kFigureRadius;
static_assert(kStoneFloorInside > 0, "the way between the stones stays open");

FloorPlan walkedPlanOf(Material ground)
{
    FloorPlan plan{
        .xs = {-kHalfWidth, -kStoneFloorOutside, -kStoneFloorInside, kStoneFloorInside, kStoneFloorOutside, kHalfWidth},
        .zs = {-kHalfDepth, 0, kStoneFloorSouth, kHalfDepth}};
    plan.cellAt = [ground](s16 x0, s16 z0, s16, s16) -> Cell {
        const bool stone = z0 == kStoneFloorSouth && (x0 == -kStoneFloorOutside || x0 == kStoneFloorInside);
        return {stone ? Cell::Shape::Hole : Cell::Shape::Flat, 0, ground};
    };
    return plan;
}

MdlModel buildScenery(Material standing, Material ground, bool seaRound)
{
    MeshBuilder mesh;
    planOf(ground).draw(mesh, 80, ground);
    const Surface bank = surfaceOf(ground, 72), stone = surfaceOf(standing, 64);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, bank, bank);
    for (const s16 x : {s16(-kStoneX), kStoneX})
        mesh.box({s16(x - kStoneHalfWidth), -90, kStoneSouth}, {s16(x + kStoneHalfWidth), 0, kStoneNorth}, stone,
                 stone);
    if (seaRound)
        addSea(mesh);
    const Surface way = surfaceOf(standing, 80);
    addWayHome(mesh, way);
    addWayUp(mesh, way);
    return mesh.model();
}

/// Gear 0, Bramble, for the party against gear 1, Thistle, played by the computer at its easiest: one round wins,
/// either as a plain bout or with the edge rule, or the arena's own menus choose the matches. The field comes back
/// from the arena as it left, so the talk goes on with the result: 0 for no bout or a draw, 127 when the edge
/// rule ended it, else below 128 won and 128 and up lost. The arena's screens show no keys, so before it opens she
/// says which work there: those of a bout, or those of the menus. The compass is put away while she talks, as her
/// windows stand where it turns.
std::string challengerScripts()
{
    return concat(scriptOf(Challenger, 0), "\n", talkerBody(), R"(    SetSprite #0 #0
    End
)",
                  scriptOf(Challenger, 2), R"(
    HideFieldHud
    Message msg0 1
    MessageChoice 0x14
    WaitMessageClosed
    If var[014] != #4 else declined
    If var[014] == #2 else boutKeys
    Message msg6 1
    WaitMessageClosed
    Jump keysTold
boutKeys:
    Message msg5 1
    WaitMessageClosed
keysTold:
    If var[014] == #1 else notPlain
    StartSkirrow #0 #0 #0 #1 #1 #0
    Jump fought
notPlain:
    If var[014] == #2 else edge
    StartSkirrow #1 #0 #0 #0 #0 #0
    Jump fought
edge:
    StartSkirrow #2 #0 #0 #1 #1 #0
fought:
    WaitTransition
    GetSkirrowResult var[406]
    If var[406] != #0 else declined
    If var[406] != #127 else overTheEdge
    If var[406] < #128 else lost
    Message msg2 1
    WaitMessageClosed
    ShowFieldHud
    End
lost:
    Message msg3 1
    WaitMessageClosed
    ShowFieldHud
    End
overTheEdge:
    Message msg4 1
    WaitMessageClosed
    ShowFieldHud
    End
declined:
    Message msg1 1
    WaitMessageClosed
    ShowFieldHud
    End
)");
}

std::string upOntoTheIsland(bool strand)
{
    return strand ? concat("ExitToWorldMap #", kIslandStrandPlace, " #", kIslandStrandEntrance, " #-1 #", kIslandScene)
                  : concat("ExitToWorldMap #", kIslandStonesPlace, " #", kIslandStonesEntrance, " #-1 #", kIslandScene);
}

std::string scripts(u16 scene, bool challenger)
{
    return scriptText(
        {.waysIn = {{0, 0, Facing::North, kCameraLookingNorth},
                    {0, 10, Facing::North, kCameraLookingNorth},
                    {kStrandLandingX, kStrandLandingZ, Facing::North, kCameraLookingNorth},
                    {0, 0, Facing::North, kCameraLookingNorth},
                    {-30, 0, Facing::North, kCameraLookingNorth}},
         .song = SongNumber::Morning,
         .actors = concat(doorScripts(WayHome, concat("ChangeMap #", kSquareMap, " #0")),
                          doorScripts(Stones, concat("ExitToWorldMap #", kIslandMeadowPlace, " #0 #-1 #", scene)),
                          challenger ? concat(challengerScripts(), talkReachScripts(ChallengerReach, Challenger))
                                     : std::string(),
                          southPathScripts(IslandWay, upOntoTheIsland(challenger), kHalfWidth))});
}

/// What the bout's keys do, as the pilot tells them.
std::string boutKeys()
{
    using enum corvath::BindingAction;
    return concat("The directions drive Bramble,\nthe left-hand gear. ", buttonAndKeysOf(Square), ", ",
                  buttonAndKeysOf(Cross), "\nand ", buttonAndKeysOf(R1), " strike.{page}", buttonAndKeysOf(Circle),
                  " boosts, ", buttonAndKeysOf(Triangle), " jumps,\n", buttonAndKeysOf(L1), " guards and\n",
                  buttonAndKeysOf(Start), " pauses.");
}

/// The same of the arena's menus.
std::string menuKeys()
{
    using enum corvath::BindingAction;
    return concat("The arena's menus take the\ndirections, ", buttonAndKeysOf(Cross), " and ", buttonAndKeysOf(Circle),
                  ".");
}

void addShoreMap(DiscBuilder& disc, s32 map, Material standing, Material ground, u16 scene, bool challenger)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    placeActor(actors, WayHome, doorAt({s16(-kHalfWidth + 4), 0, kWayHomeZ}));
    placeActor(actors, Stones, doorAt({0, 0, kSpotZ}));
    // The stones have no pilot: her number stands empty there.
    constexpr MapPoint kChallengerPlace{70, 0, -20};
    placeActor(actors, Challenger, challenger ? figureAt(kChallengerPlace) : ActorDefinition{});
    placeActor(actors, IslandWay, southPathAt(kHalfDepth));
    if (challenger)
        placeActor(actors, ChallengerReach, talkReachAt(kChallengerPlace));
    MapArt shore = mapOf(planOf(ground), buildScenery(standing, ground, challenger), scripts(scene, challenger),
                         std::move(actors));
    shore.walkmesh = withCameraLayer({makeWalkmeshLayer(walkedPlanOf(ground).faces())}, {0}, kDefaultCameraReach);
    // The sprite blocks are laid out as on every map, with one figure's file in them.
    shore.spriteFiles = {makeFigureSprite(kShepherdLook)};
    shore.spriteSlots = spriteSlotsFor(1);
    if (challenger)
        shore.messages = {{"A bout of Skirrow on the sand?\n   One plain round!\n   Pick in the arena's menus.\n   "
                           "Edge rule: low HP ends it!\n   Not today.",
                           0, 5},
                          "Another tide, then.",
                          "Bramble has the better of\nThistle today. Well fought!",
                          "Thistle wins this one. Come\nback for another any time.",
                          "Right to the edge! That was\nno bout for the faint.",
                          boutKeys(),
                          menuKeys()};
    addMap(disc, map, shore);
}

} // namespace

void addShore(DiscBuilder& disc)
{
    addShoreMap(disc, kStonesMap, Material::Stone, Material::Grass, 16, false);
    addShoreMap(disc, kStrandMap, Material::Planks, Material::Sand, 18, true);
}

} // namespace sample
