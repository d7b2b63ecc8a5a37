/*
 * Fades, blends and tints spans of 15-bit colours in integer arithmetic. The three public
 * functions turn `t` into one factor for the whole span and then treat each pixel by itself. For
 * the multiplication a channel is not unpacked but masked and scaled in place, and the channels
 * are ORed together at the end.
 */
#include "graphics/colour/ColourOperations.h"

#include "base/Arithmetic.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr Colour15 kFields[] = {kRedField, kGreenField, kBlueField};

/// 32nds as 4.12 fixed point.
s32 factorOf(int t)
{
    // 32 gives 4096, which is one, and 16 gives 2048, a half. Only the upper end is capped: a `t`
    // of -1 gives -128.
    return wrap16(std::min(t, 32) * 128);
}

/// A field is multiplied where it stands in the colour.
int fieldProduct(int value, s32 factor, Colour15 field)
{
    // The mask drops the fraction that slides below the field: a full green, 992, at half is 496,
    // and masking leaves 480, which is 15 of 31.
    return saturate<s16>((value * factor) >> 12) & field;
}

Colour15 blendColour(Colour15 from, Colour15 toward, s32 factor)
{
    // A red of 10 blended halfway toward 0 has the product -5, which masks to 27. The sum 37
    // leaves red at 5 and sets bit 5, the lowest of green. Bit 15 of both inputs is ignored.
    int blended = 0;
    for (const Colour15 field : kFields)
        blended |= (from & field) + fieldProduct((toward & field) - (from & field), factor, field);
    return static_cast<Colour15>(blended);
}

Colour15 convertColour(Colour15 colour, TintMode mode)
{
    const int red = redOf(colour), green = greenOf(colour), blue = blueOf(colour);
    const int grey = (red + green + blue) / 3;
    switch (mode) {
    case TintMode::Half: return makeColour15(red >> 1, green >> 1, blue >> 1);
    case TintMode::Quarter: return makeColour15(red >> 2, green >> 2, blue >> 2);
    case TintMode::Grey: return makeColour15(grey, grey, grey);
    default: return colour;
    }
}

/// The sum wraps in 16 bits before it is clamped.
Colour15 offsetField(Colour15 colour, Colour15 field, int offset)
{
    // Blue 31 plus 1 is 32768, wraps to -32768 and ends as 0, whereas red 31 plus 1 stays at 31.
    return static_cast<Colour15>(std::clamp<int>(wrap16((colour & field) + offset), 0, field));
}

} // namespace

void scalePixelColors(std::span<const Colour15> source, int t, std::span<Colour15> destination)
{
    const s32 factor = factorOf(t);
    for (size_t i = 0; i < source.size(); ++i) {
        const Colour15 colour = source[i];
        int scaled = 0;
        for (const Colour15 field : kFields)
            scaled |= fieldProduct(colour & field, factor, field);
        // The floor of 1 keeps a colour that has faded to black apart from the transparent one.
        destination[i] = colour == kTransparentColour
                             ? kTransparentColour
                             : static_cast<Colour15>(std::max(scaled, 1) | (colour & kSemiTransparentBit));
    }
}

void blendPixels(std::span<const Colour15> from, std::span<const Colour15> toward, int t,
                 std::span<Colour15> destination)
{
    const s32 factor = factorOf(t);
    for (size_t i = 0; i < from.size(); ++i)
        destination[i] = blendColour(from[i], toward[i], factor);
}

void tintPixels(std::span<const Colour15> source, std::span<const Colour15> target, int redOffset, int greenOffset,
                int blueOffset, TintMode mode, int t, std::span<Colour15> destination)
{
    const s32 factor = factorOf(t);
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == kTransparentColour)
            continue;
        const Colour15 converted = convertColour(source[i], mode);
        const Colour15 tinted = offsetField(converted, kRedField, redOffset) |
                                offsetField(converted, kGreenField, greenOffset << 5) |
                                offsetField(converted, kBlueField, blueOffset << 10);
        // The blend drops the flag of its inputs, so it is set here for each pixel that is
        // written.
        destination[i] = blendColour(tinted, target[i], factor) | kSemiTransparentBit;
    }
}

} // namespace corvath
