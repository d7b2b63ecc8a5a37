// The garden's own pictures beside the materials' page: a painted sign of 8-bit texels, the post's glass of 15-bit
// colours, the hills of its backdrop, and a second water texture that the basin's scroller copies from.
#pragma once

#include "Formats/MeshBuilder.h"
#include "graphics/vram/VramImage.h"

namespace sample {

std::vector<VramImage> gardenPictures();

Surface signSurface();
/// Half over what lies behind it.
Surface glassSurface();

/// Where the backdrop's picture lies, in VRAM units, and its size in texels.
struct BackdropPicture {
    s16 x, y, width, height, clutY;
};
inline constexpr BackdropPicture kGardenHills{352, 224, 128, 32, 482};

/// The basin's water and the copy it scrolls from, in VRAM units.
inline constexpr VramRect kGardenWater{352, 64, 16, 64};
inline constexpr s16 kGardenWaterSourceX = 336, kGardenWaterSourceY = 128;

} // namespace sample
