/*
 * Chooses between a preset's CRT settings and the player's own, and turns settings into the floats
 * and integers that the shaders take. The two functions share no state. The sliders from
 * crtSlidersOf have the type that makeCrtParameters takes, so a filter choice becomes shader input
 * in two steps.
 */
#include "graphics/screen/CrtParameters.h"

#include "kernel/settings/PictureSettings.h"

#include <algorithm>

namespace corvath {

CrtParameters makeCrtParameters(const CrtSettings& crt)
{
    // Holds a stored value from outside the range 0 to 10 at the nearer end, which bounds every
    // result below.
    const auto slider = [](s32 value) { return static_cast<float>(std::clamp(value, 0, 10)); };
    // Sharpness 10 gives 0.5 - 0.47 = 0.03, so the sigma never reaches 0.
    const float lumaSigma = 0.5f - 0.047f * slider(crt.sharpness);
    return {
        .LumaSigma = lumaSigma,
        .ChromaSigma = lumaSigma + 0.1f * slider(crt.colorBleed),
        .ScanlineStrength = slider(crt.scanlines) / 10,
        .MaskKind = crt.mask <= CrtMask::SlotMask ? static_cast<s32>(crt.mask) : 0,
        .MaskLines = crt.maskSize == CrtMaskSize::Fine     ? 480.0f
                     : crt.maskSize == CrtMaskSize::Medium ? 360.0f
                                                           : 270.0f,
        .MaskStrength = slider(crt.maskStrength) / 10,
        .GlowSigma = 0.25f * slider(crt.glow) + 0.75f,
        .GlowAmount = 0.01f * slider(crt.glow),
        .Curve = {0.01f * slider(crt.curvature), 0.015f * slider(crt.curvature)},
        .CornerRadius = 0.01f * slider(crt.corners),
        .Vignette = 0.05f * slider(crt.vignette),
    };
}

CrtSettings crtSlidersOf(CrtFilter filter, const CrtSettings& custom)
{
    switch (filter) {
    // The values are positional and must follow the order of the fields in CrtSettings.
    case CrtFilter::Monitor: return {9, CrtMask::ApertureGrille, 4, CrtMaskSize::Fine, 10, 0, 1, 0, 0, 0};
    case CrtFilter::Tv: return {7, CrtMask::SlotMask, 4, CrtMaskSize::Medium, 7, 3, 3, 3, 4, 4};
    default: return custom;
    }
}

} // namespace corvath
