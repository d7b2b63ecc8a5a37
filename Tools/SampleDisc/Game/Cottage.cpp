// Map 2, the cottage behind the square's north door: one plank-floored room with a table, where the old
// keeper of the well waits with a question. While he tells of the well the room sways, and it dissolves back
// into itself when he is done. A door in its north wall opens on his garden.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"

#include <array>

namespace sample {
namespace {

using namespace cottage;

constexpr s16 kWidth = 160;
constexpr s16 kDepth = 120;
constexpr s16 kWallHeight = 120;
constexpr s16 kDoorDepth = 8;
// The guest book lies in the middle of the table, which spans x 40 to 100 and z 40 to 120. Its body is the table's,
// with room round it that keeps the hero's own out of the table: Cross opens the book from wherever the hero stands at
// the table, and from a body's width short of it. In front of the table, where the camera looks down over his back,
// he stops farther out, or his head would be drawn over the book.
constexpr s16 kBookX = 70;
constexpr s16 kBookZ = 80;
constexpr s16 kTableHalfWidth = 30, kTableHalfDepth = 40;
/// The book's body: the table with room round it.
constexpr s16 kBookHalfWidth = kTableHalfWidth + kFigureRadius + 8,
              kBookHalfDepth = kTableHalfDepth + 2 * kFigureRadius;
/// Cross reaches the book facing the table's front, which lies before the book's middle.
constexpr s16 kBookReachTowardCamera = kTalkReachTowardCamera + kTableHalfDepth;

enum Sprite : u32 { KeeperSprite, TobinSprite, IsaSprite, BramSprite, SpriteCount };

constexpr MapPoint kGardenDoorPlace{0, 0, 116};
/// Where the hero comes in from the square.
constexpr s16 kFromTheSquareZ = -50;
/// The room is small and far below the camera: a hero in line with the garden's door covers its foot from half way
/// across the room, and Cross takes him through from there, short of the way in from the square. That is as far out
/// as the book's body answers Cross, which it does beside the door's way too: there the door, which comes first, takes
/// a hero who faces it.
constexpr s16 kGardenDoorReachHalfDepth = kGardenDoorPlace.z - (kBookZ - kBookHalfDepth);
static_assert(kGardenDoorPlace.z - kGardenDoorReachHalfDepth - 16 > kFromTheSquareZ);
/// Across, the door takes him while his figure covers the door, and no farther: Cross reaches a figure's radius
/// beyond the reach, which is as wide as the door. The table begins there, and a hero at its south side who faces
/// it opens the book.
constexpr s16 kGardenDoorHalfWidth = 24;
static_assert(kGardenDoorPlace.x + kGardenDoorHalfWidth + kFigureRadius == kBookX - kTableHalfWidth);

/// Where whoever waits by the guest book stands: at the table's east end, in line with its south edge and drawn whole
/// against the east wall, out of the ways to the doors. The book's body comes first and answers Cross 16 beyond itself
/// whichever way the hero faces, east to within a figure's width of the wall: so his own body reaches out south of
/// that, and a hero below him, up against him or a step short of him, is his.
constexpr MapPoint kWaitingPlace{kWidth - kFigureRadius, 0, kBookZ - kTableHalfDepth};
static_assert(kWaitingPlace.z - kTalkerHalfDepth < kBookZ - kBookHalfDepth - 16);
/// Across, Cross reaches the book from in front of the table and a step beyond its ends, and east no farther: its reach
/// comes first, and ends short of the ground below whoever waits by it, where a hero who faces him from a step and more
/// below him, as far out as where their pictures meet, would face the middle of the book's reach too.
constexpr s16 kBookReachHalfWidth = kTableHalfWidth + 10;
static_assert(kBookX + kBookReachHalfWidth + 16 < kWaitingPlace.x - kFigureRadius);
/// The friends who may wait, by their character numbers.
constexpr u32 kTobin = 1, kIsa = 2, kBram = 4;

Cell cottageCell(s16 x0, s16 z0, s16, s16)
{
    if (x0 == 40 && z0 == 40)
        return {Cell::Shape::Hole};
    return {Cell::Shape::Flat, 0, Material::Planks};
}

/// The floor as it is drawn, from wall to wall.
const FloorPlan kFloor{.xs = {-kWidth, -40, 40, 100, kWidth}, .zs = {-kDepth, -40, 40, kDepth}, .cellAt = cottageCell};
/// The floor as it is walked stops short of the east and west walls: walking keeps a figure's middle a few units inside
/// its edge, so that one stopped against either wall is drawn whole in front of it, not half inside it.
constexpr s16 kWalkedHalfWidth = kWidth - kFigureRadius + 4;
const FloorPlan kPlan{
    .xs = {-kWalkedHalfWidth, -40, 40, 100, kWalkedHalfWidth}, .zs = {-kDepth, -40, 40, kDepth}, .cellAt = cottageCell};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kFloor.draw(mesh, 80, Material::Planks);
    const Surface plaster = surfaceOf(Material::Plaster), beam = surfaceOf(Material::Planks, 96);
    buildWalls(mesh, {-kWidth, -kDepth, kWidth, kDepth, kWallHeight, 20}, plaster, beam);
    // The garden's door stands proud of the north wall in a frame of its own, as the square's does: laid flat a unit
    // before the wall, it was lost in it.
    mesh.box({-kGardenDoorHalfWidth, -72, kDepth - kDoorDepth}, {kGardenDoorHalfWidth, 0, kDepth},
             surfaceOf(Material::Door), beam);
    // A mat before the way out, in the low south wall that the camera looks over.
    mesh.quad({{{-28, -1, -96}, {28, -1, -96}, {-28, -1, -kDepth}, {28, -1, -kDepth}}}, surfaceOf(Material::Door));
    // The table, on four short legs, over a floor in its shade: the walkmesh has a hole where it stands, which
    // the floor's plan leaves undrawn.
    mesh.quad({{{40, 0, 120}, {100, 0, 120}, {40, 0, 40}, {100, 0, 40}}}, surfaceOf(Material::Planks, 64));
    mesh.box({40, -34, 40}, {100, -28, 120}, beam, surfaceOf(Material::Planks));
    for (const s16 x : {44, 90})
        for (const s16 z : {44, 110})
            mesh.box({x, -28, z}, {static_cast<s16>(x + 6), 0, static_cast<s16>(z + 6)}, beam, beam);
    // The keeper's guest book, open in the middle of the table, where its actor stands.
    mesh.box({kBookX - 12, -37, kBookZ - 10}, {kBookX + 12, -34, kBookZ + 10}, surfaceOf(Material::Door),
             surfaceOf(Material::Plaster));
    return mesh.model();
}

/// Goes on when one of the friends is out of the party and still free to go with it, which is who Member Change
/// offers and who stands by the book; else jumps to `nobody`. Labels begin with `prefix`. The one who waited when
/// the story was cleared stays behind in the valley, no longer free: then nobody waits.
std::string ifNobodyWaits(std::string_view prefix, std::string_view nobody)
{
    std::string text;
    for (const u32 friendOut : {kBram, kIsa, kTobin})
        text += concat("    IfCharacterInParty ", friendOut, " ", prefix, friendOut, "\n");
    text += concat("    Jump ", nobody, "\n");
    for (const u32 friendOut : {kBram, kIsa, kTobin})
        text += concat(prefix, friendOut, ":\n    IfCharacterAvailable ", friendOut, " ", nobody, "\n    Jump ", prefix,
                       "Waits\n");
    return concat(text, prefix, "Waits:\n");
}

/// The keeper's guest book on the table: the first time, the hero signs it with the name she chooses; after that it
/// is where the friends who wait in the cottage change places with those who go on. Member Change shows no title
/// and no keys of its own, so the book says them first; and while nobody waits (until Bram has joined, and in a
/// cleared game), the book says so in place of a screen with nobody on it.
std::string guestBookScripts()
{
    return concat(scriptOf(GuestBook, 0), "\n", solidThingBody(kBookHalfWidth, kBookHalfDepth), "    End\n",
                  scriptOf(GuestBook, 2), R"(
    IfFlag )",
                  flagText(StoryFlag::HeroNamed), R"( notYetNamed
    IfFlag )",
                  flagText(StoryFlag::BramJoined), R"( nobodyWaits
)",
                  ifNobodyWaits("bookFriend", "nobodyWaitsNow"), R"(    HideFieldHud
    Message msg6 1
    WaitMessageClosed
    ShowFieldHud
    OpenMemberChange #1
    WaitMenu
    End
nobodyWaits:
    HideFieldHud
    Message msg7 1
    WaitMessageClosed
    ShowFieldHud
    End
nobodyWaitsNow:
    HideFieldHud
    Message msg9 1
    WaitMessageClosed
    ShowFieldHud
    End
notYetNamed:
    HideFieldHud
    Message msg4 1
    WaitMessageClosed
    ShowFieldHud
    OpenNameEntry #0
    WaitMenu
    SetFlag )",
                  flagText(StoryFlag::HeroNamed), R"(
    HideFieldHud
    Message msg5 1
    WaitMessageClosed
    ShowFieldHud
    End
)");
}

/// Once Bram has joined, one of the friends is always out of the party, Wren leading it: that one stands by the book
/// and says so, while he is free to go with it (`ifNobodyWaits`). Before that nobody waits.
std::string waitingScripts()
{
    constexpr std::array<std::pair<u32, Sprite>, 3> kLooks{
        {{kBram, BramSprite}, {kIsa, IsaSprite}, {kTobin, TobinSprite}}};
    std::string whoWaits;
    for (const auto& [friendOut, sprite] : kLooks)
        whoWaits += concat("    IfCharacterInParty ", friendOut, " byTheBook", friendOut, "\n");
    whoWaits += "    Jump nobodyByTheBook\n";
    for (const auto& [friendOut, sprite] : kLooks)
        whoWaits += concat("byTheBook", friendOut, ":\n    IfCharacterAvailable ", friendOut,
                           " nobodyByTheBook\n    SetSprite #", sprite, " #0\n    End\n");
    return concat(scriptOf(Waiting, 0), "\n", talkerBody(),
                  "; Whoever waits stands looking south, out into the room, toward whoever comes in.\n"
                  "    SetFacingCode 1\n    IfFlag ",
                  flagText(StoryFlag::BramJoined), " nobodyByTheBook\n", whoWaits, "nobodyByTheBook:\n    RemoveActor ",
                  actorName(Waiting), "\n    End\n", scriptOf(Waiting, 2), R"(
    HideFieldHud
    Message msg8 1
    WaitMessageClosed
    ShowFieldHud
    End
)");
}

std::string scripts()
{
    return scriptText(
        {.waysIn = {{0, kFromTheSquareZ, Facing::North}, {0, 50, Facing::South}},
         .song = SongNumber::Morning,
         .actors =
             concat(scriptOf(Keeper, 0), "\n", talkerBody(), R"(    SetSprite #0 #0
    End
)",
                    scriptOf(Keeper, 2), R"(
    IfFlag )",
                    flagText(StoryFlag::KeeperTold), R"( notYetTold
    HideFieldHud
    Message msg3 1
    WaitMessageClosed
    ShowFieldHud
    End
notYetTold:
    HideFieldHud
    MessageAtActor party0 msg0 1
    MessageChoice 0x12
    WaitMessageClosed
    ShowFieldHud
    If var[014] == #1 else declined
    SetFlag )",
                    flagText(StoryFlag::KeeperTold), R"(
    ScreenWave #6 #4 #600 #500 #120 #90 #30
    HideFieldHud
    Message msg1 1
    WaitMessageClosed
    ShowFieldHud
    ScreenWaveControl 0 #20
    ScreenDissolve1 #40
    End
declined:
    HideFieldHud
    Message msg2 1
    WaitMessageClosed
    ShowFieldHud
    End
)",
                    doorwayScripts(SquareDoor, concat("ChangeMap #", kSquareMap, " #1")),
                    doorwayScripts(GardenDoor, concat("ChangeMapTransition #", kGardenMap, " #0 var[3F0] #32")),
                    talkReachScripts(GardenDoorReach, GardenDoor, kGardenDoorHalfWidth, kGardenDoorReachHalfDepth),
                    guestBookScripts(), waitingScripts(), talkReachScripts(KeeperReach, Keeper),
                    talkReachScripts(GuestBookReach, GuestBook, kBookReachHalfWidth,
                                     kTalkReachBeyondCamera + kBookReachTowardCamera),
                    talkReachScripts(WaitingReach, Waiting))});
}

} // namespace

void addCottage(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, kFromTheSquareZ});
    constexpr MapPoint kKeeperPlace{-90, 0, 70}, kBookPlace{kBookX, 0, kBookZ};
    placeActor(actors, Keeper, figureAt(kKeeperPlace));
    placeActor(actors, SquareDoor, doorAt({0, 0, -116}));
    placeActor(actors, GardenDoor, doorAt(kGardenDoorPlace));
    placeActor(actors, GardenDoorReach, doorAt(kGardenDoorPlace));
    placeActor(actors, GuestBook, doorAt(kBookPlace));
    placeActor(actors, Waiting, figureAt(kWaitingPlace));
    placeActor(actors, KeeperReach, talkReachAt(kKeeperPlace));
    placeActor(actors, GuestBookReach, talkReachAt(kBookPlace, kBookReachTowardCamera));
    placeActor(actors, WaitingReach, talkReachAt(kWaitingPlace));

    MapArt cottage = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    cottage.spriteFiles = {makeFigureSprite(kElderLook), makeFigureSprite(kTobinLook), makeFigureSprite(kIsaLook),
                           makeFigureSprite(kBramLook)};
    cottage.spriteSlots = spriteSlotsFor(SpriteCount);
    // The answers leave room before them for the choice hand, which stands 22 pixels into the window.
    cottage.messages = {
        {"The well? Shall I tell you?\n   Yes, please.\n   No, thank you.", 0, 3},
        "They say it was dug by the first\nfolk of the valley, and never\nfound its bottom.",
        "Another time, then.",
        "Mind you don't fall in, now.",
        "The keeper's guest book lies\nopen on the table. You sign it.",
        // A name takes more room than its mark: each stands on a line that leaves it room.
        "The ink is still wet on the\npage: {name 00}.",
        // Member Change's own keys, which its screen does not show: the party stands on the left,
        // those who wait on the right.
        "Who waits here, who goes on?\nThe book says {name 00}.{page}\n{Cross} on one who goes and one\n"
        "who waits changes them over,\nand {Circle} closes the book.",
        "Nobody waits by the book yet:\nwhoever joins you and finds no\nroom in the party waits here.",
        "I'll wait here by the book.\nIt says who goes on with you.",
        "Nobody waits by the book now:\nwhoever had no room stayed\nbehind in the valley."};
    addMap(disc, kCottageMap, cottage);
}

} // namespace sample
