/*
 * Draws on a grid of palette indices and packs the result for VRAM. The drawing methods reach the
 * pixels through `set` and `at`, which do the clipping, so shapes may hang over the edge without
 * checks of their own. The methods that return a picture leave this one as it is and hand its
 * palette on. The size of the palette alone decides how many bits a texel gets when it is packed.
 */
#include "Formats/IndexedPicture.h"

#include <algorithm>
#include <cmath>

namespace sample {

IndexedPicture::IndexedPicture(int width, int height, std::vector<Colour15> colours, u8 index)
    : palette(std::move(colours)), width_(width), height_(height), indices_(static_cast<size_t>(width * height), index)
{
}

IndexedPicture IndexedPicture::fromArt(const std::vector<std::string_view>& rows, std::string_view legend,
                                       std::vector<Colour15> colours)
{
    // The longest row sets the width; what shorter rows leave open on the right stays index 0.
    size_t width = 0;
    for (const std::string_view row : rows)
        width = std::max(width, row.size());
    IndexedPicture picture(static_cast<int>(width), static_cast<int>(rows.size()), std::move(colours));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < std::ssize(rows[y]); ++x)
            if (const size_t index = legend.find(rows[y][x]); index != std::string_view::npos)
                picture.set(x, y, static_cast<int>(index));
    return picture;
}

void IndexedPicture::set(int x, int y, int index)
{
    if (holds(x, y))
        indices_[y * width_ + x] = static_cast<u8>(index);
}

void IndexedPicture::fillRect(PixelRect rect, int index)
{
    paint(rect, [&](int, int) { return index; });
}

void IndexedPicture::fillEllipse(PixelRect box, int index)
{
    paint(box, [&](int x, int y) {
        // Pixel centres are mapped to the range -1 to 1: in a box 4 wide, columns 0 and 3 lie at
        // -0.75 and 0.75. Since `paint` sets every pixel, those outside the ellipse are given
        // their old index again.
        const double across = (2.0 * x + 1) / box.width - 1, down = (2.0 * y + 1) / box.height - 1;
        return across * across + down * down <= 1 ? index : at(box.x + x, box.y + y);
    });
}

void IndexedPicture::drawLine(int fromX, int fromY, int toX, int toY, int index)
{
    // One step for each pixel of the longer direction leaves no gaps. The 1 keeps a line that is a
    // single point from dividing by zero.
    const int steps = std::max({std::abs(toX - fromX), std::abs(toY - fromY), 1});
    const auto along = [&](int from, int to, int step) {
        // Halves round away from zero: from (0, 0) to (4, 2) the rows are 0, 1, 1, 2, 2.
        return from + static_cast<int>(std::lround(1.0 * (to - from) * step / steps));
    };
    for (int step = 0; step <= steps; ++step)
        set(along(fromX, toX, step), along(fromY, toY, step), index);
}

void IndexedPicture::draw(const IndexedPicture& other, int x, int y)
{
    paint({x, y, other.width_, other.height_},
          [&](int u, int v) { return other.at(u, v) != 0 ? other.at(u, v) : at(x + u, y + v); });
}

IndexedPicture IndexedPicture::cropped(PixelRect rect) const
{
    IndexedPicture part(rect.width, rect.height, palette);
    // Shifting the source back by the corner brings it to (0, 0). A rectangle that reaches beyond
    // the source gets index 0 there.
    part.draw(*this, -rect.x, -rect.y);
    return part;
}

IndexedPicture IndexedPicture::mirrored() const
{
    IndexedPicture mirror(width_, height_, palette);
    mirror.paint({0, 0, width_, height_}, [&](int x, int y) { return at(width_ - 1 - x, y); });
    return mirror;
}

IndexedPicture IndexedPicture::outlined(int index) const
{
    IndexedPicture picture = *this;
    picture.paint({0, 0, width_, height_}, [&](int x, int y) {
        // This reads the unchanged picture while the copy is painted, so the edge stays one texel
        // wide. Diagonal neighbours do not count.
        const bool beside = at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
        return at(x, y) == 0 && beside ? index : at(x, y);
    });
    return picture;
}

IndexedPicture IndexedPicture::enlarged(int factor) const
{
    IndexedPicture large(width_ * factor, height_ * factor, palette);
    large.paint({0, 0, large.width_, large.height_}, [&](int x, int y) { return at(x / factor, y / factor); });
    return large;
}

VramImage IndexedPicture::texelImage(int x, int y) const
{
    // A 16-bit unit holds four 4-bit or two 8-bit texels. The width is rounded up: 10 texels of 4
    // bits need 3 units, the last one half filled.
    const int perUnit = 1 << texelShift(depth()), bits = 16 / perUnit;
    VramImage image{VramRect::of(x, y, (width_ + perUnit - 1) / perUnit, height_)};
    image.pixels.resize(image.rect.area());
    for (int v = 0; v < height_; ++v) {
        for (int u = 0; u < width_; ++u) {
            u16& unit = image.pixels[v * image.rect.width + u / perUnit];
            // The leftmost texel goes into the lowest bits: at 4 bits, texel 5 lies in unit 1 from
            // bit 4 on.
            unit = static_cast<u16>(withBitField(unit, u % perUnit * bits, bits, at(u, v)));
        }
    }
    return image;
}

VramImage IndexedPicture::paletteImage(ClutPosition place) const
{
    VramImage image{VramRect::of(place.x, place.y, paletteSize(depth()), 1), palette};
    // A shorter palette is filled up with zeros, the transparent colour: 5 colours get 11 more.
    image.pixels.resize(image.rect.area());
    return image;
}

} // namespace sample
