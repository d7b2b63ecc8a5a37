// Writes a picture into a rectangle of the emulated VRAM texture, as the console's own 16-bit words, for maps that
// show an earlier frame on a screen of their own.
#pragma once

#include "Platform/Geometry.h"

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

struct FFieldScreenUnitsDraw {
    /// In VRAM units; its right and bottom edges are left out.
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    /// The point of the picture that the rectangle's top left shows.
    platform::Point ScreenOffset{};
    /// 128 leaves the picture's colours as they are.
    unsigned Brightness = 128;
};

/// Without a `source` the rectangle is written black. Everything of `vram` outside it stays.
void AddFieldScreenUnitsPass(platform::Gpu& gpu, const platform::Texture* source, platform::Texture& vram,
                             const FFieldScreenUnitsDraw& draw);

} // namespace corvath
