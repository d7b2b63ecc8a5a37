// The frame's camera as every world map drawer receives it, the geometry context they all start from, and what the
// terrain drawing leaves for the trees: which blocks of its grid could be seen.
#pragma once

#include "kernel/geometry/GteContext.h"

#include <vector>

namespace corvath {

/// 0 draws as the console did; 1 fills a picture wider than the console's, without the per-triangle tests.
using WorldMapDrawMode = u8;

struct DrawCamera {
    Matrix view;
    s32 focusX = 0, focusHeight = 0, focusZ = 0; ///< 20.12
    s16 pitch = 0;
    s16 yaw = 0;
    ShortVector eye;
    s32 zoomDistance = 0; ///< whole units that the player's zoom adds; 0 without a view pose
    s32 depthShift = 0;   ///< the posed view's z translation less the camera's own; 0 without a view pose
    s32 screenCentreY = 0;
    s32 projectionDistance = 0; ///< its low 16 bits count
    s32 frameClock = 0;
    s32 waveBase = 1024;
    s32 fogNear = 2816;
    s32 frameNumber = 0;
    s32 frameParity = 0;
};

/// Culled, partly inside the view volume, inside.
enum class BlockVisibility : s32 { Culled = -1, Partly = 0, Inside = 1 };

struct TerrainVisibility {
    s32 blockX = 0, blockZ = 0;
    s32 side = 5;
    std::vector<s32> blocks = std::vector<s32>(25, 0); ///< row by row
};

/// The view-distance scale, 1 in both drawing modes.
constexpr s32 terrainScaleForMode(WorldMapDrawMode)
{
    return 1;
}

/// The side of the grid of blocks drawn round the camera.
constexpr u32 terrainGridSide(WorldMapDrawMode)
{
    return 5;
}

/// The camera's view as transform, its screen centre and projection, and fog from `fogNear` to 3,712 units away,
/// both ends `scale` times and the player's zoom further.
GteContext initTerrainView(const DrawCamera& camera, s32 scale);

/// A point's slot in the ordering table: its depth less the posed view's shift, in steps of 16.
constexpr u16 orderKeyOf(s32 depth, const DrawCamera& camera)
{
    const s32 shifted = depth - camera.depthShift;
    return static_cast<u16>((shifted < 0 ? 0 : shifted > 0xFFFF ? 0xFFFF : shifted) >> 4);
}

/// A screen coordinate read as the console's unsigned compare reads it: negative ones lie past every bound.
constexpr bool withinScreen(s16 value, u32 last)
{
    return static_cast<u16>(value) <= last;
}

} // namespace corvath
