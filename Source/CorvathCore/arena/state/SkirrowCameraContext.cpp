/*
 * Builds the view in three steps: a right, down and forward basis from the eye and the target, the
 * screen scale multiplied onto it, and a translation that keeps the target as the origin.
 */
#include "arena/state/SkirrowCameraContext.h"

#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

MatrixRow rowOf(const LongVector& v)
{
    return {static_cast<s16>(v.x), static_cast<s16>(v.y), static_cast<s16>(v.z)};
}

/// Rows: right, down and forward, with y growing downward.
Matrix lookAtRotation(const LongVector& eye, const LongVector& target)
{
    const LongVector forward = normalizeVector(target - eye);
    // A view straight up or down makes this cross product zero, which leaves no right axis.
    const LongVector right = normalizeVector(crossProductFixed({0, kFixedOne, 0}, forward));
    const LongVector down = normalizeVector(crossProductFixed(forward, right));
    return Matrix{{rowOf(right), rowOf(down), rowOf(forward)}};
}

} // namespace

GteContext makeSkirrowCameraContext(const SkirrowArena& arena)
{
    const SkirrowCamera& camera = arena.camera;
    const Matrix look = lookAtRotation(camera.position, camera.target);
    GteContext context;
    context.rotation = multiplyMatrix(skirrowScreenScale(camera), look);
    // The offset lies along the forward row, so this comes out near (0, 0, distance), which
    // scaling x or y would not change.
    context.rotation.t = -applyMatrix(look, toShortVector(camera.position - camera.target));
    context.offsetX = camera.screenWidth / 2 << 16;
    context.offsetY = camera.screenHeight / 2 << 16;
    context.projection = static_cast<u16>(camera.projection);
    return context;
}

} // namespace corvath
