// VRAM as a grid of cells, the grain at which the renderer follows its changes.
#pragma once

#include "graphics/vram/VramRect.h"

#include <array>

namespace corvath {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 8;
constexpr int kCellColumns = kVramWidth / kCellWidth;
constexpr int kCellRows = kVramHeight / kCellHeight;

/// A word for each row of cells, with column 0 in its lowest bit.
using ChangedCells = std::array<u64, kCellRows>;

/// Rectangles that cover the cells and their neighbours, whose upscaled texels depend on them.
std::vector<VramRect> changedCellRects(const ChangedCells& cells);

} // namespace corvath
