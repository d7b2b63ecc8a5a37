// A small direct-colour picture of our own making, which is in no program's VRAM: a prompt glyph or a label.
#pragma once

#include "graphics/colour/Colour15.h"

namespace corvath {

struct GlyphImage {
    s32 width = 0;
    s32 height = 0;

    /// Row by row from the top.
    std::vector<Colour15> pixels{};

    static GlyphImage blank(s32 width, s32 height)
    {
        return {width, height, std::vector<Colour15>(static_cast<size_t>(width * height))};
    }

    Colour15 at(int x, int y) const { return pixels[y * width + x]; }

    /// A pixel outside the picture is skipped.
    void set(int x, int y, Colour15 colour)
    {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[y * width + x] = colour;
    }

    friend bool operator==(const GlyphImage&, const GlyphImage&) = default;
};

/// The sizes of prompt glyphs. One is widened when its text needs it.
constexpr s32 kGlyphSide = 24;
constexpr s32 kShoulderGlyphWidth = 32;
constexpr s32 kShoulderGlyphHeight = 18;

} // namespace corvath
