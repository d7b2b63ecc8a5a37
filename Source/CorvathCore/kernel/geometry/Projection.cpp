/*
 * Takes vertices to screen positions, depths, depth cues and flags, and averages depths. Each
 * vertex is rotated and translated, its z is clamped and divided into the projection once, and
 * that quotient then scales x, y and the depth cue. The steps raise their flags in one shared
 * word, which is finished last.
 */
#include "kernel/geometry/GteContext.h"

#include "kernel/geometry/FlaggedTransform.h"

#include <algorithm>
#include <bit>

namespace corvath {
namespace {

constexpr u32 kLargestQuotient = 0x1FFFF;
constexpr s32 kScreenLowest = -1024;
constexpr s32 kScreenHighest = 1023;

constexpr auto kReciprocalTable = [] {
    std::array<u16, 257> table{};
    // The last entry would come to -1, hence the `std::max`; the first is 255.
    for (int i = 0; i < 257; ++i)
        table[i] = static_cast<u16>(std::max(0, (0x40000 / (i + 0x100) + 1) / 2 - 0x101));
    return table;
}();

/// projection / z in 16.16, as the unit has it: a table's estimate refined by one Newton-Raphson step.
[[gnu::always_inline]] inline u32 dividePerspective(u32 projection, u16 z, u32& flags)
{
    // Also takes every z of 0, so the shift below has a set bit to find and stays under 16.
    if (projection >= 2u * z) {
        flags |= GteFlag::DivideOverflow;
        return kLargestQuotient;
    }
    const int shift = std::countl_zero(z);
    const u32 dividend = projection << shift;
    const u32 divisor = u32{z} << shift;
    // The divisor lies in 0x8000 to 0xFFFF, so the index runs from 0 to 256. For 320 / 1000 it is
    // 244, the estimate is 262, the reciprocal 67109 and the quotient 20972, where the exact value
    // is 20971.52.
    const u32 estimate = kReciprocalTable[(divisor - 0x7FC0) >> 7] + 0x101;
    const u32 correction = (0x2000080 - divisor * estimate) >> 8;
    const u32 reciprocal = (correction * estimate + 0x80) >> 8;
    return static_cast<u32>(std::min<u64>(kLargestQuotient, (u64{reciprocal} * dividend + 0x8000) >> 16));
}

s64 clampAndFlag(s64 value, s64 lowest, s64 highest, u32 flag, u32& flags)
{
    if (value < lowest || value > highest)
        flags |= flag;
    return std::clamp(value, lowest, highest);
}

/// A sum that leaves 32 bits is flagged but used whole.
s64 scaleAndOffset(u32 quotient, s16 value, s32 offset, u32& flags)
{
    const s64 sum = s64{quotient} * value + offset;
    if (sum != wrap32(sum))
        flags |= sum > 0 ? GteFlag::ScreenSumTooHigh : GteFlag::ScreenSumTooLow;
    return sum;
}

[[gnu::always_inline]] inline s16 toScreen(u32 quotient, s32 view, s32 offset, u32 clampFlag, u32& flags)
{
    // With a quotient of 20972, a view x of 100 and an offset of 160 << 16, the position is 192.
    const s64 position = scaleAndOffset(quotient, saturate<s16>(view), offset, flags) >> 16;
    return wrap16(clampAndFlag(position, kScreenLowest, kScreenHighest, clampFlag, flags));
}

u16 scaleDepthSum(s16 scale, s64 sum)
{
    return saturate<u16>((scale * sum) >> kFixedShift);
}

[[gnu::always_inline]] inline ProjectedVertex project(const GteContext& context, const ShortVector& vertex)
{
    ProjectedVertex out;
    u32 flags = 0;
    // The error bit is worked out once, at the end, from the rows' flags and the rest.
    out.view = flagged::rotateTranslate(context.rotation, vertex, flags);
    // A vertex behind the viewer gets z 0, which `dividePerspective` then reports as an overflow;
    // `out.view` keeps the unclamped z.
    out.z = static_cast<u16>(clampAndFlag(out.view.z, 0, 0xFFFF, GteFlag::ScreenZClamped, flags));

    const u32 quotient = dividePerspective(context.projection, out.z, flags);
    out.x = toScreen(quotient, out.view.x, context.offsetX, GteFlag::ScreenXClamped, flags);
    out.y = toScreen(quotient, out.view.y, context.offsetY, GteFlag::ScreenYClamped, flags);

    const s64 depthCue = scaleAndOffset(quotient, context.depthA, context.depthB, flags) >> kFixedShift;
    out.depthCue = wrap16(clampAndFlag(depthCue, 0, kFixedOne, GteFlag::DepthCueClamped, flags));
    out.flags = withErrorFlag(flags);
    return out;
}

} // namespace

ProjectedVertex projectVertex(const GteContext& context, const ShortVector& vertex)
{
    return project(context, vertex);
}

void projectVertices(const GteContext& context, std::span<const ShortVector> vertices, std::span<ProjectedVertex> out)
{
    // A copy that the results cannot overlap, so that its words can stay in registers.
    const GteContext view = context;
    // The shorter span sets the count, and results past it stay untouched.
    const size_t count = std::min(vertices.size(), out.size());
    for (size_t i = 0; i < count; ++i)
        out[i] = project(view, vertices[i]);
}

u16 averageZ3(const GteContext& context, u32 z0, u32 z1, u32 z2)
{
    // The 64-bit first term keeps the sum from wrapping.
    return scaleDepthSum(context.zScale3, s64{z0} + z1 + z2);
}

u16 averageZ4(const GteContext& context, u32 z0, u32 z1, u32 z2, u32 z3)
{
    return scaleDepthSum(context.zScale4, s64{z0} + z1 + z2 + z3);
}

} // namespace corvath
