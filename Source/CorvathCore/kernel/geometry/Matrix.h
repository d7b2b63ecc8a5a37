// The console's transform, a 4.12 rotation with a 32-bit translation, and its operations. Each one rounds, wraps
// and saturates exactly where the console does, so they cannot be rearranged algebraically.
#pragma once

#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

using MatrixRow = std::array<s16, 3>;

/// All zero until set. Laid out as in the game's files: 32 bytes, two of them padding behind `m`.
struct Matrix {
    std::array<MatrixRow, 3> m{};
    LongVector t{};

    constexpr bool operator==(const Matrix&) const = default;
};

static_assert(sizeof(Matrix) == 32);

constexpr Matrix kIdentityMatrix{{{{kFixedOne, 0, 0}, {0, kFixedOne, 0}, {0, 0, kFixedOne}}}};

/// The unshifted sum of a row's three products.
constexpr s64 rowTimes(const MatrixRow& row, const ShortVector& v)
{
    return s64{row[0]} * v.x + s64{row[1]} * v.y + s64{row[2]} * v.z;
}

/// Rotations have no translation. Angles are in 4096ths of a turn.
Matrix makeRotationX(s32 angle);
Matrix makeRotationY(s32 angle);
Matrix makeRotationZ(s32 angle);

/// Rx . Ry . Rz, Rz . Ry . Rx and Ry . Rx . Rz.
Matrix makeRotationMatrix(const ShortVector& angles);
Matrix makeRotationMatrixZyx(const ShortVector& angles);
Matrix makeRotationMatrixYxz(const ShortVector& angles);

/// The product of the rotations, saturated, with a's translation.
Matrix multiplyMatrix(const Matrix& a, const Matrix& b);

/// The transform "b, then a". Only the low 16 bits of b's translation count.
Matrix composeMatrix(const Matrix& a, const Matrix& b);

/// The translation is cleared.
Matrix transposeMatrix(const Matrix& a);

/// Column j, or row i, times a 4.12 factor. Elements wrap; the translation stays.
Matrix scaleMatrix(const Matrix& a, const LongVector& factors);
Matrix scaleMatrixRows(const Matrix& a, const LongVector& factors);

/// The rotation alone. The `Short` form saturates.
LongVector applyMatrix(const Matrix& matrix, const ShortVector& v);
ShortVector applyMatrixShort(const Matrix& matrix, const ShortVector& v);
LongVector applyMatrixLong(const Matrix& matrix, const LongVector& v);

/// The rotation, then the translation. `flags` receives the `GteFlag` bits; the `Short` form saturates.
LongVector rotateTranslate(const Matrix& matrix, const ShortVector& v, u32* flags = nullptr);
ShortVector rotateTranslateShort(const Matrix& matrix, const ShortVector& v);

} // namespace corvath
