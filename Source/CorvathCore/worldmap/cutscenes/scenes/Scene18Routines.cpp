// The task routines of cutscene scene 18.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneScript.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array kRoutines{
    CutsceneRoutine{kSecondScriptStart, startCutsceneScript},
};

} // namespace

CutsceneRoutines routinesOfScene18()
{
    return kRoutines;
}

} // namespace corvath
