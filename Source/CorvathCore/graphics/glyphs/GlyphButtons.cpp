/*
 * Translates a button's bit in game order to its pad bit and that to its name, and lists the
 * sprite sheet frames that already picture a button. The frame tables spell the names as
 * `consoleButtonName` does.
 */
#include "graphics/glyphs/GlyphButtons.h"

namespace corvath {

u8 glyphNumberOfButton(u16 bits, bool swappedLayout)
{
    for (u8 padBit = 0; padBit < kPadBitCount; ++padBit)
        if (toGameOrder(padButtonAt(padBit), swappedLayout).hasAny(GameButtons::fromBits(bits)))
            return padBit;
    // This is also the pad bit of Select, so the result alone does not tell the two apart.
    return 0;
}

std::string_view consoleButtonName(u8 padBit)
{
    // Indexed by pad bit: 12 is Triangle and 15 is Square.
    static constexpr std::string_view kNames[kPadBitCount] = {
        "Select", "", "", "Start", "", "", "", "", "L2", "R2", "L1", "R1", "Triangle", "Circle", "Cross", "Square",
    };
    return padBit < kPadBitCount ? kNames[padBit] : "";
}

// The `Normal` rows agree in both tables; the others depend on the layout. `Diamond` lacks one
// button in each, Cross when swapped and Circle when not, and a lookup for it finds no row.
std::span<const SheetGlyphRow> battleSheetGlyphs(bool swappedLayout)
{
    using enum GlyphVariant;
    static constexpr SheetGlyphRow kSwapped[] = {
        {Normal, "Circle", 11}, {Normal, "Cross", 12},  {Normal, "Square", 13},   {Normal, "Triangle", 14},
        {Symbol, "Circle", 93}, {Symbol, "Square", 94}, {Symbol, "Triangle", 95}, {Symbol, "Cross", 96},
        {Diamond, "Circle", 7}, {Diamond, "Square", 8}, {Diamond, "Triangle", 9},
    };
    static constexpr SheetGlyphRow kUnswapped[] = {
        {Normal, "Circle", 11}, {Normal, "Cross", 12},    {Normal, "Square", 13}, {Normal, "Triangle", 14},
        {Symbol, "Cross", 93},  {Symbol, "Triangle", 94}, {Symbol, "Square", 95}, {Symbol, "Circle", 96},
        {Diamond, "Cross", 7},  {Diamond, "Triangle", 8}, {Diamond, "Square", 9},
    };
    return swappedLayout ? kSwapped : kUnswapped;
}

std::span<const SheetGlyphRow> menuSheetGlyphs()
{
    using enum GlyphVariant;
    // The frames that carry the buttons' tags: 249 0x20, 250 0x80, 251 0x10, 252 0x40, 356 L1 and 357 R1.
    static constexpr SheetGlyphRow kRows[] = {
        {Normal, "Cross", 249},  {Normal, "Triangle", 250}, {Normal, "Square", 251},
        {Normal, "Circle", 252}, {Shoulder, "L1", 356},     {Shoulder, "R1", 357},
    };
    return kRows;
}

} // namespace corvath
