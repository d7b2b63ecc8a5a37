// Map 41, the valley's end, where the story closes: a bare field under the night, where the party wakes after the
// shepherd's fire and the last words are said. Its director then waits for ever, which is how the game knows that it
// has been played to its end: a press of the confirm button there offers the cleared game's save.
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "Game/Sounds.h"
#include "Game/StoryFlags.h"

namespace sample {
namespace {

constexpr s16 kHalfWidth = 120;
constexpr s16 kHalfDepth = 80;

const FloorPlan kPlan{.xs = {-120, 0, 120}, .zs = {-80, 0, 80}, .cellAt = [](s16, s16, s16, s16) -> Cell {
                          return {Cell::Shape::Flat, 0, Material::Grass};
                      }};

MdlModel buildScenery()
{
    MeshBuilder mesh;
    kPlan.draw(mesh, 56, Material::Grass);
    const Surface night = surfaceOf(Material::Grass, 32);
    buildWalls(mesh, {-kHalfWidth, -kHalfDepth, kHalfWidth, kHalfDepth, 24, 8}, night, night);
    return mesh.model();
}

/// Whoever waited by the cottage's guest book stays behind in the valley. A cleared game goes on with the hero, the
/// second character and the first other friend free to go with them, so the one who waited is no longer free: the
/// cleared game's party is the one that came to the valley's end. When the second character waited, the cleared game
/// brings him back all the same, and Bram, who then has no room in the party, stays behind in his place: in a cleared
/// game nobody waits.
constexpr std::string_view kWhoeverWaitedStaysBehind = R"(
    IfCharacterInParty 1 tobinWaited
    Jump tobinCameOn
tobinWaited:
    ClearCharacterAvailable 4
tobinCameOn:
    IfCharacterInParty 2 isaStaysBehind
    Jump isaCameOn
isaStaysBehind:
    ClearCharacterAvailable 2
isaCameOn:
    IfCharacterInParty 4 bramStaysBehind
    Jump bramCameOn
bramStaysBehind:
    ClearCharacterAvailable 4
bramCameOn:
)";

/// The party has come to the valley's end: the story steps on past the disc change's value, which names a save after
/// the shepherd's fire, so that a save made here is named after the valley.
std::string valleysEndStory()
{
    return concat("    SetVar var[000] #", kValleysEndStory, "\n");
}

/// The last words, said once the map has faded in.
constexpr std::string_view kClosingWords = R"(
    HideFieldHud
    Message msg0 0
    WaitMessageClosed
    ShowFieldHud
)";

/// The director's idle script is a wait of no frames that jumps back to itself: the loop that the game watches for.
/// It begins once the words are said.
constexpr std::string_view kClosingLoop = R"(
actor 0 script 1:
theEnd:
    Wait #0
    Jump theEnd
)";

} // namespace

void addClosing(DiscBuilder& disc)
{
    const std::string director = concat(kWhoeverWaitedStaysBehind, valleysEndStory());
    MapArt closing = mapOf(kPlan, buildScenery(),
                           scriptText({.waysIn = {{0, 0, Facing::North}},
                                       .song = SongNumber::Morning,
                                       .director = director,
                                       .opening = kClosingWords,
                                       .actors = std::string(kClosingLoop)}),
                           partyActors({0, 0, 0}));
    // The shepherd's figure, which nobody here wears, is the map's one sprite file: the field's windows want one.
    closing.spriteFiles = {makeFigureSprite(kShepherdLook)};
    closing.spriteSlots = spriteSlotsFor(1);
    closing.messages = {"Morning comes over the end of\nthe valley. Your journey is\ndone. Thank you for playing."};
    addMap(disc, kClosingMap, closing);
}

} // namespace sample
