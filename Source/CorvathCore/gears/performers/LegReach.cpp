/*
 * Vector and rotation arithmetic in doubles, with a two-bone leg solver built on it. Rotations are
 * kept by rows and applied from the left, so in a product the right factor turns first. bendLeg
 * finds the new knee from the side lengths of a triangle, then has rotationBetween give the turns
 * that carry the old thigh and shin onto the new ones. Nothing is kept between calls.
 */
#include "gears/performers/LegReach.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// Below it a knee lies on the line from the hip to the target, and opposite directions are taken as such.
constexpr double kOnTheLine = 1e-6;
constexpr double kOpposite = -0.999999;

} // namespace

Vector3d operator+(const Vector3d& a, const Vector3d& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vector3d operator-(const Vector3d& a, const Vector3d& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3d operator*(const Vector3d& v, double f)
{
    return {v[0] * f, v[1] * f, v[2] * f};
}

double dot(const Vector3d& a, const Vector3d& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double length(const Vector3d& v)
{
    return std::sqrt(dot(v, v));
}

Rotation3d transposed(const Rotation3d& r)
{
    return {{{r[0][0], r[1][0], r[2][0]}, {r[0][1], r[1][1], r[2][1]}, {r[0][2], r[1][2], r[2][2]}}};
}

Rotation3d identityRotation()
{
    return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

namespace {

Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3d normalised(const Vector3d& v)
{
    const double l = length(v);
    // A zero vector comes back unchanged, so rotationBetween answers the identity when either
    // direction is zero.
    return l > 0 ? v * (1 / l) : v;
}

} // namespace

Vector3d operator*(const Rotation3d& rotation, const Vector3d& v)
{
    return {dot(rotation[0], v), dot(rotation[1], v), dot(rotation[2], v)};
}

Rotation3d operator*(const Rotation3d& a, const Rotation3d& b)
{
    Rotation3d out{};
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return out;
}

Rotation3d rotationBetween(const Vector3d& from, const Vector3d& to)
{
    const Vector3d f = normalised(from), t = normalised(to);
    const double c = dot(f, t);
    Rotation3d out = identityRotation();
    if (c < kOpposite) {
        // The cross product shrinks to nothing when f lies along x, so y is crossed instead once
        // f[0] reaches 0.9 in size.
        const Vector3d w = normalised(cross(f, std::abs(f[0]) < 0.9 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0}));
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                out[i][j] = 2 * w[i] * w[j] - (i == j ? 1 : 0);
        return out;
    }
    const Vector3d v = cross(f, t);
    const Rotation3d skew{{{0, -v[2], v[1]}, {v[2], 0, -v[0]}, {-v[1], v[0], 0}}};
    const Rotation3d square = skew * skew;
    // Rodrigues' formula without any angle: I + K + K * K / (1 + c). The branch above keeps the
    // divisor away from zero.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            out[i][j] += skew[i][j] + square[i][j] / (1 + c);
    return out;
}

std::optional<LegBend> bendLeg(const Vector3d& hip, const Vector3d& knee, const Vector3d& ankle, const Vector3d& target,
                               double legLength)
{
    const Vector3d towards = target - hip;
    const double d = length(towards);
    if (d == 0)
        return std::nullopt;
    const Vector3d n = towards * (1 / d);
    const Vector3d a = knee - hip;
    const Vector3d across = a - n * dot(a, n);
    const double acrossLength = length(across);
    const Vector3d u = acrossLength > kOnTheLine ? across * (1 / acrossLength) : Vector3d{0, 0, 1};

    const double l1 = length(knee - hip), l2 = length(ankle - knee);
    const double shortest = std::abs(l1 - l2) + 1;
    const double r = d < shortest ? shortest : std::min({d, l1 + l2, legLength});
    // By the law of cosines the knee lies c along n and h off it: with both bones 100 long and r =
    // 160, c is 80 and h is 60.
    const double c = (l1 * l1 - l2 * l2 + r * r) / (2 * r);
    // At full stretch rounding can take the difference just below zero, which would make the root
    // NaN.
    const double h = std::sqrt(std::max(0.0, l1 * l1 - c * c));

    LegBend bend;
    bend.knee = hip + n * c + u * h;
    bend.thigh = rotationBetween(a, bend.knee - hip);
    // The old shin is first carried along by the thigh's turn, so this turn comes on top of it and
    // the two must be applied as shin * thigh.
    bend.shin = rotationBetween(bend.thigh * (ankle - knee), hip + n * r - bend.knee);
    return bend;
}

} // namespace corvath
