// The bout's opening, while the flames behind the menus fade: the song and the gears run faster.
#include "arena/sound/SkirrowSound.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

constexpr s32 kOpeningMotionScale = 512;
constexpr s32 kOpeningSongTempo = 344;

} // namespace

void SkirrowArena::startOpening()
{
    if (flames.fadeLevel == 0)
        return;
    flames.animating = true;
    if (voices.sound != nullptr)
        voices.sound->setSongTempo(kOpeningSongTempo);
    match.motionSpeedScale = kOpeningMotionScale;
}

} // namespace corvath
