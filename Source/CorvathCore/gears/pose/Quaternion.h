// Rotations in single precision, for poses that are blended and not played.
#pragma once

#include "kernel/geometry/FloatMatrix.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

/// The identity until set.
struct Quaternion {
    FloatVector v;
    float w = 1;

    Quaternion conjugate() const { return {-v, w}; }
    /// The identity for one of no length.
    Quaternion normalised() const;
    FloatVector rotate(const FloatVector& point) const;
};

/// The rotation "b, then a".
Quaternion operator*(const Quaternion& a, const Quaternion& b);

/// Along the short way.
Quaternion blendRotations(const Quaternion& from, const Quaternion& to, float fraction);

Quaternion matrixToQuaternion(const Matrix& matrix);
std::array<MatrixRow, 3> quaternionToRows(const Quaternion& rotation);

} // namespace corvath
