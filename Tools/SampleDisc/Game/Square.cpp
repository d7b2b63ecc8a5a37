// Map 1, the village square: cobbles within walls, a well in the middle, a grassy rise up a slope on the west, a
// terrace up a stair in the north east with a chest on it, the cottage's door in the north wall and the meadow's
// gate in the east one. A child plays beyond the well, Wren's iron guardian stands parked in the south east with its
// lantern, and a greeter beside the way in tells a newcomer the keys.
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Game/Actors.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/Guardian.h"
#include "Game/KeysGuide.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"
#include "base/ByteReader.h"
#include "text/codec/GameText.h"

#include <algorithm>
#include <cstring>

namespace sample {
namespace {

using namespace square;

/// The "more" arrow's room after a window's text, in the message table's units of 4 pixels.
constexpr s32 kMoreArrowRoom = 2;

constexpr s16 kEdge = 400;
constexpr s16 kWallHeight = 96;
constexpr s16 kRise = -32;    ///< The grassy rise in the west.
constexpr s16 kTerrace = -48; ///< The terrace, whose west and south edges are ledges.
constexpr s16 kDoorDepth = 8;
/// The meadow's gate stands north of the middle of the east wall, clear of the way along it to the stair.
constexpr s16 kMeadowGateZ = 100;
/// The gate is as wide as the guardian, which goes out through it.
constexpr s16 kMeadowGateHalfWidth = 40;
constexpr s16 kMeadowGateHeight = 80;
/// The gate is touched in a box along the wall before it, which reaches 16 units past the actor's own: along the wall
/// as far as any gate in a side wall reaches, where a figure's head, as the camera sees it, meets the planks' foot
/// and the guardian's tall body covers them, and as far out from the wall as the guardian's rider, in its middle,
/// comes up to it. The way in from the meadow lies clear of it.
constexpr s16 kGateBoxMiddleZ = kMeadowGateZ - (kSideGateReachSouth - kSideGateReachNorth) / 2;
constexpr int kGateBoxHalfWidth = 34,
              kGateBoxHalfDepth = kMeadowGateHalfWidth + (kSideGateReachSouth + kSideGateReachNorth) / 2 - 16;
/// Farther than this from the gate's middle, the leader stands outside the box in which it is touched.
constexpr int kGateTouchReach = 160;
static_assert(kGateTouchReach * kGateTouchReach >= (kGateBoxHalfWidth + 16) * (kGateBoxHalfWidth + 16) +
                                                       (kGateBoxHalfDepth + 16) * (kGateBoxHalfDepth + 16));
constexpr s16 kGreenTile = 128;
/// How near the leader must stand for the guardian to take him aboard, from its middle to his.
constexpr int kBoardingReach = 128;
/// Behind it the guardian's tall body hides him from the camera long before he comes up against it: there it takes
/// him aboard as far north of its middle as its picture covers his feet.
constexpr int kBoardingReachBehind = 272;
/// Its reach there is round a middle north of its own, near enough that the two make one reach.
static_assert(kBoardingReachBehind > kBoardingReach && kBoardingReachBehind < 3 * kBoardingReach);
/// The parked guardian's body and a figure's, whose radii keep them apart: whoever walks up to it stops within its
/// reach, from whichever side he comes.
constexpr int kGuardianBodyRadius = 40;
static_assert(kGuardianBodyRadius + kFigureRadius < kBoardingReach);
static_assert(kClimbOutDistance > kGuardianBodyRadius + kFigureRadius && kClimbOutDistance < kBoardingReach);

/// The well's curb, round the hole that the floor's plan leaves in the middle of the square.
constexpr s16 kWellHalfWidth = 40;
/// Round the curb lies a kerb of cobbles, a body's radius wide, that nobody walks on: the floor stops a walker's middle
/// a little short of where it ends, since the field looks a little past each step, so that his whole body stops beside
/// the curb. Its corners are cut: a walker who clips one slides round it, as along a wall, where a body standing in the
/// well would stop him dead.
constexpr s16 kWellKerb = kWellHalfWidth + kFigureRadius;
/// The rise's slope climbs from its foot in the south to its top, which lies south of the kerb.
constexpr s16 kRiseFoot = -240, kRiseTop = -kWellKerb;

enum Sprite : u32 { ChildSprite, ChestSprite, GreeterSprite, GuardianSprite, ShopkeeperSprite, SpriteCount };

const FloorPlan kPlan{.xs = {-400, -240, -160, -kWellKerb, -kWellHalfWidth, kWellHalfWidth, kWellKerb, 160, 240, 400},
                      .zs = {-400, kRiseFoot, -kWellKerb, -kWellHalfWidth, kWellHalfWidth, kWellKerb, 160, 240, 400},
                      .cellAt = [](s16 x0, s16 z0, s16 x1, s16) -> Cell {
                          if (x0 == -kWellHalfWidth && z0 == -kWellHalfWidth)
                              return {Cell::Shape::Hole};
                          if (x1 == -240)
                              return z0 == kRiseFoot  ? Cell{Cell::Shape::RisesNorth, kRise, Material::Grass}
                                     : z0 >= kRiseTop ? Cell{Cell::Shape::Flat, kRise, Material::Grass}
                                                      : Cell{};
                          if (x0 >= 160 && z0 == 240)
                              return {Cell::Shape::Flat, kTerrace, Material::Stone};
                          if (x0 == 240 && z0 == 160)
                              return {Cell::Shape::Stairs, kTerrace, Material::Stone};
                          return {};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Stone);
    const Surface stone = surfaceOf(Material::Stone, 112);
    buildWalls(mesh, {-kEdge, -kEdge, kEdge, kEdge, kWallHeight, 16}, surfaceOf(Material::Brick), stone);
    // A green under and beyond the low south wall, which the camera looks over.
    mesh.grid({-5 * kGreenTile, 0, -kEdge}, {kGreenTile, 0, 0}, {0, 0, -kGreenTile}, 10, 3, surfaceOf(Material::Grass));

    // The cottage, its door and its roof.
    mesh.box({-200, -150, kEdge + 16}, {80, 0, kEdge + 200}, surfaceOf(Material::Plaster), surfaceOf(Material::Roof));
    // The door stands proud of the wall in a frame of its own: laid flat a unit before the wall, it was lost in it
    // when the scene was drawn.
    mesh.box({-84, -72, kEdge - kDoorDepth}, {-36, 0, kEdge}, surfaceOf(Material::Door), stone);
    // The meadow's gate, in the east wall, stands proud of it as the door does.
    mesh.box({kEdge - kDoorDepth, -kMeadowGateHeight, kMeadowGateZ - kMeadowGateHalfWidth},
             {kEdge, 0, kMeadowGateZ + kMeadowGateHalfWidth}, surfaceOf(Material::Planks), stone);
    mesh.quad({{{-220, -190, kEdge + 108}, {100, -190, kEdge + 108}, {-220, -140, kEdge - 8}, {100, -140, kEdge - 8}}},
              surfaceOf(Material::Roof));

    mesh.box({-kWellHalfWidth, -24, -kWellHalfWidth}, {kWellHalfWidth, 0, kWellHalfWidth}, stone,
             surfaceOf(Material::Water));

    // The rise's east edge and the terrace's west and south ones are ledges, walked down and never up: a coping
    // juts out under each edge's lip, pale on top and dark in front, so that each reads as a drop and not as a step.
    constexpr s16 kLip = 8, kCopingDepth = 8;
    const Surface copingTop = surfaceOf(Material::Stone, 176), copingFront = surfaceOf(Material::Stone, 72);
    mesh.box({-240, kRise, kRiseTop}, {-240 + kLip, kRise + kCopingDepth, kEdge}, copingFront, copingTop);
    mesh.box({160 - kLip, kTerrace, 240}, {160, kTerrace + kCopingDepth, kEdge}, copingFront, copingTop);
    mesh.box({160 - kLip, kTerrace, 240 - kLip}, {240, kTerrace + kCopingDepth, 240}, copingFront, copingTop);
    return mesh.model();
}

/// A lamp post beside the guardian's place. The camera's lights light it, and the gears are lit as it is.
MdlModel buildLampPost()
{
    Surface post = surfaceOf(Material::Stone, 96);
    post.lit = true;
    const Surface lamp{.colour = {255, 224, 140}};
    MeshBuilder mesh;
    mesh.box({-5, -92, -5}, {5, 0, 5}, post, post)
        .box({-9, -108, -9}, {9, -92, 9}, lamp, lamp)
        .box({-12, -114, -12}, {12, -108, 12}, post, post);
    return mesh.model();
}

/// The east gate leads out to the meadow; the first time Wren comes to it in the guardian, the iron hound comes in at
/// it instead, and is fought in gears. The guardian belongs to the square: once the hound is beaten the gate stays
/// shut to it, and says how Wren climbs out, since no map beyond has a guardian's watch to let him out there.
std::string meadowGateScripts()
{
    // Its contacts test its box (actor flag 13), given in halves.
    std::string text = concat(scriptOf(MeadowGate, 0), "\n    SetStateFlags 0 0x2000\n    SetCollisionSize ",
                              kGateBoxHalfWidth / 2, " ", kGateBoxHalfDepth / 2, " 0 0\n    End\n");
    // The field touches the gate again in every tick in which the leader stands in its box and its touch script has
    // ended: touched, it says its words once, and then waits for the guardian to go before it ends.
    for (const int script : {2, 3}) {
        const std::string hound = concat("houndAtTheGate", script), open = concat("gateOpen", script);
        const std::string stayed = concat("guardianStays", script), gone = concat("guardianGone", script);
        const std::string waitsForTheGuardian =
            script == 2 ? std::string()
                        : concat(stayed, ":\n    Wait #1\n    IfActorWithinDistance party0 #", kGateTouchReach, " ",
                                 gone, "\n    Jump ", stayed, "\n", gone, ":\n");
        text += concat(scriptOf(MeadowGate, script), "\n    IfFlag ", flagText(StoryFlag::WrenAboard), " ", open,
                       "\n    IfFlag ", flagText(StoryFlag::HoundCame), " ", hound, R"(
    HideFieldHud
    Message msg7 0
    WaitMessageClosed
    ShowFieldHud
)",
                       waitsForTheGuardian, "    End\n", open, ":\n    ChangeMap #", kMeadowMap, " #0\n    End\n",
                       hound, ":\n    SetFlag ", flagText(StoryFlag::HoundCame), R"(
    HideFieldHud
    Message msg5 0
    WaitMessageClosed
    ShowFieldHud
    Battle #0
    WaitTransition
    End
)");
    }
    return text;
}

/// The shopkeeper by the rise sells and buys: talking to him opens shop 0.
constexpr FigureLook kShopkeeperLook{.hair = 0x584028, .coat = 0x385C88, .trim = 0xE8C060, .legs = 0x403830};
constexpr MapPoint kShopkeeperPlace{-170, 0, 20};
constexpr MapPoint kCottageDoorPlace{-60, 0, 392};
/// The camera looks down over the hero's back, so that his figure stands in the door's frame on screen from some 90
/// short of the wall: the door's threshold reaches out that far, up to 16 beyond its box, and walking in there takes
/// him through.
constexpr s16 kInTheCottageDoorsFrame = 300;
constexpr s16 kCottageThresholdHalfDepth = kCottageDoorPlace.z - 16 - kInTheCottageDoorsFrame;
static_assert(kCottageThresholdHalfDepth % 2 == 0, "a box's sizes are given in halves");
/// Out of the cottage the party stands in front of its door, clear of its frame on screen, and far enough short of
/// the threshold's reach that it does not take him straight back in.
constexpr s16 kFromTheCottageZ = 290;
static_assert(kInTheCottageDoorsFrame - kFromTheCottageZ >= kFigureRadius / 2);
/// The child stands west of the way down below the terrace's ledge, so that his body leaves the ground there open,
/// three bodies and more clear of the well's corner; far enough below the cottage's door that a party come out of it
/// walks east below the door on its row and a step further down past him; and a little south of the middle of the
/// floor's tile under him (160 to 240), which is drawn over his shadow where he stands at its middle or north of it.
constexpr MapPoint kChildPlace{80, 0, 194}, kChestPlace{320, kTerrace, 330}, kGreeterPlace{-150, 0, -270};
static_assert(kFromTheCottageZ - (kChildPlace.z + kTalkerHalfDepth) >= 2 * kFigureRadius);
static_assert(kChildPlace.z > 160 && kChildPlace.z < (160 + 240) / 2);

/// The cottage door's scripts. Its threshold reaches out into the square, where an earlier build of this map let the
/// hero stand, and a save or a state made there sets him down inside it: the field touches the door in every tick in
/// which the leader stands in its box, and would take him in at once. So the door takes him through only as he walks
/// in, north or across, not while he stands where he was set down nor as he walks away south: its watch keeps where the
/// leader stood in the tick before, from the map's first tick.
std::string cottageDoorScripts()
{
    const std::string way = concat("ChangeMap #", kCottageMap, " #0");
    return concat(scriptOf(CottageDoor, 0), "\n", talkerBody(kDoorwayHalfWidth, kCottageThresholdHalfDepth), R"(    End
)",
                  scriptOf(CottageDoor, 1), R"(
cottageDoorWatch:
    GetActorPosition party0 var[430] var[432] var[43C]
    Wait #1
    Jump cottageDoorWatch
)",
                  scriptOf(CottageDoor, 2), "\n    ", way, "\n    End\n", scriptOf(CottageDoor, 3), R"(
    GetActorPosition party0 var[434] var[436] var[43C]
    If var[436] < var[432] else cottageDoorNotAway
    Jump cottageDoorStays
cottageDoorNotAway:
    If var[436] == var[432] else cottageDoorThrough
    If var[434] == var[430] else cottageDoorThrough
cottageDoorStays:
    SetVar var[430] var[434]
    SetVar var[432] var[436]
    End
cottageDoorThrough:
    )",
                  way, "\n    End\n");
}

std::string shopkeeperScripts()
{
    return concat(scriptOf(Shopkeeper, 0), "\n", talkerBody(), "    SetSprite #", ShopkeeperSprite, " #0\n    End\n",
                  scriptOf(Shopkeeper, 2), R"(
    HideFieldHud
    Message msg6 0
    WaitMessageClosed
    ShowFieldHud
    OpenShop #0
    WaitMenu
    End
)");
}

/// The leader's scripts that keep the guardian's rider, whose middle the floor stops only a little short of the
/// walls, far enough from them that the guardian's arms stay out of them, and that free the rider on foot again.
constexpr int kRiderKeptOffTheWalls = 5, kRiderLetFree = 6;
constexpr s16 kRiderReach = kEdge - kGuardianHalfSpan;
static_assert(kGuardianParking.x + kBoardingReach < kRiderReach && kGuardianParking.z - kBoardingReach > -kRiderReach &&
                  kGuardianParking.z + kBoardingReachBehind < kRiderReach,
              "wherever Wren boards, she is inside the guardian's bounds");
/// A rider who runs at a bound stops up to a step short of it.
constexpr int kRunningStep = 12;
/// Where the box in which the east gate is touched begins, 16 short of its own west side.
constexpr int kGateTouchedFrom = kEdge - 8 - kGateBoxHalfWidth - 16;
static_assert(kGateTouchedFrom <= kRiderReach - kRunningStep, "the rider comes up to the east gate");

/// The way in from the meadow, clear of the box in which the gate is touched.
constexpr s16 kWayInFromTheMeadow = 340;
static_assert(kWayInFromTheMeadow < kGateTouchedFrom);

std::string riderBoundsScripts()
{
    // South west, south east, north east and north west: each edge has the inside on its left.
    return concat(scriptOf(Leader, kRiderKeptOffTheWalls), "\n    SetMoveBounds #", -kRiderReach, " #", -kRiderReach,
                  " #", kRiderReach, " #", -kRiderReach, " #", kRiderReach, " #", kRiderReach, " #", -kRiderReach, " #",
                  kRiderReach, "\n    End\n", scriptOf(Leader, kRiderLetFree), "\n    FreeMoveBounds\n    End\n");
}

std::string scripts()
{
    return scriptText(
        {.waysIn = {{-60, -300, Facing::North},
                    {-60, kFromTheCottageZ, Facing::South},
                    {kWayInFromTheMeadow, kMeadowGateZ, Facing::West}},
         .song = SongNumber::Morning,
         .resumed = concat("    StartScript ", actorName(Guardian), " script4@6\n"),
         .actors = concat(scriptOf(Child, 0), "\n", talkerBody(), R"(    SetSprite #0 #0
    End
)",
                          scriptOf(Child, 2), R"(
    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
    End
)",
                          scriptOf(Chest, 0), "\n", talkerBody(), R"(    SetSprite #1 #0
    IfFlag )",
                          flagText(StoryFlag::ChestOpened), R"( stillClosed
    SetIdleAnimation )",
                          kOpenChestAnimation, R"(
stillClosed:
    End
)",
                          scriptOf(Chest, 2), R"(
    IfFlag )",
                          flagText(StoryFlag::ChestOpened), R"( closed
    HideFieldHud
    Message msg2 0
    WaitMessageClosed
    ShowFieldHud
    End
closed:
    SetFlag )",
                          flagText(StoryFlag::ChestOpened), R"(
    SetIdleAnimation )",
                          kOpenChestAnimation, R"(
    GiveItem #1
    HideFieldHud
    Message msg1 0
    WaitMessageClosed
    ShowFieldHud
    End
)",
                          cottageDoorScripts(), scriptOf(Guardian, 0), R"(
    SetGearPoolSize #64
    SetGearModel #0
    ParkedGear #0
; The party's own sprite stood for the guardian: it takes its own, which its rider shows while aboard. Taking a
; sprite makes an actor one to bump into, but the guardian's rider climbs out where it stands, inside its body: it
; keeps a new actor's collisions, without contacts, until its watch finds nobody aboard and the leader clear of it.
; Then it stops whoever walks into it, within its reach on every side.
    SetSprite #)",
                          GuardianSprite, R"( #0
    SetCollisionFlags #0x0D
    SetCollisionSize 0 0 0 )",
                          kGuardianBodyRadius / 2, R"(
    SetNoFloorAlign #0
; It stands looking south, out across the square.
    SetFacingCode 1
; Its own sprite shows it, but a guardian that Wren left on another map, whose number its parking place keeps, is
; not here: it stays hidden as it was parked.
    Call whereParked
    If var[418] == #)",
                          kSquareMap, R"( else guardianAway
    End
guardianAway:
    Hide
    End
; The map that the guardian's parking place names, into var[418].
whereParked:
    SetVar var[418] var[02A]
    AndVar var[418] #0x0FFF
    Return
)",
                          scriptOf(Guardian, 1), R"(
; Wren is aboard while its flag is set. The chest's flag and the keeper's share its word. Boarding brings the
; guardian to where Wren stands for a moment, so that he steps into it there; then the empty guardian goes back to
; wait out of his way where it was parked, and he climbs out beside it there. A guardian parked on another map keeps
; no watch here: it lights no lantern, where its place is cleared to, and nobody boards it. A game saved with Wren
; aboard and loaded keeps him aboard only in the game state, as a loaded state does: he is set on foot and climbs in
; again where he stands.
    Call whereParked
    If var[418] == #)",
                          kSquareMap, R"( else guardianAwayIdle
    Call lightLantern
    IfFlag )",
                          flagText(StoryFlag::WrenAboard), R"( guardianWatch
    ClearSlotInGear #0
    Call seatRider
guardianWatch:
    ClearButtonLatch
    Call standFirm
    Wait #1
    IfButtonLatched 0x02 guardianWatch
    IfFlag )",
                          flagText(StoryFlag::WrenAboard), R"( guardianBoard
    ClearFlag )",
                          flagText(StoryFlag::WrenAboard), R"(
    Call unseatRider
    ShowActor )",
                          actorName(Lantern), R"(
    Call lightLantern
guardianLetGo:
    Wait #1
    IfButtonHeld 0x02 guardianWatch
    Jump guardianLetGo
guardianAwayIdle:
    Wait #1
    Jump guardianAwayIdle
guardianBoard:
    IfActorWithinDistance party0 #)",
                          kBoardingReach, R"( guardianBoardBehind
guardianBoardNow:
    GearModelAnim #0 #3
    HideFieldHud
    Message msg3 0
    WaitMessageClosed
    ShowFieldHud
    SetFlag )",
                          flagText(StoryFlag::WrenAboard), R"(
    Call seatRider
    Jump guardianLetGo
; Behind it, where its body hides him from the camera, its reach goes on: round a middle that far north of its own.
guardianBoardBehind:
    GetActorPosition self var[410] var[412] var[414]
    GetActorPosition party0 var[408] var[40A] var[40C]
    AddVar var[412] #)",
                          kBoardingReachBehind - kBoardingReach, R"(
    Distance2D var[416] var[410] var[412] var[408] var[40A]
    If var[416] < #)",
                          kBoardingReach, R"( else guardianWatch
    Jump guardianBoardNow
standFirm:
    IfFlag )",
                          flagText(StoryFlag::WrenAboard), R"( standFirmEmpty
    Return
standFirmEmpty:
    IfActorWithinDistance party0 #)",
                          kGuardianBodyRadius + kFigureRadius, R"( standFirmClear
    Return
standFirmClear:
    SetCollisionFlags #0x0C
    Return
; Wren climbs out where the guardian stands, and then steps down beside it, clear of its arms and legs: the friends,
; who walked behind the guardian while he rode it, come to his side there, and the guardian stays parked where it was.
unseatRider:
    GetActorPosition self var[410] var[412] var[414]
    SetVar var[416] var[410]
    SubVar var[416] #)",
                          kClimbOutDistance, R"(
    SetPosition var[416] var[412]
    StartScript )",
                          actorName(Leader), R"( script)", kRiderLetFree, R"(@3
    LeaveGear 0
    SetPosition var[410] var[412]
    SetVar var[02C] var[410]
    SetVar var[02E] var[412]
    SnapPartyGather
    PartyGather
    Return
; Wren steps into it where he stands, which lies within its body: it lets him through until he is clear of it again.
seatRider:
    SetCollisionFlags #0x0D
    GetActorPosition self var[410] var[412] var[414]
    GetActorPosition party0 var[408] var[40A] var[40C]
    SetPosition var[408] var[40A]
    BoardGear
    SetPosition var[410] var[412]
    StartScript )",
                          actorName(Leader), R"( script)", kRiderKeptOffTheWalls, R"(@3
    HideActor )",
                          actorName(Lantern), R"(
    Return
; The lantern glows while nobody is aboard: a halo that flickers on its pane, drawn a little before it so that it
; blooms over what stands near, and motes that rise from it among the rest at their own depth. Boarding puts it out,
; and the motes in the air live out their lives.
lightLantern:
    IfFlag )",
                          flagText(StoryFlag::WrenAboard), R"( lanternLit
    Return
lanternLit:
    ParticleBegin self #1 #)",
                          kLanternSlot, R"( #0
    ParticleEmitter #0 #2 #0 #32767
    ParticlePosition #0 #5 #0 #0 #-1000 #0
    ParticleMotion #0 #0 #0 #0 #0 #0
    ParticleLife #10 #20 #1 #1 #1
    ParticleSize #1400 #1400 #10 #10
    ParticleColor #110 #86 #40 #-4 #-3 #-1
    ParticleBlend #1 #0 #0
    ParticleEmitter #1 #5 #4 #32767
    ParticlePosition #0 #6 #0 #0 #-1000 #0
    ParticleMotion #3500 #0 #0 #0 #6 #300
    ParticleLife #9 #34 #4 #1 #2
    ParticleSize #900 #900 #-14 #-14
    ParticleColor #255 #200 #90 #-6 #-5 #-3
    ParticleBlend #1 #0 #0
    ParticleSpawn
    Return
; Back from a saved state the guardian's watch goes on where it was, past its first light: the director has it light
; the lantern again, ahead of the watch. The state keeps Wren aboard but not in the guardian's sprite, which only a
; map in gear mode puts back: he is set on foot and climbs in again where he stands, as he did.
)",
                          scriptOf(Guardian, 4), R"(
    Call whereParked
    If var[418] == #)",
                          kSquareMap, R"( else resumedEmpty
    Call lightLantern
    IfFlag )",
                          flagText(StoryFlag::WrenAboard), R"( resumedEmpty
    ClearSlotInGear #0
    Call seatRider
resumedEmpty:
    End
)",
                          scriptOf(Lantern, 0), R"(
    SetGearModel #)",
                          kLanternModel, R"(
; It hangs from the guardian's hand, and is not here while the guardian is parked on another map.
    SetVar var[418] var[02A]
    AndVar var[418] #0x0FFF
    If var[418] == #)",
                          kSquareMap, R"( else lanternAway
    End
lanternAway:
    Hide
    End
)",
                          scriptOf(Greeter, 0), "\n", talkerBody(), R"(    SetSprite #2 #0
    End
)",
                          scriptOf(Greeter, 2), R"(
    HideFieldHud
    Message msg4 0
    WaitMessageClosed
    ShowFieldHud
    End
)",
                          meadowGateScripts(), shopkeeperScripts(), talkReachScripts(ChildReach, Child),
                          talkReachScripts(ChestReach, Chest), talkReachScripts(GreeterReach, Greeter),
                          talkReachScripts(ShopkeeperReach, Shopkeeper),
                          talkReachScripts(CottageDoorReach, CottageDoor, kDoorwayHalfWidth, kDoorReachHalfDepth),
                          riderBoundsScripts())});
}

/// Boarding names the hero, whom the player may have renamed. A window is sized to its text without the name, and a
/// line that ran past it would push the first one away, so the window is as wide as the first line with the longest
/// name the naming screen takes, nine of the widest letters, and room for the "more" arrow after it.
Message boardingMessage()
{
    const std::string rest =
        concat(" climbs into the\nguardian. ", buttonAndKeysOf(BindingAction::R2), " climbs\nout again.");
    s32 width = 0;
    for (const char* longest : {"MMMMMMMMM", "WWWWWWWWW"})
        width = std::max(width, measureGameText(gameText(concat(longest, rest))).width);
    return Message(concat("{name 00}", rest), static_cast<u8>(width + kMoreArrowRoom));
}

} // namespace

/// The attribute word of the kerb round the well (bit 23): no floor.
constexpr u32 kKerbFloor = 0x800000;
constexpr u8 kKerbAttribute = 1;

/// The floor's faces, with the kerb round the well barred and its corners cut across. Each face runs clockwise from
/// its south west corner.
std::vector<FloorFace> floorFaces()
{
    std::vector<FloorFace> faces;
    for (FloorFace& face : kPlan.faces()) {
        const ShortVector southWest = face.corners[0], northEast = face.corners[2];
        const bool inKerb = southWest.x >= -kWellKerb && northEast.x <= kWellKerb && southWest.z >= -kWellKerb &&
                            northEast.z <= kWellKerb;
        if (!inKerb) {
            faces.push_back(std::move(face));
            continue;
        }
        const bool west = southWest.x == -kWellKerb, east = northEast.x == kWellKerb;
        const bool south = southWest.z == -kWellKerb, north = northEast.z == kWellKerb;
        if (!(west || east) || !(south || north)) {
            face.attribute = kKerbAttribute;
            faces.push_back(std::move(face));
            continue;
        }
        // The corner that touches the curb's: north east of the south west corner, and so on round.
        const size_t inner = west ? (south ? 2 : 3) : (north ? 0 : 1);
        const auto corner = [&](size_t k) { return face.corners[(inner + k) % 4]; };
        faces.push_back({{corner(1), corner(2), corner(3)}});
        faces.push_back({{corner(3), corner(0), corner(1)}, kKerbAttribute});
    }
    return faces;
}

void addSquare(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({-60, 0, -300});
    // A figure stops whoever walks into it dead, with no sliding round it: the child stands well clear of the well and
    // of the ways across the square, so that there is room to walk on between them.
    placeActor(actors, Child, figureAt(kChildPlace));
    placeActor(actors, Chest, figureAt(kChestPlace));
    placeActor(actors, CottageDoor, doorAt(kCottageDoorPlace));
    placeActor(actors, Guardian, figureAt({kGuardianParking.x, 0, kGuardianParking.z}));
    placeActor(actors, Lantern, figureAt({kGuardianParking.x, 0, kGuardianParking.z}));

    constexpr u16 kLampPostModel = 1;
    constexpr u16 kRelitInEveryFrame = 2 << 2; // Light mode 2.
    placeActor(actors, LampPost,
               {SlotFlags::fromBits(static_cast<u16>(SlotFlag::Present) | kRelitInEveryFrame),
                {},
                {static_cast<s16>(kGuardianParking.x + 90), 0, static_cast<s16>(kGuardianParking.z - 40)},
                kLampPostModel});
    placeActor(actors, Greeter, figureAt(kGreeterPlace));
    placeActor(actors, MeadowGate, doorAt({kEdge - 8, 0, kGateBoxMiddleZ}));
    placeActor(actors, Shopkeeper, figureAt(kShopkeeperPlace));
    placeActor(actors, Well, doorAt({}));
    for (const auto& [reach, place] : {std::pair{ChildReach, kChildPlace},
                                       {ChestReach, kChestPlace},
                                       {GreeterReach, kGreeterPlace},
                                       {ShopkeeperReach, kShopkeeperPlace}})
        placeActor(actors, reach, talkReachAt(place));
    placeActor(actors, CottageDoorReach, doorAt(kCottageDoorPlace));

    MapArt square = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    square.models.push_back(buildLampPost());
    // A warm morning sun from the south east, a cool fill from the north west, and the sky's light all round. The
    // lamp post, and the guardian after it, take the lights half as strong again as these colours say (the world is
    // drawn three times over and a model lit by the camera at half of that), and the fill comes twice, as the third
    // light too: so the colours are two thirds of what the plates should show, and the fill's are halved again.
    square.lights = {{{-1800, 3000, 1400}, {1000, 933, 800}, {1600, 1200, -2000}, {150, 160, 200}, {700, 700, 780}}};
    // The camera keeps far enough from the walls to see the square and the green south of it, and nothing beyond.
    square.walkmesh = withCameraLayer({makeWalkmeshLayer(floorFaces())}, {0, kKerbFloor}, -60, -120, 60, 200);
    square.spriteFiles = {makeFigureSprite(kChildLook), makeChestSprite(), makeFigureSprite(kGreeterLook),
                          makeGuardianSprite(), makeFigureSprite(kShopkeeperLook)};
    square.spriteSlots = spriteSlotsFor(SpriteCount);
    square.messages = {"Have you seen the well? It goes\ndown forever, I think!",
                       "Inside the chest: a Mint Tonic.",
                       "The chest is empty.",
                       boardingMessage(),
                       keysGuideText(),
                       "Iron paws on the cobbles: a\nhound as big as a gear comes\nin at the east gate!",
                       "Welcome! Buy, or sell me what\nyou can spare. On my list,\nright adds one to a cart.",
                       concat("The hound is beaten. The\nguardian stays to keep the\nsquare: ",
                              buttonAndKeysOf(BindingAction::R2), " climbs out.")};
    // Its one battle: the iron hound, fought in the guardian, which no encounter brings.
    square.battles = Bytes(16 * 32 + 16, 0);
    const std::array<u8, 32> hound = ironHoundBattle();
    std::memcpy(square.battles.data(), hound.data(), hound.size());
    // The guardian's sprite, which its rider shows while aboard, is known as the guardian's, as a real disc's gear
    // sprites are: the gear scenes show the guardian's model for it.
    const Bytes sprites = writeSectionedFile(square.spriteFiles);
    disc.addKnownGearSprite(
        guardianGearSprite(ByteSpan(sprites).subspan(loadAt<u32>(sprites, 4 + 4 * GuardianSprite))));
    addMap(disc, kSquareMap, square);
}

} // namespace sample
