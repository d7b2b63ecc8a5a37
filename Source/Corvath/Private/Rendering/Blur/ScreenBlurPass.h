// Softens one rectangle of a picture, as the arena does to its scene behind its screen quads; chained, it blurs more.
#pragma once

#include "Platform/Geometry.h"

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

/// Writes the blurred `area` of `source` into the same place of `target`, whose other pixels stay as they were.
/// `step` is the blur's reach in pixels; the arena gives the output pixels of one console line. Reads nothing of
/// `source` outside `area`.
void AddScreenBlurPass(platform::Gpu& gpu, const platform::Texture& source, platform::Texture& target,
                       const platform::Rect& area, float step);

} // namespace corvath
