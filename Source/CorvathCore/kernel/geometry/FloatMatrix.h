// Transforms in single precision, for drawing between two of the game's frames. The game's own arithmetic never
// depends on them.
#pragma once

#include <array>

namespace corvath {

struct Matrix;

struct FloatVector {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr float& operator[](std::size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](std::size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const FloatVector&) const = default;
};

/// From a `ShortVector` or a `LongVector`, unscaled.
template <typename Vector>
constexpr FloatVector toFloatVector(const Vector& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

constexpr FloatVector operator+(const FloatVector& a, const FloatVector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr FloatVector operator-(const FloatVector& a, const FloatVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr FloatVector operator-(const FloatVector& v)
{
    return {-v.x, -v.y, -v.z};
}

constexpr FloatVector operator*(const FloatVector& v, float factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

constexpr float dot(const FloatVector& a, const FloatVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr FloatVector cross(const FloatVector& a, const FloatVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr FloatVector lerp(const FloatVector& from, const FloatVector& to, float fraction)
{
    return from + (to - from) * fraction;
}

float length(const FloatVector& v);

struct FloatTransform;

/// The rotation row by row, then the translation. The identity until set.
struct FloatMatrix {
    std::array<FloatVector, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    FloatVector t{};

    /// The rotation alone.
    constexpr FloatVector rotate(const FloatVector& v) const { return {dot(m[0], v), dot(m[1], v), dot(m[2], v)}; }
    constexpr FloatVector apply(const FloatVector& point) const { return rotate(point) + t; }

    constexpr FloatVector column(std::size_t j) const { return {m[0][j], m[1][j], m[2][j]}; }
    void setColumn(std::size_t j, const FloatVector& values);

    /// False, with `out` untouched, when the determinant is within 1e-6 of zero.
    bool invert(FloatMatrix& out) const;

    FloatTransform toTransform() const;

    constexpr bool operator==(const FloatMatrix&) const = default;
};

/// The same numbers as shaders take them: each row followed by its translation. The identity until set.
struct FloatTransform {
    std::array<std::array<float, 4>, 3> rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    FloatVector apply(const FloatVector& point) const;
    FloatMatrix toMatrix() const;

    constexpr bool operator==(const FloatTransform&) const = default;
};

FloatMatrix toFloatMatrix(const Matrix& matrix);

/// The transform "b, then a".
FloatMatrix multiplyFloatMatrices(const FloatMatrix& a, const FloatMatrix& b);

/// Blends from `previous` (0) to `current` (1), keeping the axes from shrinking as they turn. False, with `out`
/// partly written, when an axis has turned by more than a right angle.
bool interpolateFloatMatrix(const FloatMatrix& previous, const FloatMatrix& current, FloatMatrix& out, float fraction);

/// What moves a point that `current` has placed to where the blend would place it; the identity when there is no
/// blend or `current` has no inverse.
FloatTransform computeInterpolationCorrection(const FloatMatrix& previous, const FloatMatrix& current, float fraction);

} // namespace corvath
