// The task routines of cutscene scene 8 and 11.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array<CutsceneRoutine, 0> kRoutines{};

} // namespace

CutsceneRoutines routinesOfScene8And11()
{
    return kRoutines;
}

} // namespace corvath
