/*
 * Checks that a wave whose tween is left at its defaults moves no corner, both in the cells that
 * cover the picture and in the wider grid that reaches past its sides. Cells are stored row by
 * row, so a cell's index is its row times the columns, plus its column.
 */
#include "field/state/ScreenEffects.h"
#include "fielddraw/screen/ScreenWave.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// A cell's corners as its texture takes them: top left, top right, bottom left, bottom right.
void expectSquare(const WaveCell& cell, s32 left, s32 top, s32 right, const char* what)
{
    const s32 bottom = top + kWaveCellSize;
    const std::array<std::pair<s32, s32>, 4> expected{{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    // The order matters: corners 1 and 2 are top right and bottom left, not a walk around the
    // square.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(cell.corners[k].x, expected[k].first) << what << ", corner " << k;
        EXPECT_EQ(cell.corners[k].y, expected[k].second) << what << ", corner " << k;
    }
}

TEST(ScreenWave, AStillWaveCutsThePictureIntoItsSixteenPixelSquaresRowByRow)
{
    const SixValueTween still;
    WaveCells cells;
    buildWaveCells(still, cells);
    for (s32 row = 0; row < kWaveRows; ++row)
        for (s32 column = 0; column < kWaveColumns; ++column)
            expectSquare(cells[static_cast<size_t>(row * kWaveColumns + column)], 16 * column, 16 * row,
                         16 * column + 16, "the picture's cell");

    std::vector<WaveCell> grid;
    buildWaveGrid(still, grid);
    // The size is asserted first because front() and back() need a grid that is not empty.
    ASSERT_EQ(grid.size(), static_cast<size_t>(kWaveRows * kWaveGridColumns));
    // The margin columns lie on both sides, so the first cell has a negative x and the last ends
    // as many columns past the picture's right edge.
    expectSquare(grid.front(), -16 * kWaveMarginColumns, 0, -16 * kWaveMarginColumns + 16, "the wide grid's first");
    expectSquare(grid.back(), 16 * (kWaveColumns + kWaveMarginColumns) - 16, 16 * (kWaveRows - 1),
                 16 * (kWaveColumns + kWaveMarginColumns), "the wide grid's last");
}

} // namespace
} // namespace corvath
