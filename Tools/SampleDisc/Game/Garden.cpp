// Map 239, the keeper's garden behind the cottage's north door: a lawn within a low stone fence, open to the evening
// sky. The keeper's granddaughter tends it and hands out his plan of the valley; a brazier smokes by the basin, and an
// old glass on a post shows pictures when it is wiped, whose last one lingers once more before it melts away. The gate
// back into the cottage never opens the same way twice. On the first visit the garden stands still while the hero
// takes it in, and moves again when he is done. It is held only after the 32 frames of the way in, since a picture
// held sooner would keep their dark.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/GardenPictures.h"
#include "Game/KeysGuide.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"

namespace sample {
namespace {

using namespace garden;

constexpr s16 kWidth = 200;
constexpr s16 kDepth = 160;
constexpr s16 kFenceHeight = 28;
/// How long the garden stands still on the first visit once it is held, before it moves again and the hero speaks.
constexpr int kGardenHeldTicks = 60;

enum Sprite : u32 { GardenerSprite, SmithSprite, BramSprite, SpriteCount };

constexpr FigureLook kGardenerLook{.hair = 0x502818, .coat = 0x5C7C30, .trim = 0xF0E0A0, .longHair = true};

/// A travelling smith rests by the fence: talking to him opens gear shop 0, where the guardian is fitted, refuelled
/// and mended.
constexpr FigureLook kSmithLook{.hair = 0x302820, .coat = 0x6C4830, .trim = 0xC0C8D0, .legs = 0x383038};
constexpr MapPoint kSmithPlace{-170, 0, 20};
/// The wiped glass hangs on its post a step behind the smith and to his east. Its reach comes first: it stands east of
/// the glass's middle, as far out east as a talker's, and on the west clear of a hero below the smith, whose own reach
/// answers him there.
constexpr MapPoint kGlassPlace{-120, 0, 96};
constexpr s16 kGlassReachEastward = 32, kGlassReachHalfWidth = kTalkReachHalfWidth - kGlassReachEastward;
static_assert(kGlassPlace.x + kGlassReachEastward - kGlassReachHalfWidth - 16 > kSmithPlace.x + kFigureRadius);

std::string smithScripts()
{
    return concat(scriptOf(Smith, 0), "\n", talkerBody(), "    SetSprite #", SmithSprite, " #0\n    End\n",
                  scriptOf(Smith, 2), R"(
    HideFieldHud
    Message msg6 1
    WaitMessageClosed
    ShowFieldHud
    OpenGearShop #0
    WaitMenu
    End
)");
}

/// What stands on the lawn, from its ground plan up to its top.
/// Bram waits in the south-west corner, out of the ways to the smith, the glass, the gardener and the basin, until
/// he joins.
constexpr MapPoint kBramPlace{-170, 0, -120};
constexpr u32 kBram = 4;
/// The inventory of weapons and ammunition, in the high byte of an item's number.
constexpr u32 kWeaponItems = 1 << 8;
constexpr u32 kArbalest = 7, kFireBolts = 51;

/// He joins the friends who are not with the party, so the guest book can bring him in, and he brings his spare
/// crossbow and a quiver of fire bolts. Wren, whose guardian and garden it is, must always lead. Once he has joined he
/// is taken off the map, which a hidden figure is not: his body would still stand in the way and answer Cross.
std::string bramScripts()
{
    return concat(scriptOf(Bram, 0), "\n", talkerBody(), "    SetSprite #", BramSprite, " #0\n    IfFlag ",
                  flagText(StoryFlag::BramJoined), " bramWaits\n    RemoveActor ", actorName(Bram),
                  "\nbramWaits:\n    End\n", scriptOf(Bram, 2),
                  // The press that closes his last words may ask him to talk once more before he goes.
                  "\n    IfFlag ", flagText(StoryFlag::BramJoined), " bramTalks\n    End\nbramTalks:", R"(
    HideFieldHud
    Message msg7 1
    WaitMessageClosed
    ShowFieldHud
    SetFlag )",
                  flagText(StoryFlag::BramJoined), R"(
    SetCharacterAvailable )",
                  kBram, R"(
    SetMenuCharacter #)",
                  kBram, R"(
    SetCharacterLocked 0 #0
    GiveItem #)",
                  kWeaponItems | kArbalest, R"(
    GiveItem #)",
                  kWeaponItems | kFireBolts, R"(
    GiveItem #)",
                  kWeaponItems | kFireBolts, R"(
    HideFieldHud
    Message msg8 1
    WaitMessageClosed
    ShowFieldHud
    RemoveActor )",
                  actorName(Bram), R"(
    End
)");
}

struct Block {
    s16 west, south, east, north, top;
};
constexpr Block kBasin{80, 40, 160, 120, -16};
constexpr Block kBrazier{40, 80, 64, 104, -24};

/// The lawn as it is drawn: each of its tiles shows the grass at one size.
const FloorPlan kLawn{
    .xs = {-200, -120, -40, 40, 120, 200}, .zs = {-160, -80, 0, 80, 160}, .cellAt = [](s16, s16, s16, s16) -> Cell {
        return {Cell::Shape::Flat, 0, Material::Grass};
    }};

/// The lawn as it is walked: the basin's and the brazier's tops are ledges of their own, which nobody climbs, so the
/// party walks round them rather than through them.
const FloorPlan kPlan{.xs = {-200, -120, -40, 40, 64, 80, 120, 160, 200},
                      .zs = {-160, -80, 0, 40, 80, 104, 120, 160},
                      .cellAt = [](s16 x0, s16 z0, s16 x1, s16 z1) -> Cell {
                          for (const Block& block : {kBasin, kBrazier})
                              if (x0 >= block.west && x1 <= block.east && z0 >= block.south && z1 <= block.north)
                                  return {Cell::Shape::Flat, block.top, Material::Grass};
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

void addBlock(MeshBuilder& mesh, const Block& block, const Surface& sides, const Surface& top)
{
    mesh.box({block.west, block.top, block.south}, {block.east, 0, block.north}, sides, top);
}

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kLawn.draw(mesh, 80, Material::Grass);
    const Surface stone = surfaceOf(Material::Stone), shaded = surfaceOf(Material::Stone, 96);
    buildWalls(mesh, {-kWidth, -kDepth, kWidth, kDepth, kFenceHeight, kFenceHeight}, shaded, stone);
    // The gate in the south fence.
    mesh.quad({{{-24, -40, -kDepth - 1}, {24, -40, -kDepth - 1}, {-24, 0, -kDepth - 1}, {24, 0, -kDepth - 1}}},
              surfaceOf(Material::Door));
    // The basin, and the brazier beside it.
    addBlock(mesh, kBasin, shaded, surfaceOf(Material::Water));
    addBlock(mesh, kBrazier, surfaceOf(Material::Brick, 96), surfaceOf(Material::Brick, 64));
    // The post with its glass, facing south.
    mesh.box({-124, -48, 96}, {-116, 0, 104}, surfaceOf(Material::Planks, 96), surfaceOf(Material::Planks));
    mesh.box({-148, -100, 96}, {-92, -96, 100}, surfaceOf(Material::Planks, 80), surfaceOf(Material::Planks));
    mesh.quad({{{-144, -96, 95}, {-96, -96, 95}, {-144, -48, 95}, {-96, -48, 95}}}, glassSurface());
    // The sign by the gate, on two legs.
    for (const s16 x : {52, 108})
        mesh.box({x, -40, -132}, {static_cast<s16>(x + 4), 0, -128}, surfaceOf(Material::Planks, 96),
                 surfaceOf(Material::Planks, 96));
    mesh.quad({{{48, -100, -133}, {116, -100, -133}, {48, -36, -133}, {116, -36, -133}}}, signSurface());
    return mesh.model();
}

/// An evening: hills against a sky that glows at the horizon, a mist that greys what lies far off, and the basin's
/// water running in bands that go different ways. Each visit to the garden then chooses the next of the seven ways in
/// which a map gives way to another.
constexpr std::string_view kEvening = R"(    SkyboxParams 352 224 128 32 482 0 1
    SkyboxHorizon #0 #6000 #3000
    SkyboxColors #40 #56 #104 #232 #148 #96 #36 #44 #28 #200 #0 #0
    SetFog #128 #128 #128 #150 #150 #176 #700 #2600
    CreateLineScroll 336 128 16 64 4 352 64 3
    SetLineScrollSpeed #0 #1 254
    SetLineScrollSpeed #0 #3 253
    IncVar var[3F0]
    If var[3F0] < #7 else firstWay
    Jump counted
firstWay:
    SetVar var[3F0] #0
counted:
)";

/// The post and the glass that hangs on it, 24 each side of the post, are solid. The glass hangs as high as a
/// figure's shoulders, so the hero stops as far in front of it as he does in front of a figure: drawn over its foot,
/// not over the glass.
std::string glassBody()
{
    constexpr s16 kGlassHalfWidth = 24;
    return solidThingBody(kGlassHalfWidth + 12, kTalkerHalfDepth);
}

// The brazier's fire is four streams, one in each way of blending: flames that add their light, smoke that lies half
// over what is behind it, sparks that add a quarter of theirs, and soot that darkens the brazier's foot. A stream's
// blend number is the way before the one it names: 0 adds, 1 subtracts, 2 adds a quarter and 3 averages. A movie
// puts every fire of the field out, and a garden brought back by a loaded state has none alight, so the brazier lights
// itself again whenever the map's own variable says that it is out. The brazier's actor stands on its top, where the
// fire burns. Half of a puff's colour lies over what is behind it, so the smoke keeps a light grey that pales as it
// thins: a grey that darkened would lie as a dark ball over the evening sky. It leaves slowly, spreading and drifting
// downwind as it slows.
std::string scripts()
{
    return scriptText(
        {.waysIn = {{0, -90, Facing::North}},
         .song = SongNumber::Morning,
         .director = kEvening,
         .resumed = "    SetVar var[404] #0\n",
         .actors = concat(scriptOf(Director, 1), R"(
    IfFlag )",
                          flagText(StoryFlag::GardenSeen), R"( firstVisit
    End
; The hero stands while the garden is held: a door walked into meanwhile would stop this script before it lets
; the picture go, and the map change would wait for the picture for ever. A held picture lies over every window and
; adds its light to it, so he speaks only once the garden moves again; and the compass is put away before the
; picture is taken, else the compass in it would stand still over the moving one.
firstVisit:
    SetFlag )",
                          flagText(StoryFlag::GardenSeen), R"(
    DisableControls
    HideFieldHud
    Wait #40
    ScreenDissolve1 #2
    Wait #6
    ScreenDissolve3 #20
    Wait #)",
                          kGardenHeldTicks, R"(
    ScreenDissolve2 #20
    Wait #24
    SetMessageFace #0
    MessageAtActor party0 msg0 1
    WaitMessageClosed
    ShowFieldHud
    EnableControls
    End
)",
                          scriptOf(Gardener, 0), "\n", talkerBody(), R"(    SetSprite #0 #0
    End
)",
                          scriptOf(Gardener, 2), R"(
    IfFlag )",
                          flagText(StoryFlag::PlanGiven), R"( notGiven
    HideFieldHud
    Message msg2 1
    WaitMessageClosed
    ShowFieldHud
    End
notGiven:
    SetFlag )",
                          flagText(StoryFlag::PlanGiven), R"(
    GiveItem #97
    HideFieldHud
    Message msg1 1
    WaitMessageClosed
    ShowFieldHud
    End
)",
                          scriptOf(Glass, 0), "\n", glassBody(), R"(    SetMessageFace #0
    End
)",
                          scriptOf(Glass, 2), R"(
    HideFieldHud
    Message msg3 1
    MessageChoice 0x23
    WaitMessageClosed
    ShowFieldHud
    If var[014] == #2 else leftAlone
    DisableControls
; The compass would show over a movie that fills the screen, and in the picture that melts away after it. That
; picture, held, would lie over a window, so the hero speaks once it has melted.
    HideFieldHud
    PlayMovie #0 #0 #15 #0
    WaitMovieDone
    SetVar var[404] #0
    Wait #40
    ScreenDissolve2 #30
    Wait #34
    Message msg4 1
    WaitMessageClosed
    ShowFieldHud
    EnableControls
    End
leftAlone:
    HideFieldHud
    Message msg5 1
    WaitMessageClosed
    ShowFieldHud
    End
)",
                          scriptOf(Brazier, 1), R"(
    If var[404] == #0 else burning
    SetVar var[404] #1
    ParticleBegin self #0 #0 #0
    ParticleEmitter #0 #14 #0 #32767
    ParticlePosition #0 #-2 #0 #0 #-1000 #0
    ParticleMotion #6000 #0 #-40 #0 #7 #160
    ParticleLife #2 #18 #8 #1 #2
    ParticleSize #1600 #2000 #-60 #-80
    ParticleColor #240 #150 #40 #-4 #-7 #-2
    ParticleBlend #1 #0 #0
    ParticleEmitter #1 #12 #6 #32767
    ParticlePosition #0 #-16 #0 #120 #-1000 #40
    ParticleMotion #3500 #0 #-6 #0 #16 #300
    ParticleLife #4 #56 #1 #1 #2
    ParticleSize #1200 #1200 #56 #56
    ParticleColor #44 #44 #48 #-1 #-1 #-1
    ParticleBlend #1 #0 #0
    ParticleEmitter #2 #8 #0 #32767
    ParticlePosition #0 #-4 #0 #0 #-1000 #0
    ParticleMotion #9000 #0 #-60 #0 #12 #400
    ParticleLife #5 #24 #14 #1 #2
    ParticleSize #600 #600 #-16 #-16
    ParticleColor #255 #220 #120 #0 #-6 #-4
    ParticleBlend #1 #2 #0
    ParticleEmitter #3 #6 #0 #32767
    ParticlePosition #0 #20 #0 #0 #-1000 #0
    ParticleMotion #500 #0 #0 #0 #22 #0
    ParticleLife #6 #30 #1 #1 #2
    ParticleSize #2400 #1400 #0 #0
    ParticleColor #60 #60 #60 #-2 #-2 #-2
    ParticleBlend #1 #1 #0
    ParticleSpawn
burning:
    End
)",
                          doorwayScripts(Gate, concat("ChangeMapTransition #", kCottageMap, " #1 var[3F0] #32")),
                          smithScripts(), bramScripts(), talkReachScripts(GardenerReach, Gardener),
                          talkReachScripts(GlassReach, Glass, kGlassReachHalfWidth),
                          talkReachScripts(SmithReach, Smith, kTalkReachHalfWidth, kTalkReachBeyondCamera),
                          talkReachScripts(BramReach, Bram)),
         // Fenced low all round, the garden lets the camera turn an eighth either way.
         .cameraLock = kCameraTurnsAnEighth});
}

} // namespace

void addGarden(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, -90});
    constexpr MapPoint kGardenerPlace{100, 0, 10};
    placeActor(actors, Gardener, figureAt(kGardenerPlace));
    // The glass is talked to where it hangs, so that a hero who stands against it faces it.
    placeActor(actors, Glass, doorAt(kGlassPlace));
    placeActor(actors, Gate, doorAt({0, 0, -156}));
    placeActor(actors, Brazier,
               doorAt({static_cast<s16>((kBrazier.west + kBrazier.east) / 2), kBrazier.top,
                       static_cast<s16>((kBrazier.south + kBrazier.north) / 2)}));
    placeActor(actors, Smith, figureAt(kSmithPlace));
    placeActor(actors, Bram, figureAt(kBramPlace));
    placeActor(actors, GardenerReach, talkReachAt(kGardenerPlace));
    placeActor(actors, GlassReach,
               doorAt({static_cast<s16>(kGlassPlace.x + kGlassReachEastward), 0,
                       static_cast<s16>(kGlassPlace.z - kTalkReachTowardCamera)}));
    placeActor(actors, SmithReach, talkReachAt(kSmithPlace, 0));
    placeActor(actors, BramReach, talkReachAt(kBramPlace));

    MapArt garden = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    for (VramImage& picture : gardenPictures())
        garden.pictures.push_back(std::move(picture));
    garden.spriteFiles = {makeFigureSprite(kGardenerLook), makeFigureSprite(kSmithLook), makeFigureSprite(kBramLook)};
    garden.spriteSlots = spriteSlotsFor(SpriteCount);
    // The face takes 68 pixels of a window at most 296 wide, which leaves 212 for the text.
    // With a face beside them, the answers stand as far into the text as without one.
    garden.messages = {
        "The keeper's garden. It\nsmells of wet earth and\nwoodsmoke.",
        concat("Grandfather drew this plan of the\nvalley. Take it: Select\n(",
               keyboardKeysOf(corvath::BindingAction::Select), ") shows you where you\nstand, and puts it away again."),
        "Mind the glass on the post. It is\nolder than the cottage.",
        {"An old glass hangs on the\npost. Shall I wipe it?\n   Wipe it clean.\n   Leave it be.", 0, 4},
        "For a moment the glass\nshowed something... and\nthen only me.",
        "Better leave it to the\nkeeper.",
        "Your guardian could use new\nparts. Fuel and mending too.",
        "I'm Bram, the keeper's grandson.\nTake me with you? My crossbow\nhits as hard as any staff.",
        "Bram joins you. Whoever does not\ngo on waits by the cottage's\nguest book, which says who goes."};
    addMap(disc, kGardenMap, garden);
}

} // namespace sample
