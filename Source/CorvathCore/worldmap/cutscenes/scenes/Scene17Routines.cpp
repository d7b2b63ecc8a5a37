// The task routines of cutscene scene 17.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"
#include "worldmap/cutscenes/CutsceneScript.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array kRoutines{
    CutsceneRoutine{kFirstScriptStart, startCutsceneScript},
};

} // namespace

CutsceneRoutines routinesOfScene17()
{
    return kRoutines;
}

} // namespace corvath
