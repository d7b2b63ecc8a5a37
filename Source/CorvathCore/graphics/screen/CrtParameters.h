// The CRT filter's settings as the numbers that its shaders take, under the shaders' own names.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

enum class CrtFilter : u8;
struct CrtSettings;

struct CrtParameters {
    float LumaSigma = 0;
    float ChromaSigma = 0;
    float ScanlineStrength = 0;

    /// 0 for none, 1 for an aperture grille, 2 for a slot mask.
    s32 MaskKind = 0;

    /// The mask's fineness, from which the filter derives its pitch for the output's size.
    float MaskLines = 0;
    float MaskStrength = 0;
    float GlowSigma = 0;
    float GlowAmount = 0;
    std::array<float, 2> Curve{};

    /// As a fraction of the output's height.
    float CornerRadius = 0;
    float Vignette = 0;
    float TubeGamma = 2.4f;
    float DisplayGamma = 2.2f;
};

CrtParameters makeCrtParameters(const CrtSettings& crt);

/// The sliders that a filter stands for: its preset's, or for the custom filter the player's own.
CrtSettings crtSlidersOf(CrtFilter filter, const CrtSettings& custom);

} // namespace corvath
