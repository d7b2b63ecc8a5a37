/*
 * Multiplies, scales and applies 4.12 matrices. Products are built by sending the columns of `b`
 * through `a` with the routine that turns vectors, and `composeMatrix` adds b's turned
 * translation. `rotateTranslate` takes the plain path unless the caller wants flags; the row
 * function here follows the accumulator term by term to raise them.
 */
#include "kernel/geometry/Matrix.h"

#include "kernel/geometry/FlaggedTransform.h"

namespace corvath {
namespace {

s16 scaled(s16 element, s32 factor)
{
    return wrap16((element * factor) >> kFixedShift);
}

} // namespace

s32 flagged::transformRowNearTheLimits(const Matrix& matrix, size_t row, const ShortVector& v, u32& flags)
{
    // The translation is in whole units, so it is shifted to line up with the products' 12
    // fraction bits.
    s64 sum = s64{matrix.t[row]} << kFixedShift;
    for (size_t column = 0; column < 3; ++column) {
        sum += matrix.m[row][column] * v[column];
        // Tested after every term and before the wrap, since a later term can bring the sum back
        // into range.
        if (sum >= kAccumulatorLimit)
            flags |= GteFlag::SumXTooHigh >> row;
        if (sum < -kAccumulatorLimit)
            flags |= GteFlag::SumXTooLow >> row;
        // Sign-extends from the accumulator's own width, so the next term is added to the wrapped
        // sum.
        sum = (sum << (64 - kAccumulatorBits)) >> (64 - kAccumulatorBits);
    }
    const s32 result = wrap32(sum >> kFixedShift);
    flags |= viewClampFlag(result, row);
    return result;
}

Matrix multiplyMatrix(const Matrix& a, const Matrix& b)
{
    Matrix product{.t = a.t};
    for (size_t column = 0; column < 3; ++column) {
        const ShortVector turned = applyMatrixShort(a, {b.m[0][column], b.m[1][column], b.m[2][column]});
        for (size_t row = 0; row < 3; ++row)
            product.m[row][column] = turned[row];
    }
    return product;
}

Matrix composeMatrix(const Matrix& a, const Matrix& b)
{
    Matrix composed = multiplyMatrix(a, b);
    // `multiplyMatrix` has already put a's translation in place. A 70000 in `b.t` counts as 4464
    // here.
    composed.t += applyMatrix(a, toShortVector(b.t));
    return composed;
}

Matrix transposeMatrix(const Matrix& a)
{
    Matrix transposed;
    for (size_t row = 0; row < 3; ++row)
        transposed.m[row] = {a.m[0][row], a.m[1][row], a.m[2][row]};
    return transposed;
}

Matrix scaleMatrix(const Matrix& a, const LongVector& factors)
{
    Matrix result = a;
    for (MatrixRow& row : result.m)
        row = {scaled(row[0], factors.x), scaled(row[1], factors.y), scaled(row[2], factors.z)};
    return result;
}

Matrix scaleMatrixRows(const Matrix& a, const LongVector& factors)
{
    Matrix result = a;
    for (size_t row = 0; row < 3; ++row) {
        for (s16& element : result.m[row])
            element = scaled(element, factors[row]);
    }
    return result;
}

LongVector applyMatrix(const Matrix& matrix, const ShortVector& v)
{
    // Shifted once, after the full 64-bit sum, so it rounds down once: a sum of -1 gives -1.
    const auto component = [&](size_t row) { return wrap32(rowTimes(matrix.m[row], v) >> kFixedShift); };
    return {component(0), component(1), component(2)};
}

ShortVector applyMatrixShort(const Matrix& matrix, const ShortVector& v)
{
    return saturateToShortVector(applyMatrix(matrix, v));
}

LongVector applyMatrixLong(const Matrix& matrix, const LongVector& v)
{
    // The unit multiplies 16-bit values only, so the low 15 bits and the rest go through it apart.
    constexpr int kLowBits = 15;
    ShortVector low;
    LongVector high;
    for (size_t axis = 0; axis < 3; ++axis) {
        // Both parts carry the sign, so -100000 splits into a low part of -1696 and a high part of
        // -3.
        const s32 sign = v[axis] < 0 ? -1 : 1;
        const u32 magnitude = static_cast<u32>(absolute(v[axis]));
        low[axis] = wrap16(sign * static_cast<s32>(bitField(magnitude, 0, kLowBits)));
        high[axis] = sign * static_cast<s32>(bitField(magnitude, kLowBits, 16));
    }

    LongVector result = applyMatrix(matrix, low);
    for (size_t axis = 0; axis < 3; ++axis) {
        const MatrixRow& row = matrix.m[axis];
        // The high part is worth 15 bits more and the products carry 12 fraction bits, which
        // leaves a left shift of 3. With an element of 1.0, -3 gives -98304, and the low part's
        // -1696 makes it -100000 again.
        result[axis] += (row[0] * high.x + row[1] * high.y + row[2] * high.z) << (kLowBits - kFixedShift);
    }
    return result;
}

LongVector rotateTranslate(const Matrix& matrix, const ShortVector& v, u32* flags)
{
    if (!flags)
        return applyMatrix(matrix, v) + matrix.t;
    u32 raised = 0;
    const LongVector result = flagged::rotateTranslate(matrix, v, raised);
    *flags = withErrorFlag(raised);
    return result;
}

ShortVector rotateTranslateShort(const Matrix& matrix, const ShortVector& v)
{
    return saturateToShortVector(rotateTranslate(matrix, v));
}

} // namespace corvath
