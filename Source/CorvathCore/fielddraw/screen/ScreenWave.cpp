/*
 * Works out the corners of the cells that the wave bends the picture into, one set for the screen
 * and one for a wider grid. Both go through fillCells, which takes heights from rowEdge and side
 * edges from the caller's function. Neighbours in a row compute their shared edge from the same
 * numbers, so they meet.
 */
#include "fielddraw/screen/ScreenWave.h"

#include "field/state/ScreenEffects.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/Trigonometry.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

namespace {

constexpr size_t kAcross = 0, kDown = 1;
/// From this row down the released game lets the right edge swing too.
constexpr s32 kFirstLooseRow = 11;

s32 swing(const SixValueTween& tween, size_t axis, s32 edge)
{
    // Amplitudes are in values 0 and 1 and phase steps in 2 and 3, with 16 fraction bits: 0x80000
    // is an amplitude of 8.
    const s32 amplitude = tween.values[axis] >> 16, phaseStep = tween.values[2 + axis] >> 16;
    return amplitude * rcos(tween.accumulators[axis] + phaseStep * edge) >> kFixedShift;
}

s32 rowEdge(const SixValueTween& tween, s32 row)
{
    // The first and last edges stay still, so the wave does not bare the picture's top or bottom.
    return wrap16(kWaveCellSize * row + (row == 0 || row == kWaveRows ? 0 : swing(tween, kDown, row)));
}

template <typename ColumnEdge>
void fillCells(const SixValueTween& tween, s32 columns, WaveCell* cell, ColumnEdge columnEdge)
{
    for (s32 row = 0; row < kWaveRows; ++row) {
        const s32 top = rowEdge(tween, row), bottom = rowEdge(tween, row + 1);
        for (s32 column = 0; column < columns; ++column) {
            const s32 left = columnEdge(row, column), right = columnEdge(row, column + 1);
            cell++->corners = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
        }
    }
}

} // namespace

void buildWaveCells(const SixValueTween& tween, WaveCells& cells)
{
    fillCells(tween, kWaveColumns, cells.data(), [&](s32 row, s32 edge) -> s32 {
        // The loose right edge swings with the phase of the edge before it.
        if (edge == kWaveColumns)
            return kPictureWidth + (row >= kFirstLooseRow ? swing(tween, kAcross, edge - 1) : 0);
        return edge == 0 ? 0 : wrap16(kWaveCellSize * edge + swing(tween, kAcross, edge));
    });
}

void buildWaveGrid(const SixValueTween& tween, std::vector<WaveCell>& grid)
{
    grid.resize(kWaveRows * kWaveGridColumns);
    fillCells(tween, kWaveGridColumns, grid.data(), [&](s32, s32 edge) {
        // Edge 18 is the screen's left side, so edge 0 lies at -288 before its swing.
        const s32 onScreen = edge - kWaveMarginColumns;
        return kWaveCellSize * onScreen + wrap16(swing(tween, kAcross, onScreen));
    });
}

} // namespace corvath
