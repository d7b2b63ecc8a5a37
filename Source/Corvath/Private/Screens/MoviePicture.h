// Follows a playing movie onto the GPU, and makes the Movie program's pictures.
#pragma once

#include "Platform/System/TaskPool.h"
#include "Rendering/MovieRendering.h"
#include "Rendering/ScreenPicture.h"

namespace corvath {

class MovieStream;
enum class MovieFilter : u8;

/// The textures of a stream's current frame. The Movie program has one of these, and the Field another.
class FMovieFrameState {
public:
    /// After each core frame. A change of filter makes the frame's textures again.
    void Update(const MovieStream& stream, MovieFilter filter);
    void Update(std::shared_ptr<const MdecPicture> frame, std::shared_ptr<const MovieSubtitleImage> subtitle,
                MovieFilter filter);
    void Reset();

    /// Null until the stream has had a frame.
    const std::shared_ptr<const FMovieFrameTextures>& Textures() const { return textures_; }

private:
    std::shared_ptr<const FMovieFrameTextures> textures_;
    std::shared_ptr<const MdecPicture> frame_;
    std::shared_ptr<const MovieSubtitleImage> subtitle_;
    std::shared_ptr<const FMovieSubtitleTexture> subtitleTexture_;
    /// Deblocks the frames that are upscaled, away from the game.
    platform::TaskPool deblocker_{1};
};

struct FMoviePicture final : FScreenPicture {
    /// Where the console shows a movie.
    static constexpr platform::Rect kPlacement{0, 10, 320, 216};

    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;
    platform::Size GetSize() const override { return kFullScreenSize; }

    std::shared_ptr<const FMovieFrameTextures> Frame; ///< Without one nothing is drawn.
};

class FMoviePictureSource {
public:
    /// When a program starts.
    void Reset() { state_.Reset(); }
    void Follow(const MovieStream& stream, MovieFilter filter) { state_.Update(stream, filter); }

    FScreenPicturePtr MakePicture();

private:
    FMovieFrameState state_;
    FPicturePool<FMoviePicture> pictures_;
};

} // namespace corvath
