/*
 * Turns a movie stream's current frame into GPU textures and draws them. The state makes textures
 * when the frame object or the upscaling changes, and a picture takes a shared hold of them. An
 * update makes new textures instead of writing into the old ones, so a picture already handed out
 * keeps its frame.
 */
#include "Screens/MoviePicture.h"

#include "kernel/settings/PictureSettings.h"
#include "sound/movie/MovieStream.h"

namespace corvath {

void FMovieFrameState::Update(const MovieStream& stream, MovieFilter filter)
{
    Update(stream.picture(), stream.subtitle(), filter);
}

void FMovieFrameState::Update(std::shared_ptr<const MdecPicture> frame,
                              std::shared_ptr<const MovieSubtitleImage> subtitle, MovieFilter filter)
{
    const bool upscaled = filter == MovieFilter::Upscaled;
    // A null frame leaves the last textures standing, so a stream that has no frame yet does not
    // blank the picture.
    if (!frame || (frame == frame_ && textures_ && textures_->bUpscaled == upscaled))
        return;
    frame_ = std::move(frame);
    // A subtitle's texture is kept from frame to frame for as long as the stream gives the same
    // image.
    if (subtitle != subtitle_) {
        subtitle_ = std::move(subtitle);
        const platform::Size size{wrap32(frame_->width), wrap32(frame_->height)};
        subtitleTexture_ = subtitle_ ? std::make_shared<FMovieSubtitleTexture>(*subtitle_, size) : nullptr;
    }
    textures_ = std::make_shared<FMovieFrameTextures>(*frame_, subtitleTexture_, upscaled ? &deblocker_ : nullptr);
}

void FMovieFrameState::Reset()
{
    textures_.reset();
    frame_.reset();
    subtitle_.reset();
    subtitleTexture_.reset();
}

void FMoviePicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    if (Frame)
        DrawMovieFrame(gpu, *Frame, target, area.FitRect(GetSize()), GetSize(), kPlacement);
}

FScreenPicturePtr FMoviePictureSource::MakePicture()
{
    const std::shared_ptr<FMoviePicture> picture = pictures_.Acquire();
    picture->Frame = state_.Textures();
    return picture;
}

} // namespace corvath
