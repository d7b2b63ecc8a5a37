// Where a projected polygon goes in the ordering table, and whether it is drawn. All model drawers share it.
#pragma once

#include "base/Flags.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Vector.h"

namespace corvath {

struct MdlPrimitive;

/// Which depth stands for a polygon. With `AverageKeepingFlat`, a plain lit triangle at depth 0 is not culled.
enum class DepthMode : u8 { Average, AverageKeepingFlat, Farthest, Nearest };

/// Why the released game leaves a polygon out. `TooFar` is for the caller to add.
enum class CullFlag : u8 { OffScreen = 0x04, BackFacing = 0x08, ZeroDepth = 0x10, TooFar = 0x20 };

struct PrimitiveClass {
    u16 depth = 0;
    Flags<CullFlag> cullFlags;
    /// It faces the camera, and a picture wider than the console's may show it.
    bool inRange = false;
};

/// The field's screen, as its culling takes it.
inline constexpr s32 kFieldRowLimit = 239;
inline constexpr s32 kFieldColumnLimit = 320;
/// With the field's context, it makes a depth about a sixteenth of the distance.
inline constexpr u32 kFieldDepthShift = 2;

/// `vertices` are the whole model's.
PrimitiveClass classifyProjectedPrimitive(const MdlPrimitive& primitive, std::span<const ProjectedVertex> vertices,
                                          DepthMode mode, const GteContext& context, u32 shift, s32 rowLimit,
                                          s32 columnLimit);

} // namespace corvath
