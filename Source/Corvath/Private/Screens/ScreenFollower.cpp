/*
 * Turns a notice's quads into pictures that can be drawn between two core frames: the textures are
 * decoded once, Follow keeps the newest two quad lists and their matches, and MakePicture copies
 * them out with a fraction.
 */
#include "Screens/ScreenFollower.h"

#include "Rendering/ScreenDraw/ScreenDrawPass.h"
#include "Rendering/ScreenDraw/ScreenDrawTextures.h"
#include "kernel/overlays/BootNotice.h"

namespace corvath {

void FBootNoticePicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    AddScreenDrawPass(gpu, Textures.get(), nullptr, {Quads, PreviousQuads, Matches, Fraction}, target,
                      area.FitRect(GetSize()), GetSize());
}

ScreenFollower::ScreenFollower(const BootNotice& notice)
{
    std::vector<QuadTexture> keys;
    for (const NoticePart& part : notice.parts)
        keys.push_back(part.texture);
    latest_.Textures = MakeScreenDrawTextures(notice.vram, keys);
}

void ScreenFollower::Follow(const BootNotice& notice)
{
    // Must come before the draw, which writes to Quads: the last frame's quads become the ones to
    // match against.
    latest_.PreviousQuads.swap(latest_.Quads);
    notice.draw(latest_.Quads);
    matchQuadsWithPrevious(latest_.PreviousQuads, latest_.Quads, latest_.Matches, scratch_);
    hasFollowed_ = true;
}

FScreenPicturePtr ScreenFollower::MakePicture(float fraction)
{
    if (!hasFollowed_)
        return nullptr;
    // The picture gets its own copy, so a later Follow leaves its quads alone.
    const std::shared_ptr<FBootNoticePicture> picture = pictures_.Acquire();
    *picture = latest_;
    picture->Fraction = fraction;
    return picture;
}

} // namespace corvath
