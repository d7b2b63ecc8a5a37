/*
 * Builds the quads of two captions, each from nothing on every call, so a caption that has faded
 * out leaves an empty list. Both turn their progress into a grey level and leave the letters to a
 * `CaptionStrip`. The chapter card first lays a subtracting band under its text.
 */
#include "kernel/overlays/Captions.h"

#include "kernel/chapters/ChapterCard.h"
#include "kernel/overlays/OverlayDrawing.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kFullLevel = 255;

constexpr VramRect kCardClip{kUnboundedClip.x, 0, kUnboundedClip.width, kPictureHeight};
constexpr s32 kBandTop = 92;
constexpr s32 kBandEdgeHeight = 12;
constexpr s32 kBandMiddleHeight = 16;
constexpr s32 kBandDarkness = 88;
constexpr s32 kCardTextTop = 105;

constexpr double kNoticeStandSeconds = 2;
constexpr double kNoticeFadeSeconds = 0.5;
constexpr s32 kNoticeLeft = 12;
constexpr s32 kNoticeTop = 10;

void drawBand(Rgb darkness, std::vector<ScreenQuad>& list)
{
    // `y` moves on with each stripe: 92 to 104 darkens, 104 to 120 stays even and 120 to 132 fades
    // back.
    s32 y = kBandTop;
    const auto addStripe = [&](s32 height, Rgb top, Rgb bottom) {
        list.push_back(
            blendedQuad(VramRect::of(kCardClip.x, y, kCardClip.width, height), top, bottom, BlendMode::Subtract));
        list.back().clip = kCardClip;
        y += height;
    };
    addStripe(kBandEdgeHeight, {}, darkness);
    addStripe(kBandMiddleHeight, darkness, darkness);
    addStripe(kBandEdgeHeight, darkness, {});
}

} // namespace

void drawChapterCard(CaptionStrip& label, std::string_view text, s32 alpha, const MessageFont& font,
                     std::vector<ScreenQuad>& list)
{
    list.clear();
    if (alpha <= 0)
        return;
    // Band and text scale with the same `alpha`: at `kOpaque` the band takes off 88 and the text
    // has level 255.
    drawBand(Rgb::grey(saturate<u8>(alpha * kBandDarkness / ChapterCard::kOpaque)), list);
    // The strip's width ends with a spare glyph box. Left in, it would push the text left of the
    // centre.
    const s32 textWidth = label.setText(text, font) - kGlyphColumns;
    label.draw((kPictureWidth - textWidth) / 2, kCardTextTop, alpha * kFullLevel / ChapterCard::kOpaque, kCardClip,
               list);
}

void NoticeCaption::draw(const MessageFont& font, std::vector<ScreenQuad>& list)
{
    list.clear();
    // Before two seconds the value exceeds 1 and is clamped. At 2.25 it is 0.5, which gives level
    // 127.
    const double opacity = std::clamp(1 - (seconds - kNoticeStandSeconds) / kNoticeFadeSeconds, 0.0, 1.0);
    const s32 level = static_cast<s32>(opacity * kFullLevel);
    if (text.empty() || level <= 0)
        return;
    // The strip's own dark outline keeps the letters legible over a bright picture, and leaves what lies between
    // them, a battle's panel or a portrait in the Menu, to be seen.
    strip.setText(text, font);
    strip.draw(kNoticeLeft, kNoticeTop, level, kPictureArea, list);
}

} // namespace corvath
