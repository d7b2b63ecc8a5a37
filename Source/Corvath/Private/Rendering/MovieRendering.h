// The core's decoded movie frames and subtitles as textures, and the pass that shows them.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "base/Types.h"

#include <memory>

namespace platform {
class Gpu;
}

namespace corvath {

struct MdecPicture;
struct MovieSubtitleImage;

/// One subtitle in its place on a transparent frame. The frames that it lasts for share it.
struct FMovieSubtitleTexture {
    FMovieSubtitleTexture(const MovieSubtitleImage& picture, platform::Size frameSize);

    platform::Texture Texture;
};

/// Made once for each decoded frame, however often that is drawn.
struct FMovieFrameTextures {
    FMovieFrameTextures(const MdecPicture& frame, std::shared_ptr<const FMovieSubtitleTexture> subtitle);

    platform::Size FrameSize;
    std::shared_ptr<const FMovieSubtitleTexture> SubtitleTexture; ///< Null when the frame has none.
    platform::Texture LumaTexture;
    platform::Texture ChromaTexture;
};

/// Fills `destination` with a screen of `screenSize` units that is black but for the movie at `placement`.
void DrawMovieFrame(platform::Gpu& gpu, const FMovieFrameTextures& frame, platform::Texture& target,
                    const platform::Rect& destination, platform::Size screenSize, const platform::Rect& placement);

} // namespace corvath
