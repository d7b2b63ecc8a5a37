// Map 4, the start: the boot's opening movie comes here, and so does a new game, whose state names it. It shows
// nothing but the dark, with the party and the compass hidden: its director opens the game's start screen over it at
// once, and then goes on by what the player did there. A new game walks into the square, a loaded save goes on where
// it was made, and a start screen left idle plays the opening movie again, which comes back here.
#include "Game/Figures.h"
#include "Game/MapKit.h"
#include "Game/Maps.h"
#include "base/Strings.h"
#include "field/state/ScriptVariables.h"
#include "kernel/state/ProgramId.h"

namespace sample {
namespace {

constexpr s16 kHalfSize = 80;
/// The party stands out of the director's reach, which would otherwise run its touch script over and over.
constexpr s16 kPartyZ = -60;

const FloorPlan kPlan{.xs = {-kHalfSize, kHalfSize}, .zs = {-kHalfSize, kHalfSize}, .cellAt = [](s16, s16, s16, s16) {
                          return Cell{Cell::Shape::Flat, 0, Material::Stone};
                      }};

/// The variable in which the field leaves what the start screen ended in, and the one in which it leaves the loaded
/// save's map.
std::string variable(FieldVariable name)
{
    return concat("var[", hexUpper(static_cast<u32>(name), 3), "]");
}

std::string runProgram(ProgramId program)
{
    return concat("RunProgram #", static_cast<int>(program));
}

/// The party's scripts, each member hidden again once it takes its character, which shows it.
std::string hiddenPartyScripts()
{
    std::string text;
    for (const auto& [actor, character] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 4}})
        text += concat("actor ", actor, " script 0:\n    SetPartyCharacter #", character, "\n    Hide\n    End\nactor ",
                       actor, " script 1:\n    PlayerControl\n");
    return text;
}

std::string scripts()
{
    const std::string outcome = variable(FieldVariable::EntryMode), map = variable(FieldVariable::PreviousMap);
    // The map's setting up asks for the start screen, which opens once it is done; the director's loop waits for it
    // to end. Outcome 2: a save was loaded, on the field or on the world map. 1: the screen was left idle. 0: a new
    // game.
    return concat(R"(entrances
entrance x 0 z )",
                  kPartyZ, R"( layer 0 camera keep facing 0
actor 0 script 0:
    HideFieldHud
    OpenLoadGame
    End
actor 0 script 1:
    WaitMenu
    If )",
                  outcome, R"( == #2 else notLoaded
    If )",
                  map, " < #", kFirstWorldMapPlace, " else onTheWorldMap\n    ", runProgram(ProgramId::Field),
                  "\n    End\nonTheWorldMap:\n    ", runProgram(ProgramId::WorldMap), "\n    End\nnotLoaded:\n    If ",
                  outcome, " == #1 else newGame\n    ", runProgram(ProgramId::Movie), R"(
    End
newGame:
    ChangeMap #)",
                  kSquareMap, R"( #0
    End
)",
                  hiddenPartyScripts());
}

} // namespace

void addStart(DiscBuilder& disc)
{
    std::vector<ActorDefinition> actors = partyActors({0, 0, kPartyZ});
    for (ActorDefinition& actor : actors)
        actor.flags = actor.flags | SlotFlag::Hidden;
    // The fades before and after the start screen show only black.
    MapArt start = mapOf(kPlan, darkFloor(kHalfSize, kHalfSize, Material::Stone), scripts(), std::move(actors));
    start.spriteFiles = {makeFigureSprite(kShepherdLook)};
    start.spriteSlots = spriteSlotsFor(1);
    addMap(disc, kStartMap, start);
}

} // namespace sample
