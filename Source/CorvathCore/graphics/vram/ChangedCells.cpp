/*
 * Grows a set of changed cells by one cell on all sides and covers the result with rectangles.
 * Growing treats the grid as a ring in both directions, but no rectangle crosses an edge of VRAM.
 * Rows are taken from the top down, so that a run can lengthen a rectangle made from the row
 * above.
 */
#include "graphics/vram/ChangedCells.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

ChangedCells dilate(const ChangedCells& cells)
{
    ChangedCells grown{};
    for (int row = 0; row < kCellRows; ++row) {
        // A word has one bit for each of the 64 columns, so rotating it carries column 63 over to
        // column 0.
        const u64 widened = cells[row] | std::rotl(cells[row], 1) | std::rotr(cells[row], 1);
        for (const int step : {kCellRows - 1, 0, 1})
            grown[(row + step) % kCellRows] |= widened;
    }
    return grown;
}

/// Extends the rectangle that ends just above the run in the same columns, if there is one.
void addRun(std::vector<VramRect>& rects, VramRect run)
{
    const auto above = std::ranges::find_if(
        rects, [&](VramRect rect) { return rect.bottom() == run.y && rect.x == run.x && rect.width == run.width; });
    if (above == rects.end())
        rects.push_back(run);
    else
        above->height += kCellHeight;
}

} // namespace

// Cell 0 of row 0 alone grows to columns 63, 0 and 1 of rows 63, 0 and 1. That gives four
// rectangles, one at each corner of VRAM.
std::vector<VramRect> changedCellRects(const ChangedCells& cells)
{
    const ChangedCells grown = dilate(cells);
    std::vector<VramRect> rects;
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns;) {
            const int length = std::countr_one(grown[row] >> column);
            if (length > 0)
                addRun(rects, VramRect::of(column * kCellWidth, row * kCellHeight, length * kCellWidth, kCellHeight));
            // The cell after a run is known to be clear, so it is passed over as well.
            column += length + 1;
        }
    }
    return rects;
}

} // namespace corvath
