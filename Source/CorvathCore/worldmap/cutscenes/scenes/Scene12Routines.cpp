// The task routines of cutscene scene 12.
#include "worldmap/cutscenes/CutsceneSceneRoutines.h"

#include <array>

namespace corvath {
namespace {

constexpr std::array<CutsceneRoutine, 0> kRoutines{};

} // namespace

CutsceneRoutines routinesOfScene12()
{
    return kRoutines;
}

} // namespace corvath
