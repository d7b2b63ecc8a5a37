/*
 * Keeps a rendered picture in a texture and renders it again only when the area, or for
 * `FStillPicture` the target's size or format, changes.
 */
#include "Rendering/CachedPictures.h"

#include "Platform/Gpu/Gpu.h"

namespace corvath {

void FStillPicture::Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const
{
    const platform::TextureDesc wanted{"FieldStillPicture", target.size(), target.desc().format};
    if (!drawn_ || drawn_->desc() != wanted || drawnFor_ != area) {
        gpu.clear(drawn_.emplace(wanted), platform::kBlack);
        inner_->Render(gpu, *drawn_, area);
        drawnFor_ = area;
    }
    gpu.copy(*drawn_, drawn_->bounds(), target, {});
}

const platform::Texture* FCoverPicture::Draw(platform::Gpu& gpu, const FScreenPictureTarget& area) const
{
    if (!earlier_ || area.Rect.empty())
        return nullptr;
    if (!drawn_ || drawnFor_ != area) {
        gpu.clear(drawn_.emplace(platform::TextureDesc{"FieldCoverPicture", area.Rect.size()}), platform::kBlack);
        earlier_->Render(gpu, *drawn_, area);
        drawnFor_ = area;
    }
    // The pointer leads into this object's cache: a later call with another area replaces the
    // texture behind it.
    return &*drawn_;
}

} // namespace corvath
