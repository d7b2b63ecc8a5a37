// The pictures of a notice screen: the one that the game opens with, or the one that a translation shows in the Field.
#pragma once

#include "Rendering/ScreenPicture.h"
#include "graphics/screen/ScreenQuad.h"

namespace corvath {

struct BootNotice;
class FScreenDrawTextures;

struct FBootNoticePicture final : FScreenPicture {
    void Render(platform::Gpu& gpu, platform::Texture& target, const FScreenPictureTarget& area) const override;
    platform::Size GetSize() const override { return kFullScreenSize; }

    std::shared_ptr<const FScreenDrawTextures> Textures;
    std::vector<ScreenQuad> Quads;
    std::vector<ScreenQuad> PreviousQuads;
    std::vector<s32> Matches;
    float Fraction = 1;
};

/// Made for one notice, whose textures it decodes once.
class ScreenFollower {
public:
    explicit ScreenFollower(const BootNotice& notice);

    /// After each core frame.
    void Follow(const BootNotice& notice);

    /// Null before the first `Follow`.
    FScreenPicturePtr MakePicture(float fraction);

private:
    FBootNoticePicture latest_;
    bool hasFollowed_ = false;
    KeyIndex scratch_;
    FPicturePool<FBootNoticePicture> pictures_;
};

} // namespace corvath
