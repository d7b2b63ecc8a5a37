// Pictures that are shown for many frames, and so are drawn only when their target changes.
#pragma once

#include "Platform/Gpu/Texture.h"
#include "Rendering/ScreenPicture.h"

#include <optional>

namespace corvath {

/// Stands in for another picture. It replaces the whole of its target, which is black around the picture.
class FStillPicture final : public FScreenPicture {
public:
    explicit FStillPicture(FScreenPicturePtr inner) : inner_(std::move(inner)) {}

    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;
    platform::Size GetSize() const override { return inner_->GetSize(); }
    bool StaysStill() const override { return true; }

private:
    FScreenPicturePtr inner_;
    mutable std::optional<platform::Texture> drawn_;
    mutable FScreenPictureTarget drawnFor_;
};

/// An earlier picture as a texture, for a program to fade from or to break up.
class FCoverPicture {
public:
    /// `earlier` may be null.
    explicit FCoverPicture(FScreenPicturePtr earlier) : earlier_(std::move(earlier)) {}

    /// `area` starts at the origin, and the texture has its size. Null when there is nothing to draw.
    const platform::Texture* Draw(platform::Gpu& gpu, const FScreenPictureTarget& area) const;

private:
    FScreenPicturePtr earlier_;
    mutable std::optional<platform::Texture> drawn_;
    mutable FScreenPictureTarget drawnFor_;
};

} // namespace corvath
