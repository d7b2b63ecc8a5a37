// The core's decoded movie frames and subtitles as textures, and the pass that shows them.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "base/Types.h"

#include <future>
#include <memory>

namespace platform {
class Gpu;
class TaskPool;
} // namespace platform

namespace corvath {

struct MdecPicture;
struct MovieSubtitleImage;

/// One subtitle in its place on a transparent frame. The frames that it lasts for share it.
struct FMovieSubtitleTexture {
    FMovieSubtitleTexture(const MovieSubtitleImage& picture, platform::Size frameSize);

    platform::Texture Texture;
};

/// A frame's samples after deblocking, as the upscaler takes them: a luma sample for each pixel, and Cb, Cr, 0, 0
/// for each chroma sample.
struct FMovieSamples {
    std::vector<s16> Luma;
    std::vector<s16> Chroma;
};

/// Made once for each decoded frame, however often that is drawn.
struct FMovieFrameTextures {
    /// With a `deblocker` the frame is upscaled: it is deblocked there, and its samples are uploaded at its first
    /// draw.
    FMovieFrameTextures(const MdecPicture& frame, std::shared_ptr<const FMovieSubtitleTexture> subtitle,
                        platform::TaskPool* deblocker = nullptr);

    /// Waits for the deblocking, once.
    void UploadSamples() const;

    platform::Size FrameSize;
    bool bUpscaled = false;
    s32 QuantiserScale = 0;
    std::shared_ptr<const FMovieSubtitleTexture> SubtitleTexture; ///< Null when the frame has none.
    /// Components from -128 to 127; for an upscaled frame integer samples with four fraction bits, which arrive at
    /// its first draw.
    mutable platform::Texture LumaTexture;
    mutable platform::Texture ChromaTexture;

    // Of an upscaled frame, filled in at its first draw.
    mutable std::future<FMovieSamples> FilterTask;
    mutable std::unique_ptr<platform::Texture> UpscaledImage;
};

/// Fills `destination` with a screen of `screenSize` units that is black but for the movie at `placement`.
void DrawMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame, platform::Texture& target,
                    const platform::Rect& destination, platform::Size screenSize, const platform::Rect& placement);

} // namespace corvath
