// Map 3, the meadow beyond the square's east gate: a cobbled path through long grass between low fences, where field
// rats and a mole come up out of the grass at whoever walks there. A shepherd at the path's far end warns of them and
// points the way on over the stile, a bandit waits by the path for whoever speaks to him, the old warden keeps the
// north fence against all comers, and the gate at its west end leads back into the square. At its east end a stile
// leads out onto the island.
#include "Game/Actors.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"
#include "base/Strings.h"

#include <cstring>

namespace sample {
namespace {

using namespace meadow;

constexpr s16 kHalfWidth = 320;
constexpr s16 kHalfDepth = 120;
constexpr s16 kFenceHeight = 28;
constexpr s16 kGateDepth = 8;
/// The gate back into the square, in the middle of the west fence.
constexpr s16 kSquareGateHalfWidth = 24;
/// The way in from the square stands this far inside the gate, out of its reach.
constexpr s16 kWayInFromTheGate = 50;
static_assert(kWayInFromTheGate > kSideGateReachOut);
/// The stile out onto the island stands off the path, so that a walk along the path does not leave the meadow.
constexpr s16 kStileZ = -84;
constexpr s16 kStileHalfWidth = 16;
/// The path's cobbles run down the middle, the grass either side of it.
constexpr s16 kPathHalfWidth = 40;
/// A trodden way of cobbles turns off the path's east end and runs south to the stile.
constexpr s16 kSpurWest = 240;
constexpr s16 kFieldTile = 128;

enum Sprite : u32 { ShepherdSprite, BanditSprite, WardenSprite, SpriteCount };

Cell meadowCell(s16 x0, s16 z0, s16, s16)
{
    const bool path = z0 == -kPathHalfWidth;
    const bool spur = x0 == kSpurWest && z0 >= kStileZ - kStileHalfWidth && z0 < -kPathHalfWidth;
    return {Cell::Shape::Flat, 0, path || spur ? Material::Cobbles : Material::Grass};
}

const FloorPlan kPlan{.xs = {-320, -160, 0, 160, kSpurWest, 320},
                      .zs = {-120, kStileZ - kStileHalfWidth, kStileZ + kStileHalfWidth, -40, 40, kHalfDepth},
                      .cellAt = meadowCell};
/// The floor that the party walks on ends a body's radius short of the north fence: the field stops a walker's middle
/// a little short of the floor's end, so his whole body stands in front of the fence, which the camera sees beyond
/// him, and its rail is never drawn across him. The south fence stands in front of him and the others beside him, so
/// they keep the floor to their lines, and the gate and the stile in them are reached as before.
const FloorPlan kWalkedPlan{
    .xs = kPlan.xs,
    .zs = {-120, kStileZ - kStileHalfWidth, kStileZ + kStileHalfWidth, -40, 40, kHalfDepth - kFigureRadius},
    .cellAt = meadowCell};

/// Stone steps up to the fence's top on either side of it, between two posts that stand taller than the fence and
/// than a man, with a worn plank over the top, and beyond it a sandy road on over the island: seen from anywhere in
/// the meadow, the one way over the fence.
void buildStile(MeshBuilder& mesh)
{
    const Surface stone = surfaceOf(Material::Stone), stoneTop = surfaceOf(Material::Stone, 112);
    const Surface post = surfaceOf(Material::Planks), postTop = surfaceOf(Material::Plaster, 120);
    const s16 north = kStileZ + kStileHalfWidth, south = kStileZ - kStileHalfWidth;
    constexpr s16 kFenceEast = kHalfWidth + 16, kPostHeight = 80, kRoadEnd = 7 * kFieldTile;
    mesh.box({kHalfWidth - 24, -10, south}, {kHalfWidth, 0, north}, stone, stoneTop)
        .box({kHalfWidth - 12, -20, south}, {kHalfWidth, -10, north}, stone, stoneTop)
        .box({kFenceEast, -20, south}, {kFenceEast + 12, 0, north}, stone, stoneTop)
        .box({kFenceEast + 12, -10, south}, {kFenceEast + 24, 0, north}, stone, stoneTop)
        .box({kHalfWidth - 2, -kFenceHeight - 4, south}, {kFenceEast + 2, -kFenceHeight, north}, postTop, postTop);
    for (const s16 z : {s16(south - 8), north})
        mesh.box({kHalfWidth - 2, -kPostHeight, z}, {kFenceEast + 2, 0, s16(z + 8)}, post, postTop);
    constexpr int kRoadTiles = 4;
    constexpr s16 kRoadTile = (kRoadEnd - kFenceEast - 24) / kRoadTiles;
    mesh.grid({kFenceEast + 24, -1, north}, {kRoadTile, 0, 0}, {0, 0, -2 * kStileHalfWidth}, kRoadTiles, 1,
              surfaceOf(Material::Sand));
}

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface rail = surfaceOf(Material::Planks), post = surfaceOf(Material::Planks, 96);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, kFenceHeight, 16}, post, rail);
    // The gate back into the square stands proud of the west fence, as the doors do of their walls.
    mesh.box({-kHalfWidth, -48, -kSquareGateHalfWidth}, {-kHalfWidth + kGateDepth, 0, kSquareGateHalfWidth},
             surfaceOf(Material::Door), post);
    // And the stile over the east fence, at the end of the way that turns off the path, where a road goes on over
    // the island.
    buildStile(mesh);
    // Tufts of the long grass the rats hide in, and a few stones.
    const Surface tuft = surfaceOf(Material::Grass, 96), stone = surfaceOf(Material::Stone, 112);
    for (const auto& [x, z] : {std::pair{-220, 80}, {-90, -90}, {60, 90}, {190, -80}, {250, 70}})
        mesh.box({s16(x - 14), -14, s16(z - 10)}, {s16(x + 14), 0, s16(z + 10)}, tuft, tuft);
    for (const auto& [x, z] : {std::pair{-140, 96}, {120, -100}})
        mesh.box({s16(x - 10), -8, s16(z - 8)}, {s16(x + 10), 0, s16(z + 8)}, stone, stone);
    // The meadow runs on beyond the fences, south under the camera and north to a line of trees.
    const Surface field = surfaceOf(Material::Grass, 112);
    mesh.grid({-7 * kFieldTile, 0, -kHalfDepth - 16}, {kFieldTile, 0, 0}, {0, 0, -kFieldTile}, 14, 2, field);
    mesh.grid({-7 * kFieldTile, 0, kHalfDepth + 16 + 2 * kFieldTile}, {kFieldTile, 0, 0}, {0, 0, -kFieldTile}, 14, 2,
              field);
    // And east and west of them, between those two.
    constexpr s16 kOuterX = kHalfWidth + 16, kSideTile = (7 * kFieldTile - kOuterX) / 4;
    for (const s16 west : {s16(-7 * kFieldTile), kOuterX})
        mesh.grid({west, 0, kHalfDepth + 16}, {kSideTile, 0, 0}, {0, 0, -(kHalfDepth + 16)}, 4, 2, field);
    const Surface trunk = surfaceOf(Material::Planks, 72), leaves = surfaceOf(Material::Grass, 80);
    for (const s16 x : {-300, -170, -40, 90, 220, 330}) {
        const s16 z = static_cast<s16>(kHalfDepth + 90 + (x / 10 % 3) * 20);
        mesh.box({s16(x - 8), -60, s16(z - 8)}, {s16(x + 8), 0, s16(z + 8)}, trunk, trunk)
            .box({s16(x - 40), -130, s16(z - 36)}, {s16(x + 40), -56, s16(z + 36)}, leaves, leaves);
    }
    return mesh.model();
}

/// The rats come up about once in each minute of walking; now and then they let the party by. A window of 2,160
/// steered frames (72 seconds, at 30 field frames a second) holds one mark, anywhere in it, and at the mark the rats
/// come three times in four (their weight 3 against the draw's 3 + 1). Arriving in the meadow, or back from a battle,
/// starts a window, so the next fight comes after 3/4 x 1/2 + 1/4 x (1 + 5/6) = 5/6 of a window on average: a minute.
constexpr int kEncounterPeriod = 2160;
constexpr int kEncountersInAPeriod = 1;
constexpr u8 kRatsWeight = 3;

/// The map's battle setups, by the groups its scripts name, and the weight of each as an encounter: only the rats
/// come up out of the grass; the bandit and the warden fight whoever speaks to them.
enum BattleGroup : u8 { RatsGroup, BanditGroup, WardenGroup };
static_assert(RatsGroup == kBanditChainedSetup, "the bandit's rats follow his battle");

Bytes battleBlock()
{
    Bytes block(16 * 32 + 16, 0);
    const auto place = [&](BattleGroup group, const std::array<u8, 32>& setup) {
        std::memcpy(block.data() + 32 * group, setup.data(), setup.size());
    };
    place(RatsGroup, fieldRatsBattle());
    place(BanditGroup, banditBattle());
    place(WardenGroup, wardenBattle());
    block[16 * 32 + RatsGroup] = kRatsWeight;
    return block;
}

/// The bandit stands alone by the path, and answers from farther to his side than the others, a step away.
constexpr s16 kBanditReachHalfWidth = 96;

/// Where the bandit steps up to when spoken to: beside the hero on her row, on his side of her, this far from her
/// middle, so that the two stand apart on screen. Spoken to from the path behind him, where the camera draws her
/// figure inside his, she would otherwise hear him with the two run together.
constexpr s16 kBanditStepsUpBeside = 64;
static_assert(kBanditStepsUpBeside > kTalkerHalfWidth + kFigureRadius / 2);

/// The bandit stands by the path until he has fought, and is then gone: removed, not only hidden, so that nobody
/// talks to him or walks into him where he stood. Spoken to, he first steps up beside the hero, in a straight line
/// that the party standing about her cannot stop, stands there on the floor and faces her. The warden is always there,
/// and opens each of his battles in the next of his ways.
std::string challengerScripts()
{
    const std::string opening = concat("var[", hexUpper(kWardenOpeningVariable, 3), "]");
    return concat(scriptOf(Bandit, 0), "\n", talkerBody(), R"(    SetSprite #)", BanditSprite, R"( #0
    IfFlag )",
                  flagText(StoryFlag::BanditMet), R"( banditWaits
    RemoveActor )",
                  actorName(Bandit), R"(
banditWaits:
    End
)",
                  scriptOf(Bandit, 2), R"(
    DisableControls
    HideFieldHud
; The place beside the hero, into var[420] and var[422].
    GetActorPosition party0 var[420] var[422] var[424]
    GetActorPosition self var[426] var[428] var[42A]
    If var[420] < var[426] else heroEastOfTheBandit
    AddVar var[420] #)",
                  kBanditStepsUpBeside, R"(
    Jump banditStepsUp
heroEastOfTheBandit:
    SubVar var[420] #)",
                  kBanditStepsUpBeside, R"(
banditStepsUp:
    MoveTo 0 var[420] var[422] var[424]
    MoveTo 1
; A move leaves him in the air, drawn with no shadow and held by no floor, until he is set down on it.
    SetPosition var[420] var[422]
    FaceActor party0
    TurnToActor party0 self
    EnableControls
    Message msg1 0
    WaitMessageClosed
    ShowFieldHud
    SetFlag )",
                  flagText(StoryFlag::BanditMet), R"(
    Battle #)",
                  BanditGroup, R"(
    WaitTransition
    RemoveActor )",
                  actorName(Bandit), R"(
    End
)",
                  scriptOf(Warden, 0), "\n", talkerBody(), R"(    SetSprite #)", WardenSprite, R"( #0
    End
)",
                  scriptOf(Warden, 2), R"(
    HideFieldHud
    Message msg2 0
    WaitMessageClosed
    ShowFieldHud
    IncVar )",
                  opening, R"(
    If )",
                  opening, R"( < #)", kWardenOpenings + 1, R"( else wardenFirstOpening
    Jump wardenOpeningChosen
wardenFirstOpening:
    SetVar )",
                  opening, R"( #1
wardenOpeningChosen:
    SetBattleKind 1 )",
                  opening, R"(
    Battle #)",
                  WardenGroup, R"(
    WaitTransition
    End
)");
}

std::string scripts()
{
    const std::string director = concat("    SetEncounterRate #", kEncounterPeriod, " #", kEncountersInAPeriod, "\n");
    const std::string outOntoTheIsland =
        concat("ExitToWorldMap #", kIslandMeadowPlace, " #", kIslandMeadowEntrance, " #-1 #", kIslandScene);
    return scriptText(
        {.waysIn = {{-kHalfWidth + kWayInFromTheGate, 0, Facing::East}, {270, kStileZ, Facing::West}},
         .song = SongNumber::Road,
         .director = director,
         .resumed = director,
         .actors = concat(
             scriptOf(Shepherd, 0), "\n", talkerBody(), R"(    SetSprite #0 #0
    End
)",
             scriptOf(Shepherd, 2), R"(
    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
    End
)",
             sideGateScripts(SquareGate, concat("ChangeMap #", kSquareMap, " #2"), kSquareGateHalfWidth),
             challengerScripts(), doorScripts(EastRoad, outOntoTheIsland), talkReachScripts(ShepherdReach, Shepherd),
             talkReachScripts(BanditReach, Bandit, kBanditReachHalfWidth), talkReachScripts(WardenReach, Warden))});
}

} // namespace

void addMeadow(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({-270, 0, 0});
    constexpr MapPoint kShepherdPlace{270, 0, 60}, kBanditPlace{130, 0, -80}, kWardenPlace{-120, 0, 88};
    placeActor(actors, Shepherd, figureAt(kShepherdPlace));
    placeActor(actors, SquareGate, sideGateAt({-kHalfWidth, 0, 0}));
    placeActor(actors, Bandit, figureAt(kBanditPlace));
    placeActor(actors, Warden, figureAt(kWardenPlace));
    placeActor(actors, EastRoad, doorAt({kHalfWidth - 4, 0, kStileZ}));
    placeActor(actors, ShepherdReach, talkReachAt(kShepherdPlace));
    placeActor(actors, BanditReach, talkReachAt(kBanditPlace));
    placeActor(actors, WardenReach, talkReachAt(kWardenPlace));

    MapArt meadow = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    meadow.walkmesh = withCameraLayer({makeWalkmeshLayer(kWalkedPlan.faces())}, {0}, kDefaultCameraReach);
    meadow.spriteFiles = {makeFigureSprite(kShepherdLook), makeFigureSprite(kBanditLook),
                          makeFigureSprite(kWardenLook)};
    meadow.spriteSlots = spriteSlotsFor(SpriteCount);
    // By the stile, he points a newcomer on: to the island's wild grass, where the encounters are, and to the strand.
    meadow.messages = {
        "Mind the long grass: the rats\nare bold this year. Stay on\nthe path, or fight them off!{page}\n"
        "Over the stile lies the\nisland. Up north its grass\ngrows wild: more rats there.{page}\n"
        "And down south, the strand,\nwhere a pilot fights bouts\nof Skirrow with all comers.",
        "Hold it. This path is mine,\nand so is what you carry.",
        "Nobody beats me. My first\nblow fells you all. Try me."};
    meadow.battles = battleBlock();
    addMap(disc, kMeadowMap, meadow);
}

} // namespace sample
