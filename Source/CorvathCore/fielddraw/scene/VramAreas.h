// The parts of VRAM that show a captured screen. The core never has those pixels, so it only keeps track of where
// scripts have copied them, and the renderer draws them there.
#pragma once

#include "graphics/vram/VramRect.h"

#include <span>
#include <vector>

namespace corvath {

struct PictureHold;
struct VramRequest;

struct VramArea {
    VramRect rect{};
    s16 sourceX = 0, sourceY = 0; ///< The point of the screen that its top left shows.
    u8 brightness = 128;
    u32 tag = 0; ///< The capture's serial.

    bool operator==(const VramArea&) const = default;
};

/// Cuts out a rectangle that has been overwritten, which may wrap around VRAM's edges.
void subtractVramArea(std::vector<VramArea>& areas, VramRect written);

/// Appends what a copy request makes of the areas and of the held picture.
void copyVramAreas(std::span<const VramArea> areas, const VramRequest& request, const PictureHold& hold,
                   std::vector<VramArea>& copies);

} // namespace corvath
