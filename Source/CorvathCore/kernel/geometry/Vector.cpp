/*
 * Forms cross products, unit vectors and triangle normals from 16-bit inputs. `normalizeVector`
 * looks up one inverse root and multiplies all three components by it. `triangleNormal` shrinks
 * its cross product first, since normalizing keeps only the low 16 bits, while
 * `isTripleProductPositive` stands apart in floating point.
 */
#include "kernel/geometry/Vector.h"

#include "kernel/geometry/SquareRoot.h"

namespace corvath {
namespace {

LongVector shiftedCrossProduct(const ShortVector& a, const ShortVector& b, int shift)
{
    // Shifted before the wrap, so a fixed-point result keeps bits that would not fit in 32
    // unshifted.
    return {wrap32((s64{a.y} * b.z - s64{a.z} * b.y) >> shift), wrap32((s64{a.z} * b.x - s64{a.x} * b.z) >> shift),
            wrap32((s64{a.x} * b.y - s64{a.y} * b.x) >> shift)};
}

u32 magnitude(s32 value)
{
    return static_cast<u32>(absolute(value));
}

s32 signOf(s32 value)
{
    return value < 0 ? -1 : 1;
}

/// Divides by the root of the largest component, so that the direction survives the cut to 16 bits.
LongVector shrinkForNormalizing(const LongVector& v)
{
    // A component of 1000000 has the root 999 and shrinks to 1001.
    const s32 root = squareRoot(absolute(largestComponent(v)));
    // A zero vector ends here, and `signOf` makes it (1, 1, 1), which normalizes to 2364 in each
    // component.
    if (root == 0)
        return {signOf(v.x), signOf(v.y), signOf(v.z)};
    return {v.x / root, v.y / root, v.z / root};
}

} // namespace

LongVector crossProduct(const LongVector& a, const LongVector& b)
{
    return shiftedCrossProduct(toShortVector(a), toShortVector(b), 0);
}

LongVector crossProductFixed(const LongVector& a, const LongVector& b)
{
    return shiftedCrossProduct(toShortVector(a), toShortVector(b), kFixedShift);
}

LongVector normalizeVector(const LongVector& v)
{
    const ShortVector low = toShortVector(v);
    const u32 squaredLength = static_cast<u32>(low.x * low.x + low.y * low.y + low.z * low.z);
    // `inverseSquareRoot` cannot take 0. (65536, 0, 0) ends here too, its low bits being zero.
    if (squaredLength == 0)
        return {};
    const auto [factor, shift] = inverseSquareRoot(squaredLength);
    return LongVector{low.x * factor, low.y * factor, low.z * factor} >> shift;
}

ShortVector normalizeVectorShort(const LongVector& v)
{
    return toShortVector(normalizeVector(v));
}

s32 largestComponent(const LongVector& v)
{
    const s32 ofFirstTwo = magnitude(v.y) > magnitude(v.x) ? v.y : v.x;
    return magnitude(v.z) > magnitude(ofFirstTwo) ? v.z : ofFirstTwo;
}

ShortVector triangleNormal(const ShortVector& p0, const ShortVector& p1, const ShortVector& p2)
{
    // The order of the edges picks the side: swapping `p1` and `p2` turns the normal of a triangle
    // with area round.
    return normalizeVectorShort(shrinkForNormalizing(shiftedCrossProduct(p2 - p0, p1 - p0, 0)));
}

bool isTripleProductPositive(const LongVector& a, const LongVector& b, const LongVector& c)
{
    // The parameters turn the operands into doubles before they are multiplied, where 32-bit
    // products could overflow.
    const auto product = [](double first, double second) { return first * second; };
    const double crossX = product(c.z, b.y) - product(b.z, c.y);
    const double crossY = product(b.z, c.x) - product(c.z, b.x);
    const double crossZ = product(c.y, b.x) - product(b.y, c.x);
    return (a.x * crossX + a.y * crossY) + a.z * crossZ > 0;
}

} // namespace corvath
