// A program's geometry state, and what the console's geometry unit computes from it: perspective, depth, lighting
// and fog. A colour is a word of red (lowest), green, blue and a code byte.
#pragma once

#include "kernel/geometry/GteFlag.h"
#include "kernel/geometry/Matrix.h"

#include <span>

namespace corvath {

struct GteContext {
    /// The transform into view space, translation included.
    Matrix rotation{};

    /// Where the view's axis meets the screen, in 16.16.
    s32 offsetX = 0;
    s32 offsetY = 0;

    /// The distance from the eye to the screen.
    u16 projection = 0;

    /// The depth cue's slope and offset; see `setFogNearFar`.
    s16 depthA = 0;
    s32 depthB = 0;

    /// Red, green and blue, 16 to a step of a colour byte.
    std::array<s32, 3> farColor{};

    /// Row i of `light` is light i's direction, column i of `colorMatrix` its colour.
    Matrix light{};
    Matrix colorMatrix{};
    std::array<s32, 3> backColor{};

    s16 zScale3 = 0;
    s16 zScale4 = 0;
};

struct ProjectedVertex {
    /// On the screen, from -1024 to 1023.
    s16 x = 0;
    s16 y = 0;
    u16 z = 0;

    /// From 0 (clear) to 4096 (the far colour).
    s16 depthCue = 0;

    /// `GteFlag` bits.
    u32 flags = 0;

    /// In view space, before any clamping.
    LongVector view{};

    constexpr bool hasError() const { return (flags & GteFlag::Error) != 0; }
};

ProjectedVertex projectVertex(const GteContext& context, const ShortVector& vertex);

/// The same for each vertex of a run, as many as both spans hold.
void projectVertices(const GteContext& context, std::span<const ShortVector> vertices, std::span<ProjectedVertex> out);

/// The sum of the depths times `zScale3` or `zScale4`, clamped.
u16 averageZ3(const GteContext& context, u32 z0, u32 z1, u32 z2);
u16 averageZ4(const GteContext& context, u32 z0, u32 z1, u32 z2, u32 z3);

/// Twice the signed area of a triangle: positive when it runs clockwise on the screen.
constexpr s32 normalClip(s32 x0, s32 y0, s32 x1, s32 y1, s32 x2, s32 y2)
{
    return x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1;
}

/// The light that falls on a surface, with a code byte of 0.
u32 shadeNormal(const GteContext& context, const ShortVector& normal);

/// `color` under that light. The code byte is kept.
u32 shadeNormalColor(const GteContext& context, const ShortVector& normal, u32 color);

/// `color` blended toward the far colour by the 4.12 `depthCue`. The code byte is kept.
u32 depthCueColor(const GteContext& context, u32 color, s32 depthCue);

/// Makes the depth cue run from `near` to `far`. A range below 100 is ignored; false when `projection` is 0.
bool setFogNearFar(GteContext& context, s32 near, s32 far, s32 projection);

} // namespace corvath
