// What the application can offer for the window on the display at hand.
#pragma once

#include "kernel/settings/PictureSettings.h"

#include <vector>

namespace corvath {

struct DisplayChoices {
    /// Ascending by width, then height.
    std::vector<WindowSizeSetting> windowSizes;
    /// The size that the window has now.
    WindowSizeSetting defaultSize;
    bool offersFullScreen = false;
};

} // namespace corvath
