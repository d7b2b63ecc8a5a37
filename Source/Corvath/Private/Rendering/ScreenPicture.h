// What a running program shows in one frame of the application. A picture holds copies of all that it draws, so it
// can be kept and drawn again after the core has moved on.
#pragma once

#include "Platform/Geometry.h"
#include "graphics/screen/PictureSize.h"

#include <memory>
#include <vector>

namespace platform {
class Gpu;
class Texture;
} // namespace platform

namespace corvath {

inline constexpr platform::Size kGameScreenSize{kPictureWidth, kPictureHeight};

/// The boot notice and the Movie program use all of the console's lines.
inline constexpr platform::Size kFullScreenSize{kPictureWidth, 240};

/// Where in its target a picture draws.
struct FScreenPictureTarget {
    platform::Rect Rect;
    /// The whole number of times that the picture is enlarged, or 0 when it is scaled freely.
    int Scale = 0;
    /// The touch controls will be drawn over it.
    bool bTouchOverlay = false;

    /// Where a screen of that size lies, centred in `Rect`.
    platform::Rect FitRect(platform::Size screen) const;
    /// The same rows, across the whole width of `Rect`.
    platform::Rect FitSpan(platform::Size screen) const;

    bool operator==(const FScreenPictureTarget&) const = default;
};

class FScreenPicture {
public:
    virtual ~FScreenPicture() = default;

    virtual void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const = 0;

    /// In the picture's own pixels.
    virtual platform::Size GetSize() const { return kGameScreenSize; }

    /// Whether it draws the same pixels each time, so that what is drawn over it may be kept with it.
    virtual bool StaysStill() const { return false; }
};

using FScreenPicturePtr = std::shared_ptr<const FScreenPicture>;

class FEmptyPicture final : public FScreenPicture {
public:
    void Render(platform::Gpu&, platform::Texture&, const FScreenPictureTarget&) const override {}
};

/// Hands out again what nobody holds any more, with the storage that it has grown, so that a steady game allocates
/// no pictures.
template <class Picture>
class FPicturePool {
public:
    /// The caller refills every member: a picture comes back as its last user left it.
    std::shared_ptr<Picture> Acquire()
    {
        for (const std::shared_ptr<Picture>& picture : pictures_) {
            if (picture.use_count() == 1)
                return picture;
        }
        return pictures_.emplace_back(std::make_shared<Picture>());
    }

    void Empty() { pictures_.clear(); }

private:
    std::vector<std::shared_ptr<Picture>> pictures_;
};

} // namespace corvath
