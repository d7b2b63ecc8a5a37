/*
 * Turns the menu fade and the darkening tweens into one brightness, with a high-resolution still
 * counting as black.
 */
#include "field/PictureLevel.h"

#include "field/state/FieldVramRequests.h"

#include <algorithm>

namespace corvath {

s32 fieldPictureLevel(const FieldVramRequests& screen, bool ignoreMenuFade)
{
    constexpr s32 kFullLevel = 255;
    constexpr s32 kMenuFadeStep = 4;
    if (screen.hiResStill || screen.hiResStillHold)
        return 0;

    s32 darkness = screen.menuFade.shown && !ignoreMenuFade ? screen.menuFade.level * kMenuFadeStep : 0;
    for (const ColourTween* fade : {&screen.fade, &screen.screenFade}) {
        if (fade->active && bitField(fade->mode, 0, 2) == ColourTween::kDarkens) {
            const Rgb colour = Rgb::fromWord(packFixedColour(fade->colour));
            // The strongest darkness wins; they do not add up. Menu level 20 gives 80, and a fade
            // of (10, 100, 30) raises that to 100, so the result is 155.
            darkness = std::max<s32>({darkness, colour.r, colour.g, colour.b});
        }
    }
    return kFullLevel - std::min(darkness, kFullLevel);
}

} // namespace corvath
