#include "worldmap/tasks/TaskRoutines.h"

namespace corvath {

namespace {

// Each family's author puts its routines in here, with the variant its shared body takes:
//   1, 2            screen fade: start, run
//   3, 4            party leader on foot: start, run
//   5, 7 / 6        followers on foot: starts (variants 1, 2) / run
//   8, 10, 12       gears: starts (variants 0, 1, 2); 9 the leading gear's run, 11 the followers' run
//   13, 14 / 15, 16 the vehicle / its two rotors: start, run
//   17 to 22        camera: follow, distance, projection centre (start, run each)
//   23 to 26        one-line and four-line message windows: start, run each
//   28              scene frame: run (27, its start, is answered by the dispatcher)
//   29 and 37       one scene-object routine under two numbers; 30 the spinner
//   31 to 36, 38 to 40, 57 to 60: scene objects
//   41, 45, 47      one scene-object routine, variants 2, 0, 1; likewise 42, 46, 48
//   49 to 56        the set-up starts used after a battle: leader, followers (1, 2), gears (0, 1, 2), vehicle, rotors
constexpr WorldMapRoutineTable kRoutines{};

} // namespace

const WorldMapRoutineTable& worldMapRoutines()
{
    return kRoutines;
}

} // namespace corvath
