/*
 * Places a repeating picture behind a scene from the camera's line of sight, blends that placement
 * between two frames, and cuts the picture into textured strips with bands of colour above and
 * below. A placement is worked out first, may then be blended with the one before it, and is at
 * last drawn into a primitive list. Scroll and columns count texels and may run below zero or past
 * the picture's width, since they are wrapped only when strips are cut. Drawing and the listing of
 * texture regions share one column lookup, so both split the picture at the same page borders.
 */
#include "graphics/scene/Backdrop.h"

#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <cmath>

namespace corvath {

namespace {

constexpr s32 kScreenWidth = 320;
constexpr s32 kScreenHeight = 240;
constexpr s32 kFullFade = 256;
constexpr s32 kNarrowStrip = 8;
constexpr s32 kWideStrip = 64;

// At least 1, because the result serves as a divisor when columns and scroll shifts are wrapped.
s32 pictureWidth(const Skybox& picture)
{
    return std::max<s32>(picture.width, 1);
}

/// Where a column of the picture lies in VRAM.
struct PageColumn {
    TexturePage page;
    s32 u;
    s32 texelsLeft; ///< Up to the next page.
};

PageColumn locateColumn(const Skybox& picture, s32 column)
{
    const TexelDepth depth = texelDepthOf(picture.textureMode);
    const s32 pageTexels = kPageAlignment << texelShift(depth);
    // Counted in texels from the left edge of VRAM, so that one division gives both the page and
    // the column inside it.
    const s32 texel = ((picture.textureX & (kVramWidth - 1)) << texelShift(depth)) + column;
    const s32 u = texel % pageTexels;
    return {{texel / pageTexels * kPageAlignment, picture.textureY & kPageTexels, depth}, u, pageTexels - u};
}

/// The picture as it is shrunk by the fade.
class StripMaker {
public:
    StripMaker(const Backdrop& backdrop, std::vector<BackdropPrimitive>& list)
        : backdrop_(backdrop), picture_(backdrop.description), width_(pictureWidth(picture_)), list_(list)
    {
    }

    // Both conversions round towards zero, so a few texels may give no pixels: at fade 256, 1
    // texel is 256 / 512 = 0.
    s32 toScreen(s32 texels) const { return texels * kFullFade / (backdrop_.fade + kFullFade); }
    s32 toTexels(s32 pixels) const { return pixels * (backdrop_.fade + kFullFade) / kFullFade; }

    /// Covers the screen from `x` to `end`, and gives the column that would follow.
    s32 cover(s32 x, s32 end, s32 stripWidth, s32 column)
    {
        // Each pass takes at least one texel, even when it yields no pixels, so the loop ends at
        // any fade from 0 to 256.
        while (x < end) {
            // The second remainder brings negative columns into range: with a width of 320, -5
            // becomes 315.
            column = (column % width_ + width_) % width_;
            const PageColumn place = locateColumn(picture_, column);
            const s32 wanted = std::min(stripWidth, end - x);
            // A strip stops at the picture's right edge, where the picture starts again, and at
            // the page's edge, since a primitive names a single texture page.
            const s32 texels = std::min({toTexels(wanted), width_ - column, place.texelsLeft});
            // An uncut strip keeps the wanted width, as converting back could lose a pixel: at
            // fade 100, 8 pixels take 11 texels, which would return as 7.
            const s32 pixels = texels == toTexels(wanted) ? wanted : toScreen(texels);
            if (pixels > 0)
                addStrip(x, pixels, place, texels);
            x += pixels;
            column += texels;
        }
        return column;
    }

private:
    void addStrip(s32 x, s32 pixels, const PageColumn& place, s32 texels)
    {
        BackdropPrimitive& strip = list_.emplace_back();
        strip.kind = BackdropPrimitive::Kind::Strip;
        strip.texturePage = encodeTexturePage(place.page);
        strip.clut = encodeClutWord({picture_.clutX, picture_.clutY});
        const s32 height = toScreen(picture_.height);
        for (s32 corner = 0; corner < 4; ++corner) {
            const s32 right = corner & 1, lower = corner >> 1;
            // Bit 0 of the corner picks the right side and bit 1 the lower one. The lower edge
            // stays on the near horizon, so a shrunken picture loses height from the top. The
            // texture's far edge may come to 256, one more than a byte holds, and is therefore
            // saturated.
            strip.corners[corner] = {wrap16(x + right * pixels), wrap16(backdrop_.nearHorizon - (1 - lower) * height),
                                     saturate<u8>(place.u + right * texels),
                                     saturate<u8>((picture_.textureY & (kPageTexels - 1)) + lower * picture_.height),
                                     kNeutralColour};
        }
    }

    const Backdrop& backdrop_;
    const Skybox& picture_;
    const s32 width_;
    std::vector<BackdropPrimitive>& list_;
};

void drawPicture(const Backdrop& backdrop, s32 left, s32 right, std::vector<BackdropPrimitive>& list)
{
    const Skybox& picture = backdrop.description;
    StripMaker strips(backdrop, list);
    // With its lower edge above the screen, or its top below it, the picture cannot be seen. Only
    // the picture is left out then; the caller still adds the bands.
    if (backdrop.nearHorizon < 0 || backdrop.nearHorizon > picture.height + kScreenHeight ||
        strips.toScreen(picture.height) <= 0)
        return;

    const s32 margin = (kScreenWidth - strips.toScreen(pictureWidth(picture))) / 2;
    // Steps back from the margin to the column at screen x 0, so that the scroll column lands on
    // the left edge of the centred picture. For a width of 320 at fade 256 the margin is 80, and
    // the first column is scroll - 80 - 80.
    const s32 first = backdrop.scroll - backdrop.fade * margin / kFullFade - margin;
    const s32 next = strips.cover(0, kScreenWidth, kNarrowStrip, first);
    // A picture that does not scroll covers just the console's own screen, without the parts at
    // the sides.
    if (picture.scrollFactor == 0)
        return;
    // The right side carries on from the column that the middle ended with. The left side counts
    // back from the first column, `left` being negative there; a side that adds nothing to the
    // screen leaves its loop at once.
    strips.cover(kScreenWidth, right, kWideStrip, next);
    strips.cover(left, 0, kWideStrip, first + strips.toTexels(left));
}

void addBand(s32 left, s32 right, s32 top, s32 bottom, Rgb colour, std::vector<BackdropPrimitive>& list)
{
    // Bands that are empty or upside down add no primitive, so callers need not check their rows.
    if (top >= bottom)
        return;
    BackdropPrimitive& band = list.emplace_back();
    for (size_t corner = 0; corner < 4; ++corner)
        band.corners[corner] = {wrap16(corner & 1 ? right : left), wrap16(corner & 2 ? bottom : top), 0, 0, colour};
}

s32 blend(s32 from, s32 to, float fraction)
{
    return static_cast<s32>(std::lround(static_cast<float>(from) + static_cast<float>(to - from) * fraction));
}

} // namespace

void Backdrop::draw(s32 left, s32 right, std::vector<BackdropPrimitive>& list) const
{
    if (!valid)
        return;
    drawPicture(*this, left, right, list);
    if (!description.bandsOn)
        return;
    // Keeps a distant row from growing without bound. With the near horizon at 100 and the far one
    // at 5000, the middle band ends at 340, still past the bottom of the screen, and the last band
    // is empty.
    const s32 far = std::min(farHorizon, nearHorizon + kScreenHeight);
    addBand(left, right, 0, std::min(nearHorizon - description.height, kScreenHeight), description.colours[0], list);
    addBand(left, right, nearHorizon, far, description.colours[1], list);
    addBand(left, right, far, kScreenHeight, description.colours[2], list);
}

Backdrop placeBackdrop(const Skybox& description, const ShortVector& eye, const ShortVector& target,
                       const GteContext& geometry, const ArctangentTable& arctangent)
{
    const LongVector sight = toLongVector(target) - toLongVector(eye);
    const LongVector heading = normalizeVector({sight.x, 0, sight.z});
    const s32 distance = description.horizon.z;
    // Projects a point beyond the target along the level heading. The factor, in 256ths, scales
    // both distance and height: 256 gives the near horizon, and 128 a point half as far and half
    // as high.
    const auto horizonRow = [&](s32 factor) {
        const LongVector point{target.x + heading.x * distance / kFixedOne * factor / 256,
                               description.horizon.y * factor / 256,
                               target.z + heading.z * distance / kFixedOne * factor / 256};
        return projectVertex(geometry, toShortVector(point)).y;
    };

    Backdrop backdrop{.valid = true, .description = description};
    backdrop.nearHorizon = horizonRow(256);
    backdrop.farHorizon = horizonRow(description.farHorizonFactor);
    // A range of zero means no fade, and must not reach the division.
    if (description.fadeRange != 0) {
        const s32 range = squareRoot(sight.x * sight.x + sight.y * sight.y + sight.z * sight.z);
        // With a start of 1000 and a range of 4, a camera 1512 units away gives 512 / 4 = 128,
        // which draws the picture at two thirds of its size.
        backdrop.fade = std::clamp((range - description.fadeStart) / description.fadeRange, 0, kFullFade);
    }
    const s32 repeats = distance < 0 ? -description.scrollFactor : description.scrollFactor;
    // A full turn scrolls by a whole number of picture widths, so the picture meets itself where
    // the angle wraps. A quarter turn with a width of 320 and a factor of 2 gives 160.
    backdrop.scroll = (ratan2(sight.x, sight.z, arctangent) & kAngleMask) * description.width * repeats / kFullTurn;
    return backdrop;
}

Backdrop interpolateBackdrop(const Backdrop& previous, const Backdrop& current, float fraction)
{
    // Whatever is not blended below, the description included, comes from the current frame.
    Backdrop blended = current;
    if (!previous.valid || !current.valid)
        return blended;

    // The picture repeats, so the scroll takes the short way round.
    const s32 width = pictureWidth(current.description);
    // With a width of 320, going from 310 to 10 gives -300 and then 20, so halfway the scroll is
    // 320, which drawing wraps to column 0.
    s32 shift = (current.scroll - previous.scroll) % width;
    if (shift > width / 2)
        shift -= width;
    else if (shift < -(width / 2))
        shift += width;
    blended.scroll = previous.scroll + blend(0, shift, fraction);
    blended.nearHorizon = blend(previous.nearHorizon, current.nearHorizon, fraction);
    blended.farHorizon = blend(previous.farHorizon, current.farHorizon, fraction);
    blended.fade = blend(previous.fade, current.fade, fraction);
    return blended;
}

std::vector<TextureRef> listImageTextureRegions(const Skybox& image)
{
    std::vector<TextureRef> regions;
    const s32 top = image.textureY & (kPageTexels - 1);
    // A picture without width or height gives an empty list.
    for (s32 column = 0; column < image.width && image.height > 0;) {
        const PageColumn place = locateColumn(image, column);
        const s32 texels = std::min(place.texelsLeft, image.width - column);
        // The corners are inclusive, hence the - 1. A picture that runs below its page is cut at
        // the page's last row.
        regions.push_back(makeTextureRef(encodeTextureFlags(place.page, {image.clutX, image.clutY}),
                                         static_cast<u8>(place.u), static_cast<u8>(top),
                                         static_cast<u8>(place.u + texels - 1), saturate<u8>(top + image.height - 1)));
        column += texels;
    }
    return regions;
}

} // namespace corvath
