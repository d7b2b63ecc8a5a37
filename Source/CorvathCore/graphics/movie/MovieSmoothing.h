// Hides the block edges and the ringing of a decoded movie picture before it is upscaled, after the post-filter of
// ISO/IEC 14496-2 Annex F.
#pragma once

#include "base/Types.h"

namespace corvath {

/// Samples have four fraction bits. The two colour-difference planes have half the width and half the height.
struct MoviePicturePlanes {
    s32 width = 0;
    s32 height = 0;
    std::vector<s16> luma{};
    std::vector<s16> cb{};
    std::vector<s16> cr{};
    s32 quantiser = 0;
};

/// A picture with a plane that is not made of whole 8 x 8 blocks is left as it is.
void smoothMoviePicture(MoviePicturePlanes& planes);

/// Filters ten samples, `step` apart, across the block edge in their middle. `limit` is 16 times the quantiser.
void deblockEdge(s16* first, std::ptrdiff_t step, s32 limit);

/// The noise that the upscaler expects at a quantiser, in luma and in colour.
constexpr s32 movieUpscaleParameterA(s32 quantiser)
{
    return 288 * quantiser + 288;
}

constexpr s32 movieUpscaleParameterB(s32 quantiser)
{
    return 48 * quantiser + 16;
}

} // namespace corvath
