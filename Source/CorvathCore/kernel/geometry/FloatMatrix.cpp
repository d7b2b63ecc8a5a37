/*
 * Converts, inverts, multiplies and blends transforms in single precision. The pieces meet in
 * `computeInterpolationCorrection`, which blends two matrices and joins the result to the inverse
 * of the current one.
 */
#include "kernel/geometry/FloatMatrix.h"

#include "kernel/geometry/Matrix.h"

#include <cmath>

namespace corvath {

float length(const FloatVector& v)
{
    return std::sqrt(dot(v, v));
}

void FloatMatrix::setColumn(size_t j, const FloatVector& values)
{
    for (size_t row = 0; row < 3; ++row)
        m[row][j] = values[row];
}

bool FloatMatrix::invert(FloatMatrix& out) const
{
    constexpr float kSmallestDeterminant = 1e-6f;
    // The cross products of the rows, divided by the determinant, are the columns of the inverse.
    const std::array cofactors{cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])};
    const float determinant = dot(m[0], cofactors[0]);
    if (std::abs(determinant) < kSmallestDeterminant)
        return false;
    for (size_t j = 0; j < 3; ++j)
        out.setColumn(j, cofactors[j] * (1 / determinant));
    // Needs the inverse rotation already in `out`: undoing "rotate, then add t" moves by minus the
    // rotated t.
    out.t = -out.rotate(t);
    return true;
}

FloatTransform FloatMatrix::toTransform() const
{
    FloatTransform transform;
    for (size_t row = 0; row < 3; ++row)
        transform.rows[row] = {m[row].x, m[row].y, m[row].z, t[row]};
    return transform;
}

FloatVector FloatTransform::apply(const FloatVector& point) const
{
    return toMatrix().apply(point);
}

FloatMatrix FloatTransform::toMatrix() const
{
    FloatMatrix matrix;
    for (size_t row = 0; row < 3; ++row) {
        matrix.m[row] = {rows[row][0], rows[row][1], rows[row][2]};
        matrix.t[row] = rows[row][3];
    }
    return matrix;
}

FloatMatrix toFloatMatrix(const Matrix& matrix)
{
    FloatMatrix converted{.t = toFloatVector(matrix.t)};
    for (size_t row = 0; row < 3; ++row) {
        // Only the rotation is fixed point; the translation keeps its units.
        for (size_t j = 0; j < 3; ++j)
            converted.m[row][j] = static_cast<float>(matrix.m[row][j]) / kFixedOne;
    }
    return converted;
}

FloatMatrix multiplyFloatMatrices(const FloatMatrix& a, const FloatMatrix& b)
{
    FloatMatrix product{.t = a.apply(b.t)};
    for (size_t j = 0; j < 3; ++j)
        product.setColumn(j, a.rotate(b.column(j)));
    return product;
}

bool interpolateFloatMatrix(const FloatMatrix& previous, const FloatMatrix& current, FloatMatrix& out, float fraction)
{
    for (size_t j = 0; j < 3; ++j) {
        const FloatVector from = previous.column(j);
        const FloatVector to = current.column(j);
        // A negative dot product means more than a right angle between the two axes.
        if (dot(from, to) < 0)
            return false;
        const FloatVector axis = lerp(from, to, fraction);
        const float wantedLength = length(from) + (length(to) - length(from)) * fraction;
        // A straight blend cuts the corner: halfway from (1, 0, 0) to (0, 1, 0) lies (0.5, 0.5,
        // 0), of length 0.71, which is stretched back to 1. An axis of length 0 is kept, as it
        // cannot be divided by its length.
        out.setColumn(j, dot(axis, axis) > 0 ? axis * (wantedLength / length(axis)) : axis);
    }
    out.t = lerp(previous.t, current.t, fraction);
    return true;
}

FloatTransform computeInterpolationCorrection(const FloatMatrix& previous, const FloatMatrix& current, float fraction)
{
    FloatMatrix blended;
    FloatMatrix inverse;
    if (!interpolateFloatMatrix(previous, current, blended, fraction) || !current.invert(inverse))
        return {};
    // The inverse acts first and takes the point back to where it was before `current`; the blend
    // then places it.
    return multiplyFloatMatrices(blended, inverse).toTransform();
}

} // namespace corvath
