// What the tests of pictures share.
#pragma once

#include "PlatformSupport/GpuTest.h"
#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/ScreenPicture.h"
#include "Rendering/VramMirror.h"

#include <algorithm>

namespace corvath::test {

constexpr Rgba kBlackPixel{0, 0, 0, 255};

inline ScreenQuad flatQuad(VramRect rect, Rgb colour)
{
    return ScreenQuad::fromRect(rect, {colour, colour, colour, colour});
}

/// How many pixels of two pictures of one size differ; all of them when the sizes do.
inline size_t differingPixels(const platform::Image& one, const platform::Image& other)
{
    if (one.size != other.size || one.rgba.size() != other.rgba.size())
        return one.rgba.size() / 4;
    size_t differing = 0;
    for (size_t at = 0; at < one.rgba.size(); at += 4)
        differing += !std::equal(&one.rgba[at], &one.rgba[at] + 4, &other.rgba[at]);
    return differing;
}

/// The smallest rectangle around the pixels that are not `background`.
inline platform::Rect boundsOfInk(const platform::Image& image, const Rgba& background = kBlackPixel)
{
    int left = image.size.width, top = image.size.height, right = 0, bottom = 0;
    for (int y = 0; y < image.size.height; ++y) {
        for (int x = 0; x < image.size.width; ++x) {
            const std::uint8_t* pixel = image.pixel(x, y);
            if (pixel[0] == background[0] && pixel[1] == background[1] && pixel[2] == background[2])
                continue;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = y + 1;
        }
    }
    return right > left ? platform::Rect{left, top, right - left, bottom - top} : platform::Rect{};
}

/// Fills `covers` of its screen with one colour, and counts how often it is asked to.
struct PlainPicture : FScreenPicture {
    static constexpr Rgba kPixel{120, 160, 200, 255};

    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override
    {
        ++renders;
        const ScreenQuad quads[] = {flatQuad(covers, {120, 160, 200})};
        AddScreenDrawPass(gpu, nullptr, nullptr, {quads}, target, area.FitRect(GetSize()), GetSize());
    }

    VramRect covers{0, 0, kPictureWidth, kPictureHeight};
    mutable int renders = 0;
};

struct PictureTest : GpuTest {
    /// On black.
    platform::Image render(const FScreenPicture& picture, platform::Size size, int scale = 0)
    {
        platform::Texture target({"Target", size});
        gpu().clear(target, platform::kBlack);
        picture.Render(gpu(), target, {target.bounds(), scale});
        return target.readImage();
    }
};

} // namespace corvath::test

namespace platform {

inline void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << rect.width << " x " << rect.height << " at (" << rect.x << ", " << rect.y << ")";
}

} // namespace platform
