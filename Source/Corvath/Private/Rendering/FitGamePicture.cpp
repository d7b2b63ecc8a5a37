/*
 * Fits a picture into an area of the output, black around it, by one of two ways. When the picture
 * needs neither a change of height nor the CRT filter, it is drawn straight into its place;
 * otherwise it goes into a transient texture first, which the CRT passes or a plain stretch then
 * bring to the output.
 */
#include "Rendering/FitGamePicture.h"

#include "Platform/Gpu/Gpu.h"
#include "Rendering/Crt/CrtPasses.h"
#include "graphics/screen/CrtParameters.h"
#include "graphics/screen/PictureSize.h"
#include "graphics/screen/ScreenFit.h"
#include "kernel/settings/PictureSettings.h"

namespace corvath {
namespace {

/// A television stretched the console's lines to fill 4:3, so there the picture is drawn with square pixels first.
int DrawnHeight(const ScreenFit& fit, const DisplaySettings& display, platform::Size source)
{
    if (display.aspect != DisplayAspect::FourByThree || display.integerScaling || source.empty())
        return fit.height;
    // A fit of 1440 x 1080 for a 320 x 224 source gives 1440 * 224 / 320 = 1008 lines, stretched
    // to 1080 later. The fit must be at least one pixel high, or the clamp's bounds would cross;
    // FitGamePicture returns on an empty destination before it calls this.
    return std::clamp(fit.width * source.height / source.width, 1, fit.height);
}

/// Screen quads reach as far to the sides as their target does, but the bars of a fixed aspect stay black.
void ClearBeside(platform::Gpu& gpu, platform::Texture& output, const platform::Rect& area, const platform::Rect& kept)
{
    // Only the kept rows need clearing again: the whole area was made black before the picture was
    // drawn.
    const platform::Rect left{area.x, kept.y, kept.x - area.x, kept.height};
    const platform::Rect right{kept.right(), kept.y, area.right() - kept.right(), kept.height};
    for (const platform::Rect& bar : {left, right}) {
        if (!bar.empty())
            gpu.clear(output, platform::kBlack, bar);
    }
}

} // namespace

void FitGamePicture(platform::Gpu& gpu, platform::Texture& output, const platform::Rect& area,
                    const DisplaySettings& display, const CrtSettings& crt, const FScreenPicture* picture,
                    bool bTouchOverlay)
{
    gpu.clear(output, platform::kBlack, area);
    if (!picture)
        return;
    const platform::Size source = picture->GetSize();
    const ScreenFit fit = fitScreen(area.width, area.height, display, source.width, source.height);
    const platform::Rect destination{area.x + fit.x, area.y + fit.y, fit.width, fit.height};
    if (destination.empty())
        return;

    const int height = DrawnHeight(fit, display, source);
    const bool crtOn = display.crtFilter != CrtFilter::Off;
    if (height == destination.height && !crtOn) {
        picture->Render(gpu, output, {destination, fit.integerScale, bTouchOverlay});
        ClearBeside(gpu, output, area, destination);
        return;
    }

    const auto drawn = gpu.transientTexture({"GamePicture", {destination.width, height}, output.desc().format});
    gpu.clear(*drawn, platform::kBlack);
    // Here the target is the texture itself, so quads that reach sideways end at its edges and
    // ClearBeside is not needed before the stretch.
    const FScreenPictureTarget drawnArea{drawn->bounds(), fit.integerScale, bTouchOverlay};
    picture->Render(gpu, *drawn, drawnArea);
    if (crtOn) {
        const CrtParameters shape = makeCrtParameters(crtSlidersOf(display.crtFilter, crt));
        AddCrtPasses(gpu, *drawn, output, drawnArea, {destination, fit.integerScale, bTouchOverlay}, shape, source);
        return;
    }
    gpu.stretch(*drawn, drawn->bounds(), output, destination, platform::Filter::Bilinear);
}

bool ShowsWiderThanTheScreen(platform::Size area, const DisplaySettings& display)
{
    const ScreenFit fit = fitScreen(area.width, area.height, display, kPictureWidth, kPictureHeight);
    // Compares the two aspects by cross-multiplying, which avoids rounding; 64 bits keep the
    // products from overflowing. With 320 x 224, a fit of 1600 x 1080 gives 358400 > 345600, which
    // is wider; 1440 x 1080 gives 322560, which is not.
    return s64{fit.width} * kPictureHeight > s64{fit.height} * kPictureWidth;
}

} // namespace corvath
