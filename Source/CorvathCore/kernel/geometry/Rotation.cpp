// Rotation matrices from angles. Every product rounds down, so where a sign stands (inside or outside a product)
// decides the last bit; each stands where the console has it.
#include "kernel/geometry/Matrix.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

struct SineAndCosine {
    s32 sine;
    s32 cosine;
};

/// The table is exactly odd about 0, so a negative angle needs no care of its own.
SineAndCosine sineAndCosine(s32 angle)
{
    return {rsin(angle), rcos(angle)};
}

s32 times(s32 a, s32 b)
{
    // The shift rounds towards minus infinity: `times(1, -1)` is -1, while `-times(1, 1)` is 0.
    return (a * b) >> kFixedShift;
}

Matrix fromRows(const LongVector& first, const LongVector& second, const LongVector& third)
{
    const auto row = [](const LongVector& v) { return MatrixRow{wrap16(v.x), wrap16(v.y), wrap16(v.z)}; };
    // Only `m` is given, so the translation stays zero.
    return {{row(first), row(second), row(third)}};
}

} // namespace

// A quarter turn, 1024, takes the y axis to the z axis.
Matrix makeRotationX(s32 angle)
{
    const auto [s, c] = sineAndCosine(angle);
    return fromRows({kFixedOne, 0, 0}, {0, c, -s}, {0, s, c});
}

// A quarter turn takes the z axis to the x axis.
Matrix makeRotationY(s32 angle)
{
    const auto [s, c] = sineAndCosine(angle);
    return fromRows({c, 0, s}, {0, kFixedOne, 0}, {-s, 0, c});
}

// A quarter turn takes the x axis to the y axis.
Matrix makeRotationZ(s32 angle)
{
    const auto [s, c] = sineAndCosine(angle);
    return fromRows({c, -s, 0}, {s, c, 0}, {0, 0, kFixedOne});
}

// The three rotations multiplied out, with one sine and cosine per angle. With only `angles.x` set
// it gives what `makeRotationX` gives, because a product with 4096 is exact.
Matrix makeRotationMatrix(const ShortVector& angles)
{
    const auto [sx, cx] = sineAndCosine(angles.x);
    const auto [sy, cy] = sineAndCosine(angles.y);
    const auto [sz, cz] = sineAndCosine(angles.z);
    // Shared by the second and third rows. The minus is inside the product, so the rounding falls
    // on the negated value.
    const s32 g = times(cz, -sy);
    const s32 h = times(sz, -sy);
    return fromRows({times(cz, cy), times(-cy, sz), sy},
                    {times(sz, cx) - times(g, sx), times(cz, cx) + times(h, sx), times(-sx, cy)},
                    {times(sz, sx) + times(g, cx), times(cz, sx) - times(h, cx), times(cy, cx)});
}

Matrix makeRotationMatrixZyx(const ShortVector& angles)
{
    const auto [sx, cx] = sineAndCosine(angles.x);
    const auto [sy, cy] = sineAndCosine(angles.y);
    const auto [sz, cz] = sineAndCosine(angles.z);
    // Rounded here and again in the products that use them; multiplying three factors at once
    // could give another last bit.
    const s32 u = times(sy, sx);
    const s32 v = times(cx, sy);
    return fromRows({times(cz, cy), times(cz, u) - times(sz, cx), times(sz, sx) + times(cz, v)},
                    {times(sz, cy), times(u, sz) + times(cz, cx), times(v, sz) - times(cz, sx)},
                    {-sy, times(sx, cy), times(cy, cx)});
}

Matrix makeRotationMatrixYxz(const ShortVector& angles)
{
    const auto [sx, cx] = sineAndCosine(angles.x);
    const auto [sy, cy] = sineAndCosine(angles.y);
    const auto [sz, cz] = sineAndCosine(angles.z);
    // `w` serves the first row and `k` the third; the middle row needs single products only.
    const s32 w = times(sx, sy);
    const s32 k = times(cy, sx);
    return fromRows({times(sz, w) + times(cz, cy), times(w, cz) - times(sz, cy), times(cx, sy)},
                    {times(cx, sz), times(cx, cz), -sx},
                    {times(sz, k) - times(cz, sy), times(cz, k) + times(sz, sy), times(cx, cy)});
}

} // namespace corvath
