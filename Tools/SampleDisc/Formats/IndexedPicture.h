// A picture of palette indices that can be drawn on or written as text art: what the sample game's textures,
// portraits and sprites are authored as.
#pragma once

#include "graphics/vram/VramImage.h"

#include <string_view>

namespace sample {

using namespace corvath;

/// An opaque colour from 0xRRGGBB. Black comes out as the darkest blue, since 0 is transparent.
constexpr Colour15 colourOf(u32 rgb)
{
    const Colour15 colour = makeColour15(rgb >> 19 & 31, rgb >> 11 & 31, rgb >> 3 & 31);
    return colour == kTransparentColour ? makeColour15(0, 0, 1) : colour;
}

/// Drawing outside the picture does nothing, and reading there gives index 0.
class IndexedPicture {
public:
    IndexedPicture(int width, int height, std::vector<Colour15> colours = {}, u8 index = 0);

    /// A character stands for its place in `legend`, and one that is not there for 0:
    /// `fromArt({".#.", "#o#"}, ".#o", {kTransparentColour, colourOf(0x203040), colourOf(0xFFD060)})`.
    static IndexedPicture fromArt(const std::vector<std::string_view>& rows, std::string_view legend,
                                  std::vector<Colour15> colours = {});

    /// With more than 16 colours the picture is written with 8 bits to a texel.
    std::vector<Colour15> palette;

    int width() const { return width_; }
    int height() const { return height_; }
    u8 at(int x, int y) const { return holds(x, y) ? indices_[y * width_ + x] : 0; }

    void set(int x, int y, int index);
    void fillRect(PixelRect rect, int index);
    void fillEllipse(PixelRect box, int index);
    void drawLine(int fromX, int fromY, int toX, int toY, int index);

    /// Lays another picture's indices over this one's, except its zeros.
    void draw(const IndexedPicture& other, int x, int y);

    /// Sets every pixel of the rectangle to `indexAt(x, y)`, counted from the rectangle's corner.
    template <typename IndexAt>
    void paint(PixelRect rect, IndexAt indexAt)
    {
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
                set(rect.x + x, rect.y + y, indexAt(x, y));
    }

    IndexedPicture cropped(PixelRect rect) const;
    IndexedPicture mirrored() const;
    IndexedPicture enlarged(int factor) const;
    /// Gives every shape a one-texel edge of `index` where it meets index 0.
    IndexedPicture outlined(int index) const;

    TexelDepth depth() const { return palette.size() > 16 ? TexelDepth::Bits8 : TexelDepth::Bits4; }

    /// The texels packed for VRAM at (x, y), each row filled up to a whole unit with index 0.
    VramImage texelImage(int x, int y) const;

    /// The palette as a row of 16 or 256 colours.
    VramImage paletteImage(ClutPosition place) const;

private:
    bool holds(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }

    int width_;
    int height_;
    Bytes indices_;
};

} // namespace sample
