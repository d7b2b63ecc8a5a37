// The transforms of a view from an eye to a target, both 16.16. The world is drawn at three times its size.
#pragma once

#include "field/state/FieldCamera.h"
#include "kernel/geometry/FloatMatrix.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

struct FieldActor;

inline constexpr s32 kWorldScale = 3;

/// Of the components' low 16 bits.
s32 vectorLength2d(s32 x, s32 z);

/// The point that a camera following the actor looks at.
LongVector actorFocusPoint(const FieldActor& actor);

/// Where the camera's tilt, distance and heading put the eye.
LongVector eyeForTarget(const FieldCamera& camera, const LongVector& target);

Matrix makeLookAtTransform(const LongVector& eye, const LongVector& target);
FieldCameraGeometry makeCameraGeometry(const FieldCamera& camera, const Matrix& lookAt);

/// The camera matrix without the console's rounding.
FloatTransform makeFloatViewTransform(const FieldCamera& camera, const LongVector& eye, const LongVector& target);

/// The field's projection, with no transform and no lights yet.
GteContext makeFieldGteContext(const FieldCameraGeometry& view);

} // namespace corvath
