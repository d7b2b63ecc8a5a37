/*
 * Lays the speed badge, chapter card, state notice and version label over a picture. Each hands a
 * drawing callback to its picture pool, which runs it before `Wrap` returns, so the callbacks may
 * refer to the caller's locals. A callback that leaves no quads gives the inner picture back.
 */
#include "Screens/Overlays.h"

#include "kernel/Kernel.h"

namespace corvath {

FScreenPicturePtr FSpeedBadgeOverlay::Wrap(u8 speedIndex, const MessageFont& font, FScreenPicturePtr picture)
{
    return pictures_.Wrap(std::move(picture), badge_.vram(),
                          [&](std::vector<ScreenQuad>& quads) { badge_.draw(speedIndex, font, quads); });
}

std::pair<platform::Rect, platform::Size>
FSpeedBadgeOverlay::FBadgePicture::PlaceQuads(const FScreenPictureTarget& area) const
{
    // The box is relative to the span, so the span's origin is added: a span at x 100 and a box at
    // x 20 put the badge at 120.
    const platform::Rect span = area.FitSpan(GetSize());
    const PixelRect box = placeSpeedBadge(span.width, span.height);
    return {{span.x + box.x, span.y + box.y, box.width, box.height}, {SpeedBadge::kSide, SpeedBadge::kSide}};
}

FScreenPicturePtr FChapterCardOverlay::Wrap(const Kernel& kernel, FScreenPicturePtr picture)
{
    const std::string text = kernel.chapterCardText();
    const s32 alpha = text.empty() ? 0 : kernel.chapterCard.alpha();
    return pictures_.Wrap(std::move(picture), label_.vram(), [&](std::vector<ScreenQuad>& quads) {
        drawChapterCard(label_, text, alpha, kernel.textAssets.font, quads);
    });
}

void FStateNotice::Show(std::string text)
{
    caption_.text = std::move(text);
    // Without this a new message would inherit the time that the last one had already stood.
    caption_.seconds = 0;
}

FScreenPicturePtr FStateNotice::Wrap(const MessageFont& font, FScreenPicturePtr picture)
{
    return pictures_.Wrap(std::move(picture), caption_.strip.vram(),
                          [&](std::vector<ScreenQuad>& quads) { caption_.draw(font, quads); });
}

FScreenPicturePtr FVersionLabel::Wrap(s32 level, const MessageFont& font, FScreenPicturePtr picture)
{
    return pictures_.Wrap(std::move(picture), label_.vram(),
                          [&](std::vector<ScreenQuad>& quads) { label_.drawVersion(version_, level, font, quads); });
}

} // namespace corvath
