// The console's two vector formats and the operations on them that need no matrix. Fractions are 4.12 fixed point.
#pragma once

#include "base/Arithmetic.h"

namespace corvath {

constexpr int kFixedShift = 12;

/// 1.0 in 4.12 fixed point.
constexpr s32 kFixedOne = 1 << kFixedShift;

/// Laid out as in the game's files, where `pad` sometimes carries data of its own. Comparison ignores it.
struct ShortVector {
    s16 x = 0;
    s16 y = 0;
    s16 z = 0;
    s16 pad = 0;

    constexpr s16& operator[](size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr s16 operator[](size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const ShortVector& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct LongVector {
    s32 x = 0;
    s32 y = 0;
    s32 z = 0;

    constexpr s32& operator[](size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr s32 operator[](size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const LongVector&) const = default;
};

constexpr LongVector toLongVector(const ShortVector& v)
{
    return {v.x, v.y, v.z};
}

/// Keeps the low 16 bits of each component.
constexpr ShortVector toShortVector(const LongVector& v)
{
    return {wrap16(v.x), wrap16(v.y), wrap16(v.z)};
}

constexpr ShortVector saturateToShortVector(const LongVector& v)
{
    return {saturate<s16>(v.x), saturate<s16>(v.y), saturate<s16>(v.z)};
}

/// Sums and differences wrap at the width of the format.
constexpr LongVector operator+(const LongVector& a, const LongVector& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr LongVector operator-(const LongVector& a, const LongVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr LongVector operator-(const LongVector& v)
{
    return {-v.x, -v.y, -v.z};
}

constexpr LongVector operator<<(const LongVector& v, int bits)
{
    return {v.x << bits, v.y << bits, v.z << bits};
}

constexpr LongVector operator>>(const LongVector& v, int bits)
{
    return {v.x >> bits, v.y >> bits, v.z >> bits};
}

constexpr LongVector& operator+=(LongVector& a, const LongVector& b)
{
    return a = a + b;
}

constexpr LongVector& operator-=(LongVector& a, const LongVector& b)
{
    return a = a - b;
}

constexpr ShortVector operator+(const ShortVector& a, const ShortVector& b)
{
    return toShortVector(toLongVector(a) + toLongVector(b));
}

constexpr ShortVector operator-(const ShortVector& a, const ShortVector& b)
{
    return toShortVector(toLongVector(a) - toLongVector(b));
}

/// Both take the low 16 bits of each component; `crossProductFixed` shifts the result right by 12.
LongVector crossProduct(const LongVector& a, const LongVector& b);
LongVector crossProductFixed(const LongVector& a, const LongVector& b);

/// The 4.12 unit vector along the low 16 bits of each component, within 1%. Zero stays zero.
LongVector normalizeVector(const LongVector& v);
ShortVector normalizeVectorShort(const LongVector& v);

/// The component of the largest magnitude, with its sign. The earlier one wins a tie.
s32 largestComponent(const LongVector& v);

/// The unit vector along (p2 - p0) x (p1 - p0). A triangle without area gets the direction (1, 1, 1).
ShortVector triangleNormal(const ShortVector& p0, const ShortVector& p1, const ShortVector& p2);

/// Whether a . (b x c) is above zero, in double precision.
bool isTripleProductPositive(const LongVector& a, const LongVector& b, const LongVector& c);

} // namespace corvath
