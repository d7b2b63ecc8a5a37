// The rotation and translation as the geometry unit runs them when it reports what overflowed: inline, since
// projecting a vertex is mostly this.
#pragma once

#include "kernel/geometry/GteFlag.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {
namespace flagged {

/// The geometry unit's accumulator has 44 bits and is tested after every term.
constexpr int kAccumulatorBits = 44;
constexpr s64 kAccumulatorLimit = s64{1} << (kAccumulatorBits - 1);

/// Below this a translation leaves the accumulator room for three terms of 31 bits, so that no test can fail.
constexpr s64 kRoomyTranslation = s64{1} << 30;

constexpr u32 viewClampFlag(s32 result, size_t row)
{
    return result != wrap16(result) ? GteFlag::ViewXClamped >> row : 0;
}

/// Term by term, as the unit tests and wraps its accumulator.
[[gnu::noinline]] s32 transformRowNearTheLimits(const Matrix& matrix, size_t row, const ShortVector& v, u32& flags);

[[gnu::always_inline]] inline s32 transformRow(const Matrix& matrix, size_t row, const ShortVector& v, u32& flags)
{
    const s64 t = matrix.t[row];
    if (t <= -kRoomyTranslation || t >= kRoomyTranslation)
        return transformRowNearTheLimits(matrix, row, v, flags);
    const MatrixRow& m = matrix.m[row];
    const auto result = static_cast<s32>(((t << kFixedShift) + m[0] * v.x + m[1] * v.y + m[2] * v.z) >> kFixedShift);
    flags |= viewClampFlag(result, row);
    return result;
}

/// `flags` gains the rows' bits; the error bit is left to the caller, who may add more.
[[gnu::always_inline]] inline LongVector rotateTranslate(const Matrix& matrix, const ShortVector& v, u32& flags)
{
    return {transformRow(matrix, 0, v, flags), transformRow(matrix, 1, v, flags), transformRow(matrix, 2, v, flags)};
}

} // namespace flagged
} // namespace corvath
