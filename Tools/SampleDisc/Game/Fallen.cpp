// Where a beaten party comes to: a patch of dark grass under the meadow's trees, where the shepherd who found the
// leader tells him how he got there, and he walks home to the square. The game's rules send a lost battle to map 490,
// the title's map, which shows our name and version: it shows nothing but the dark here, and goes straight on.
#include "Game/Actors.h"
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Movies.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"
#include "kernel/ProgramRequest.h"

namespace sample {
namespace {

using namespace fallen;

enum Sprite : u32 { ShepherdSprite, SpriteCount };

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-80, 0, 80}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 80, Material::Grass);
    const Surface dusk = surfaceOf(Material::Grass, 48), trunk = surfaceOf(Material::Planks, 40);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, dusk, dusk);
    for (const s16 x : {-90, -20, 60})
        mesh.box({s16(x - 8), -70, 60}, {s16(x + 8), 0, 76}, trunk, trunk);
    return mesh.model();
}

/// The shepherd's words, said once the map has faded in, with the compass hidden while he speaks: a battle's loss
/// brings the party here afresh. Nothing is fought here, so the director comes back only from a loaded state, which
/// takes its opening up where it stood: the words are not said again as it comes back, or they would come once more
/// after every state loaded here. The path home to the square leaves by the north. His windows stand in the upper
/// half (the window flag 0x10).
constexpr std::string_view kShepherdsWords = R"(
    HideFieldHud
    Message msg0 16
    WaitMessageClosed
    ShowFieldHud
)";

/// A song's fade is counted in the sound driver's ticks, not in frames.
constexpr int kDriverTicksASecond = 240;
/// The shepherd's song dies away over his offer, in a second and a half: nothing of the field's or the Menu's own
/// touches the song as the Menu opens, and the Menu that asks for the second disc should come in silence.
constexpr int kFadeOverHisOffer = kDriverTicksASecond * 3 / 2;

/// Spoken to, the shepherd offers the night by his fire, and his song fades as he speaks: the story steps on to the
/// value at which the game's own first disc ends, the Menu offers a save for the road on the second disc (and, at that
/// value, a Disc 2 expansion in place of the disc's own), the second disc's own opening plays, and the party wakes at
/// the valley's end. It follows every other script, so nothing before it moves. The story is set before his words: the
/// field hands its variables to the game at the start of a tick, and a Menu asked for on an even frame opens before the
/// next one.
std::string shepherdsRest()
{
    return concat(scriptOf(Shepherd, 2), R"(
    SetVar var[000] #)",
                  kSecondDiscStory, R"(
    MusicVolume #0 #)",
                  kFadeOverHisOffer, R"(
    HideFieldHud
    Message msg1 17
    WaitMessageClosed
    CdChangeMenu
    WaitMenu
    PlayMovie #)",
                  ProgramRequest(1).movieNumber, " #0 #", kOpeningFrames, R"( #0
    WaitMovieDone
    ChangeMap #)",
                  kClosingMap, R"( #0
    End
)");
}

/// While the party lies here the story names a save after the shepherd's fire; the way home gives the square's back.
std::string byTheFire()
{
    return concat("    If var[000] < #", kByTheFireStory, " else storyFurtherOn\n    SetVar var[000] #",
                  kByTheFireStory, "\nstoryFurtherOn:\n");
}

/// The path home, walked into or spoken to.
std::string wayHomeScripts()
{
    std::string text;
    for (const int script : {2, 3})
        text += concat(scriptOf(WayHome, script), "\n    If var[000] == #", kByTheFireStory, " else storyKept", script,
                       "\n    SetVar var[000] #", kNewGameStory, "\nstoryKept", script, ":\n    ChangeMap #",
                       kSquareMap, " #0\n    End\n");
    return text;
}

std::string scripts()
{
    const std::string director = byTheFire();
    return scriptText(
        {.waysIn = {{0, 0, Facing::North}},
         .song = SongNumber::Beaten,
         .director = director,
         .opening = kShepherdsWords,
         .actors = concat(scriptOf(Shepherd, 0), "\n", talkerBody(), R"(    SetSprite #)", ShepherdSprite, R"( #0
    End
)",
                          wayHomeScripts(), shepherdsRest(), talkReachScripts(ShepherdReach, Shepherd))});
}

void addTitlesMap(DiscBuilder& disc)
{
    const std::string onToTheGrass = concat("    HideFieldHud\n    ChangeMap #", kFallenMap, " #0\n");
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    for (ActorDefinition& actor : actors)
        actor.flags = actor.flags | SlotFlag::Hidden;
    // The title's map is passed through in the dark of its fade in, under a party that is hidden, so that our name
    // and version, which fade with its picture, never show over the story.
    MapArt title =
        mapOf(kPlan, darkFloor(kHalfWidth, kHalfDepth, Material::Grass),
              scriptText({.waysIn = {{0, 0, Facing::North}}, .song = SongNumber::Beaten, .opening = onToTheGrass}),
              std::move(actors));
    title.spriteFiles = {makeFigureSprite(kShepherdLook)};
    title.spriteSlots = spriteSlotsFor(1);
    addMap(disc, kBeatenMap, title);
}

} // namespace

void addFallen(DiscBuilder& disc)
{
    addTitlesMap(disc);
    std::vector<ActorDefinition> actors = partyActors({0, 0, 0});
    // Clear of the way home in the middle of the north edge, which takes the leader home some 40 units short of it:
    // stood against the shepherd's west side, or on the way up to the north edge, the hero stays well out of it.
    constexpr MapPoint kShepherdPlace{70, 0, 20};
    placeActor(actors, Shepherd, figureAt(kShepherdPlace));
    placeActor(actors, WayHome, doorAt({0, 0, kHalfDepth - 4}));
    placeActor(actors, ShepherdReach, talkReachAt(kShepherdPlace));
    MapArt fallen = mapOf(kPlan, buildScenery(), scripts(), std::move(actors));
    fallen.spriteFiles = {makeFigureSprite(kShepherdLook)};
    fallen.spriteSlots = spriteSlotsFor(SpriteCount);
    fallen.messages = {"You all fell, and lay in the\ngrass till I found you at dusk.\nThe path north goes home.",
                       "Rest by my fire tonight. The\nroad beyond the valley waits."};
    addMap(disc, kFallenMap, fallen);
}

} // namespace sample
