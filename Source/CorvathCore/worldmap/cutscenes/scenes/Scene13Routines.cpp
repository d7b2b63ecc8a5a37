// The task routines of cutscene scene 13.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array<CutsceneRoutine, 0> kRoutines{};

} // namespace

CutsceneRoutines routinesOfScene13()
{
    return kRoutines;
}

} // namespace corvath
