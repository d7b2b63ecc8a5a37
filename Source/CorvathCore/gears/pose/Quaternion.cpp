/*
 * Does the rotation arithmetic for blended poses and converts to and from fixed-point matrices.
 * Turning points and writing rows both assume unit length, so blending and reading a matrix end by
 * normalising, while a plain product does not.
 */
#include "gears/pose/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace corvath {

Quaternion Quaternion::normalised() const
{
    const float length = std::sqrt(dot(v, v) + w * w);
    return length > 0 ? Quaternion{{v.x / length, v.y / length, v.z / length}, w / length} : Quaternion{};
}

FloatVector Quaternion::rotate(const FloatVector& point) const
{
    // A quarter turn about z, v.z = w = 0.7071, takes (1, 0, 0) to (0, 1, 0): twice is (0, 1.414,
    // 0), and the last two terms add (0, 1, 0) and (-1, 0, 0).
    const FloatVector twice = cross(v, point) * 2;
    return point + twice * w + cross(v, twice);
}

Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {b.v * a.w + a.v * b.w + cross(a.v, b.v), a.w * b.w - dot(a.v, b.v)};
}

Quaternion blendRotations(const Quaternion& from, const Quaternion& to, float fraction)
{
    // A quaternion and its negative are the same rotation, so the goal is negated when it lies on
    // the far side. Unit inputs then cannot cancel out halfway.
    const float sign = dot(from.v, to.v) + from.w * to.w < 0 ? -1.0f : 1.0f;
    return Quaternion{lerp(from.v, to.v * sign, fraction), from.w + (to.w * sign - from.w) * fraction}.normalised();
}

Quaternion matrixToQuaternion(const Matrix& matrix)
{
    const auto m = toFloatMatrix(matrix).m;
    if (const float trace = m[0][0] + m[1][1] + m[2][2]; trace > 0) {
        // This is four times w: the identity has trace 3, which gives d = 4 and w = 1.
        const float d = 2 * std::sqrt(trace + 1);
        return Quaternion{{(m[2][1] - m[1][2]) / d, (m[0][2] - m[2][0]) / d, (m[1][0] - m[0][1]) / d}, d / 4}
            .normalised();
    }
    // From the largest element of the diagonal, i, and the two axes that follow it.
    const size_t i = m[0][0] > m[1][1] && m[0][0] > m[2][2] ? 0 : m[1][1] > m[2][2] ? 1 : 2;
    const size_t j = (i + 1) % 3;
    const size_t k = (i + 2) % 3;
    // This is four times the largest component, which keeps the divisor well away from zero where
    // w is small. A half turn about x has the diagonal 1, -1, -1, so d = 4, x = 1 and w = 0.
    const float d = 2 * std::sqrt(std::max(0.0f, 1 + m[i][i] - m[j][j] - m[k][k]));
    Quaternion rotation{.w = (m[k][j] - m[j][k]) / d};
    rotation.v[i] = d / 4;
    rotation.v[j] = (m[i][j] + m[j][i]) / d;
    rotation.v[k] = (m[i][k] + m[k][i]) / d;
    return rotation.normalised();
}

std::array<MatrixRow, 3> quaternionToRows(const Quaternion& rotation)
{
    const auto [x, y, z] = rotation.v;
    const float w = rotation.w;
    const auto row = [](float a, float b, float c) {
        const auto fixed = [](float element) { return wrap16(std::lround(element * kFixedOne)); };
        return MatrixRow{fixed(a), fixed(b), fixed(c)};
    };
    return {row(1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)),
            row(2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)),
            row(2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y))};
}

} // namespace corvath
