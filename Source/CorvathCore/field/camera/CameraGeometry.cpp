/*
 * Builds the view from an eye and a target, in the console's fixed point and again in floating
 * point. eyeForTarget places the eye around a target, makeLookAtTransform turns the pair into an
 * unscaled rotation with a scaled translation, and makeCameraGeometry derives the matrices for
 * drawing from that. Positions have y growing downward, and fixed-point rotations are 4.12.
 */
#include "field/camera/CameraGeometry.h"

#include "field/state/FieldActor.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <cmath>

namespace corvath {

namespace {

constexpr s32 kFocusHeight = 32 << 16;

Matrix scaledToWorld(const Matrix& matrix)
{
    constexpr s32 kFactor = kWorldScale * kFixedOne;
    return scaleMatrix(matrix, {kFactor, kFactor, kFactor});
}

MatrixRow rowOf(const LongVector& axis)
{
    return {wrap16(axis.x), wrap16(axis.y), wrap16(axis.z)};
}

using Axis = std::array<double, 3>;

Axis wholeUnits(const LongVector& point)
{
    return {point.x / 65536.0, point.y / 65536.0, point.z / 65536.0};
}

Axis unit(const Axis& v)
{
    const double length = std::hypot(v[0], v[1], v[2]);
    // Eye and target at the same point give a zero vector, which is returned as it is to avoid
    // dividing by zero.
    return length > 0 ? Axis{v[0] / length, v[1] / length, v[2] / length} : v;
}

Axis unitCross(const Axis& a, const Axis& b)
{
    return unit({a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
}

} // namespace

s32 vectorLength2d(s32 x, s32 z)
{
    return squareRoot(wrap16(x) * wrap16(x) + wrap16(z) * wrap16(z));
}

LongVector actorFocusPoint(const FieldActor& actor)
{
    return actor.position - LongVector{0, kFocusHeight, 0};
}

LongVector eyeForTarget(const FieldCamera& camera, const LongVector& target)
{
    // Tilt is in degrees: 91 / 8 is close to 4096 / 360, so 45 becomes 511, about an eighth of a
    // turn.
    const s32 angle = (camera.tilt * 91 >> 3) + 3 * kQuarterTurn;
    const s32 lift = (-(rcos(angle) * camera.distance * 32) >> 16) * camera.distanceScale * 16;
    // With tilt 0, distance 512 and distanceScale 4096, the eye is 1024 units back and not lifted
    // at all.
    const s32 back = -((rsin(angle) * camera.distance >> 11) * camera.distanceScale * 16);
    // Only x and z come from the rotated offset. The height is the lift itself, whatever the
    // rotation makes of y.
    const LongVector offset = applyMatrixLong(makeRotationMatrix(camera.orientation()), {0, -lift, back});
    return target + LongVector{offset.x, lift, offset.z};
}

Matrix makeLookAtTransform(const LongVector& eye, const LongVector& target)
{
    const LongVector forward = normalizeVector((target - eye) >> 16);
    const LongVector right = normalizeVector(crossProductFixed({0, kFixedOne, 0}, forward));
    const LongVector down = normalizeVector(crossProductFixed(forward, right));
    Matrix lookAt{{rowOf(right), rowOf(down), rowOf(forward)}};
    const LongVector from = eye >> 16;
    // Moves the eye to the origin. The translation takes the world scale here, while the rotation
    // gets it later, in scaledToWorld.
    lookAt.t = -applyMatrix(lookAt, toShortVector({from.x * kWorldScale, from.y * kWorldScale, from.z * kWorldScale}));
    return lookAt;
}

FieldCameraGeometry makeCameraGeometry(const FieldCamera& camera, const Matrix& lookAt)
{
    FieldCameraGeometry view;
    view.extraRotation = makeRotationMatrix(camera.extraAngles);
    view.unscaled = composeMatrix(view.extraRotation, lookAt);
    view.camera = scaledToWorld(view.unscaled);
    view.scenery = composeMatrix(view.camera, camera.worldRotation);
    const LongVector sight = camera.target - camera.eye;
    const s32 range = vectorLength2d(sight.x >> 16, sight.z >> 16);
    // The same view with the heading taken out: a sight of (300, 200, 400) has a ground range of
    // 500, so the eye goes to (0, -200, -500) and looks at the origin.
    view.tiltOnly = scaledToWorld(makeLookAtTransform({0, -sight.y, -range << 16}, {}));
    view.distance = static_cast<u16>(camera.distance);
    return view;
}

FloatTransform makeFloatViewTransform(const FieldCamera& camera, const LongVector& eye, const LongVector& target)
{
    const Axis from = wholeUnits(eye), to = wholeUnits(target);
    const Axis forward = unit({to[0] - from[0], to[1] - from[1], to[2] - from[2]});
    const Axis right = unitCross({0, 1, 0}, forward);
    const Axis down = unitCross(forward, right);
    const Matrix extra = makeRotationMatrix(camera.extraAngles);

    FloatTransform transform;
    for (size_t row = 0; row < 3; ++row) {
        const MatrixRow& turn = extra.m[row];
        double translation = 0;
        for (size_t axis = 0; axis < 3; ++axis) {
            // One element of the extra rotation times the look-at axes. The extra rotation is
            // 4.12, hence the division; the axes already have length one.
            const double element =
                (turn[0] * right[axis] + turn[1] * down[axis] + turn[2] * forward[axis]) * kWorldScale / kFixedOne;
            transform.rows[row][axis] = static_cast<float>(element);
            translation -= element * from[axis];
        }
        transform.rows[row][3] = static_cast<float>(translation);
    }
    return transform;
}

GteContext makeFieldGteContext(const FieldCameraGeometry& view)
{
    return {.offsetX = kPictureCentreX << 16,
            .offsetY = kPictureCentreY << 16,
            .projection = view.distance,
            .depthA = -4194,
            .depthB = 20'971'520,
            .zScale3 = 341,
            .zScale4 = 256};
}

} // namespace corvath
