// Draws the touch controls over the finished picture, each in a pass of its own that covers only its box.
#pragma once

#include "Input/TouchControlsSubsystem.h"

#include <optional>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

/// The pixels that a control may touch, inside the target; none when it lies wholly outside.
std::optional<platform::Rect> TouchControlBox(const FTouchControl& control, platform::Size target);

void AddTouchControlsPass(platform::Gpu& gpu, platform::Texture& target, const FTouchOverlay& overlay);

} // namespace corvath
