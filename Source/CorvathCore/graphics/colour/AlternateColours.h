// The colours of character 1's alternate form: orange and dark red become a muted violet-blue, by recolouring the
// palettes of the ordinary pictures.
#pragma once

#include "graphics/colour/Colour15.h"

namespace corvath {

bool isOrangeOrDarkRed(Colour15 colour);

/// Any other colour comes back as it is.
Colour15 recolorOrange(Colour15 colour);

/// Recolours the palette section of a sprite file in place.
void recolorPaletteOranges(std::span<u8> file);

/// The filter for portraits, whose palette entries are shared between hair that must change and skin that must
/// not. It decides for each pixel, recolours the entries that most of their pixels want changed, and gives the
/// outvoted pixels the nearest other entry.
void filterIndexedColours(std::span<u8> indices, int width, int height, int bitsPerPixel, std::span<Colour15> palette);

} // namespace corvath
