// The six option bytes that the Battle program hands the HUD when it makes it, and the HUD copies at every open.
#pragma once

#include "base/Types.h"

namespace corvath {

struct HudOptions {
    /// The windows' background, the player's window colour.
    u8 windowRed = 0;
    u8 windowGreen = 0;
    u8 windowBlue = 0;
    /// One of the console's four semi-transparency modes, for the window backgrounds.
    u8 windowBlend = 0;
    /// While not 0 the combo row names the Daravuvads of the character who has them from their own name table.
    u8 daravuvadNames = 1;
    /// The pad record's button layout: not 0 exchanges the face buttons that the button frames stand for.
    u8 buttonLayout = 0;
};
static_assert(sizeof(HudOptions) == 6);

} // namespace corvath
