// The task routines of cutscene scene 16.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/ScreenWaver.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array kRoutines{
    CutsceneRoutine{139, startScreenWaver},
    CutsceneRoutine{140, runScreenWaver},
    CutsceneRoutine{141, startWaverSteering},
    CutsceneRoutine{142, runWaverSteering},
};

} // namespace

CutsceneRoutines routinesOfScene16()
{
    return kRoutines;
}

} // namespace corvath
