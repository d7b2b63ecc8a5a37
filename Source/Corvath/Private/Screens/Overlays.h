// The producers of what comes and goes over a program's picture. Each `Wrap` gives the picture back as it is while
// there is nothing to show.
#pragma once

#include "Screens/OverlayPicture.h"
#include "kernel/overlays/Captions.h"
#include "kernel/overlays/SpeedBadge.h"

#include <algorithm>

namespace corvath {

class Kernel;

class FSpeedBadgeOverlay {
public:
    FScreenPicturePtr Wrap(u8 speedIndex, const MessageFont& font, FScreenPicturePtr picture);

private:
    struct FBadgePicture : FOverlayPicture {
        std::pair<platform::Rect, platform::Size> PlaceQuads(const FScreenPictureTarget& area) const override;
    };

    SpeedBadge badge_;
    FOverlayPictures<FBadgePicture> pictures_;
};

class FChapterCardOverlay {
public:
    FScreenPicturePtr Wrap(const Kernel& kernel, FScreenPicturePtr picture);

private:
    struct FCardPicture : FOverlayPicture {
        platform::Size GetSize() const override { return kGameScreenSize; }
    };

    CaptionStrip label_;
    FOverlayPictures<FCardPicture> pictures_;
};

/// A short message in the corner, such as that a state was saved.
class FStateNotice {
public:
    /// Replaces the message on screen.
    void Show(std::string text);
    /// The notice stands for the time that the window shows it. A frame longer than `kLongestShownFrame`, such as the
    /// one in which a state's load boots the game once or twice, showed nothing new while it ran, and counts as that.
    void Advance(double seconds) { caption_.seconds += std::min(seconds, kLongestShownFrame); }

    static constexpr double kLongestShownFrame = 0.1;

    FScreenPicturePtr Wrap(const MessageFont& font, FScreenPicturePtr picture);

private:
    NoticeCaption caption_;
    FOverlayPictures<> pictures_;
};

/// Our name and version on the title screen.
class FVersionLabel {
public:
    explicit FVersionLabel(std::string version) : version_(std::move(version)) {}

    /// `level` is the brightness of the title, up to 255. At 0 there is no label.
    FScreenPicturePtr Wrap(s32 level, const MessageFont& font, FScreenPicturePtr picture);

private:
    std::string version_;
    CaptionStrip label_;
    FOverlayPictures<> pictures_;
};

} // namespace corvath
