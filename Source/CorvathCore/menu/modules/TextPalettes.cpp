/*
 * Builds two one-row palettes and loads them as text images: the font's colours at y 465, and at y
 * 448 sixteen entries that are zero except for white at entry 1.
 */
#include "menu/modules/TextPalettes.h"

#include "menu/base/MenuModule.h"
#include "menufiles/MenuFiles.h"

namespace corvath {

namespace {

constexpr s16 kFontColoursY = 465;
constexpr s16 kPictureRowY = 448;
constexpr u16 kWhite = 0x7FFF;

VramImage blankRow(s16 y, s16 width)
{
    VramImage image;
    image.rect = {0, y, width, 1};
    image.pixels.assign(image.rect.area(), 0);
    return image;
}

} // namespace

void loadTextPalettes(MenuModule& module)
{
    VramImage colours = blankRow(kFontColoursY, kFontColourCount);
    // Without menu files the row is loaded as zeros.
    if (module.menuFiles)
        std::ranges::copy(module.menuFiles->fontColours, colours.pixels.begin());
    module.loadImage(colours, SourceKind::Text);
    VramImage palette = blankRow(kPictureRowY, 16);
    palette.pixels[1] = kWhite;
    module.loadImage(palette, SourceKind::Text);
}

} // namespace corvath
