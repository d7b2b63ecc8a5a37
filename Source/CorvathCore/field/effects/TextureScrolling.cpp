/*
 * Changes textures in video memory in two unrelated ways. stepVramScrollers advances the bands of
 * each scroller and queues copy requests, which it does not carry out itself. applyMoonGlowFix
 * reads a texture back, redraws the outer ring of its glow and writes it at once.
 */
#include "field/effects/TextureScrolling.h"

#include "field/state/FieldVramRequests.h"
#include "graphics/vram/Vram.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

constexpr int kPositionShift = 4;
/// The positions of a wider band would not fit their 16 bits.
constexpr s32 kWidestWrapped = 2048;

s16 advancedPosition(s32 position, s32 width, bool wrap)
{
    if (!wrap || width > kWidestWrapped)
        return wrap16(position);
    const s32 period = width << kPositionShift;
    // The second remainder brings negative positions into range: with a width of 64 the period is
    // 1024, and -16 becomes 1008.
    return wrap16((position % period + period) % period);
}

void stepScroller(VramScroller& scroller, bool wrap, std::vector<VramRequest>& copies)
{
    const s32 width = scroller.width;
    if (width <= 0)
        return;
    for (size_t band = 0; band < scroller.positions.size(); ++band) {
        s16& position = scroller.positions[band];
        // Positions are in sixteenths of a column. They advance even when the band height is 0 and
        // nothing is copied.
        position = advancedPosition(position + scroller.steps[band], width, wrap);
        if (scroller.bandHeight == 0)
            continue;

        const s32 row = static_cast<s32>(band) * scroller.bandHeight;
        const auto copy = [&](s32 from, s32 columns, s32 to) {
            copies.push_back(
                {.rect = VramRect::of(scroller.sourceX + from, scroller.sourceY + row, columns, scroller.bandHeight),
                 .destinationX = wrap16(scroller.destinationX + to),
                 .destinationY = wrap16(scroller.destinationY + row)});
        };
        // The cast keeps an unwrapped negative position usable as an offset: -16 shifts to -1,
        // reads as 65535, and gives column 63 of 64.
        const s32 turned = static_cast<u16>(position >> kPositionShift) % width;
        // The band is turned left in two copies. With a width of 64 and a turn of 10, columns 0 to
        // 9 go to 54 and columns 10 to 63 go to 0.
        if (turned > 0)
            copy(0, turned, width - turned);
        copy(turned, width - turned, 0);
    }
}

constexpr int kMoonSize = 128;
constexpr double kMoonCentre = 63.5;
/// The glow between these two distances is squeezed into the six texels that are left before the edge.
constexpr double kGlowStart = 58, kGlowEnd = 80;
constexpr double kGlowSqueeze = (kGlowEnd - kGlowStart) / 6;

struct MoonPlace {
    s32 map;
    VramRect texture;
    VramRect palette;
};

constexpr MoonPlace kMoonPlaces[] = {
    {278, {512, 0, kMoonSize / 2, kMoonSize}, {0, 504, 256, 1}},
    {283, {320, 256, kMoonSize / 2, kMoonSize}, {0, 505, 256, 1}},
};

/// The moon itself is told from its glow by having red in it.
struct MoonTexture {
    VramImage image;
    std::vector<Colour15> palette;
    u8 transparent = 0;

    // Two 8-bit indices share a 16-bit pixel, the even column in the low byte; hence the
    // rectangles are half as wide as the texture.
    u8 at(long x, long y) const { return static_cast<u8>(image.pixels[(y * kMoonSize + x) / 2] >> x % 2 * 8); }
    bool isMoon(u8 index) const { return redOf(palette[index]) != 0; }

    u8 reshaped(int column, int row) const
    {
        const double x = column - kMoonCentre, y = row - kMoonCentre;
        const double distance = std::hypot(x, y);
        if (distance < kGlowStart || isMoon(at(column, row)))
            return at(column, row);

        // Looks further out along the same ray: a texel at distance 61 takes its colour from
        // distance 69.
        const double from = (distance - kGlowStart) * kGlowSqueeze + kGlowStart;
        const long sourceX = std::lround(x * from / distance + kMoonCentre);
        const long sourceY = std::lround(y * from / distance + kMoonCentre);
        if (from >= kGlowEnd || std::min(sourceX, sourceY) < 0 || std::max(sourceX, sourceY) >= kMoonSize)
            return transparent;
        // Moon texels must not be pulled out into the glow.
        return isMoon(at(sourceX, sourceY)) ? transparent : at(sourceX, sourceY);
    }
};

} // namespace

void stepVramScrollers(FieldVramRequests& requests, bool wrap)
{
    // Cleared first, so the list holds the copies of this call alone.
    requests.scrollerRequests.clear();
    for (VramScroller& scroller : requests.lineScrollers)
        stepScroller(scroller, wrap, requests.scrollerRequests);
}

void applyMoonGlowFix(s32 map, Vram& vram)
{
    const auto place = std::ranges::find(kMoonPlaces, map, &MoonPlace::map);
    if (place == std::end(kMoonPlaces))
        return;
    MoonTexture moon{vram.readImage(place->texture), vram.readImage(place->palette).pixels};
    // Leaves the memory alone unless the centre is moon and the corner transparent. The corner
    // test also guarantees that the search below finds an entry.
    if (!moon.isMoon(moon.at(kMoonSize / 2, kMoonSize / 2)) || moon.palette[moon.at(0, 0)] != kTransparentColour)
        return;
    moon.transparent = static_cast<u8>(std::ranges::find(moon.palette, kTransparentColour) - moon.palette.begin());

    VramImage fixed{.rect = place->texture};
    for (int row = 0; row < kMoonSize; ++row)
        for (int column = 0; column < kMoonSize; column += 2)
            fixed.pixels.push_back(static_cast<u16>(moon.reshaped(column, row) | moon.reshaped(column + 1, row) << 8));
    vram.writeImage(fixed);
}

} // namespace corvath
