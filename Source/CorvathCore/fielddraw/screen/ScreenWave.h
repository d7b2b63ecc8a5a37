// The screen wave: the picture is cut into cells of 16 pixels, whose edges swing.
#pragma once

#include "base/Types.h"

#include <array>
#include <vector>

namespace corvath {

struct SixValueTween;

inline constexpr s32 kWaveCellSize = 16;
inline constexpr s32 kWaveRows = 14;
inline constexpr s32 kWaveColumns = 20;
/// The grid for wide pictures has so many more columns on either side.
inline constexpr s32 kWaveMarginColumns = 18;
inline constexpr s32 kWaveGridColumns = kWaveColumns + 2 * kWaveMarginColumns;

struct WaveCell {
    struct Corner {
        s32 x = 0, y = 0;
    };

    std::array<Corner, 4> corners{}; ///< Top left, top right, bottom left, bottom right.
};

/// Row by row.
using WaveCells = std::array<WaveCell, kWaveRows * kWaveColumns>;

/// The console's own wave, whose outer edges stay on the screen's.
void buildWaveCells(const SixValueTween& tween, WaveCells& cells);
void buildWaveGrid(const SixValueTween& tween, std::vector<WaveCell>& grid);

} // namespace corvath
