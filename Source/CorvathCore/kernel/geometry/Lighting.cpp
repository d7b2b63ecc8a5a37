/*
 * Lights surfaces and fades colours in fixed point. A normal passes through the light matrix into
 * three clamped intensities, those pass through the colour matrix, and the back colour is added;
 * the sum becomes a colour itself or is multiplied into a given one. `setFogNearFar` stores fog
 * coefficients in the context, while `depthCueColor` blends towards the far colour by the cue it
 * is given.
 */
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {
namespace {

/// Inside the unit a colour channel has four more bits than its byte.
constexpr int kChannelFractionBits = 4;

s16 clampIntensity(s32 value)
{
    return wrap16(std::clamp(value, 0, 0x7FFF));
}

/// The red, green and blue light on a surface, 4096 being full.
LongVector lightOn(const GteContext& context, const ShortVector& normal)
{
    const LongVector facing = applyMatrix(context.light, normal);
    const ShortVector intensities{clampIntensity(facing.x), clampIntensity(facing.y), clampIntensity(facing.z)};
    const auto& [red, green, blue] = context.backColor;
    return applyMatrix(context.colorMatrix, intensities) + LongVector{red, green, blue};
}

/// `color` with each channel replaced by `change(channel, byte)`, clamped to a byte.
template <typename Change>
u32 changeChannels(u32 color, Change change)
{
    for (int channel = 0; channel < 3; ++channel) {
        const s32 byte = static_cast<s32>(bitField(color, 8 * channel, 8));
        color = withBitField(color, 8 * channel, 8, saturate<u8>(change(channel, byte)));
    }
    return color;
}

} // namespace

u32 shadeNormal(const GteContext& context, const ShortVector& normal)
{
    const LongVector light = lightOn(context, normal);
    return changeChannels(0, [&](int channel, s32) { return light[channel] >> kChannelFractionBits; });
}

u32 shadeNormalColor(const GteContext& context, const ShortVector& normal, u32 color)
{
    const LongVector light = lightOn(context, normal);
    return changeChannels(
        color, [&](int channel, s32 byte) { return (clampIntensity(light[channel]) * byte) >> kFixedShift; });
}

u32 depthCueColor(const GteContext& context, u32 color, s32 depthCue)
{
    return changeChannels(color, [&](int channel, s32 byte) {
        // A cue of 2048 takes a byte of 100 halfway to a far channel of 3200: 1600 + 800, which is
        // 150.
        const s32 start = byte << kChannelFractionBits;
        const s64 distance = saturate<s16>(context.farColor[channel] - start);
        return wrap32(start + ((depthCue * distance) >> kFixedShift)) >> kChannelFractionBits;
    });
}

bool setFogNearFar(GteContext& context, s32 near, s32 far, s32 projection)
{
    constexpr s32 kShortestRange = 100;
    const s32 range = far - near;
    // Also catches `far` below `near`, and keeps the divisions below from a zero range. The
    // context stays as it was.
    if (range < kShortestRange)
        return true;
    if (projection == 0)
        return false;
    // Near 1000, far 5000 and projection 320 give -1000 and 5120 << 12, so the cue comes to about
    // 0 at the near distance and 4096 at the far one.
    context.depthA = saturate<s16>(divide((-(near * far) / range) << 8, projection));
    context.depthB = ((far << kFixedShift) / range) << kFixedShift;
    return true;
}

} // namespace corvath
