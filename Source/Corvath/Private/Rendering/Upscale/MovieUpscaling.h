// Enlarges a movie frame four times across and down, by its edges rather than by sampling, and shows the result.
// The chain runs once for each decoded frame; later draws of the frame show what it kept.
#pragma once

#include "Platform/Geometry.h"

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

struct FMovieFrameTextures;

/// The frame at four times its size, as luma, Cb and Cr samples with four fraction bits.
const platform::Texture& UpscaleMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame);

/// As `DrawMovieFrame` does, for an upscaled frame.
void DrawUpscaledMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame, platform::Texture& target,
                            const platform::Rect& destination, platform::Size screenSize,
                            const platform::Rect& placement);

} // namespace corvath
