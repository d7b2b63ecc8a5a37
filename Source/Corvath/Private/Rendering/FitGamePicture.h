// Places the frame's picture in the window as the display settings ask.
#pragma once

#include "Rendering/ScreenPicture.h"

namespace corvath {

struct CrtSettings;
struct DisplaySettings;

/// Whatever the picture leaves of `area` is black. `picture` may be null. `crt` holds the sliders of the custom
/// CRT filter.
void FitGamePicture(platform::Gpu& gpu, platform::Texture& output, const platform::Rect& area,
                    const DisplaySettings& display, const CrtSettings& crt, const FScreenPicture* picture,
                    bool bTouchOverlay);

/// Whether a picture fitted into `area` leaves room beside the console's 320 x 224 screen, which a scene that widens
/// fills.
bool ShowsWiderThanTheScreen(platform::Size area, const DisplaySettings& display);

} // namespace corvath
