/*
 * Collects a frame's VRAM requests in lists for drawing to carry out, and steps the two fades of
 * the screen. The pixels of uploads share one list, into which each upload's request points by
 * index, so resetFrame clears requests and pixels together. A fade starts from full or zero colour
 * and moves by a fixed step on each call of stepFades until its frames run out.
 */
#include "field/state/FieldVramRequests.h"

#include "graphics/vram/VramImage.h"

#include <algorithm>
#include <utility>

namespace corvath {

namespace {

/// Where particles keep their textures, and where a held picture spills over.
constexpr VramRect kCornerArea{960, 256, 64, 256};

constexpr s32 kFullColour = 0xFF00;
constexpr s32 kColourRange = 0x10000;
constexpr s32 kLeastVisibleColour = 0x100;

void startEvenFade(ColourTween& tween, s32 colour, s32 step, u16 mode, s32 frames)
{
    tween.colour.fill(colour);
    tween.steps.fill(step);
    tween.mode = mode;
    tween.active = true;
    tween.frames = wrap16(frames);
}

void advance(ColourTween& tween)
{
    for (size_t channel = 0; channel < tween.colour.size(); ++channel) {
        const s32 next = tween.colour[channel] + tween.steps[channel];
        // A sum of 0x10000 or more lands on 0xFF00, and a negative sum becomes 0.
        tween.colour[channel] = next >= kColourRange ? kFullColour : std::max(next, 0);
    }
    --tween.frames;
}

void stepFade(ColourTween& tween, bool slowFadesFix)
{
    if (!tween.active)
        return;
    if (tween.frames > 0)
        advance(tween);
    else
        tween.frames = 0;

    // The released game drops a fade as soon as it shows nothing, even one that has only just begun to rise.
    const bool visible = std::ranges::any_of(tween.colour, [](s32 value) { return value >= kLeastVisibleColour; });
    // A fade to black over 300 frames adds about 217 a tick, less than 256, so without
    // slowFadesFix its first step would end it.
    const bool rising = tween.frames > 0 && std::ranges::any_of(tween.steps, [](s32 step) { return step > 0; });
    if (!visible && !(slowFadesFix && rising)) {
        tween.active = false;
        tween.frames = 0;
    }
}

} // namespace

void FieldVramRequests::resetFrame()
{
    requests.clear();
    copyRequests.clear();
    pixels.clear();
    markerList.clear();
    rowFadeSteppedBefore = false;
}

void FieldVramRequests::noteWrite(const VramRect& rect)
{
    const VramRect& held = PictureHold::kArea;
    // The comparisons are strict, so a rect that merely borders on the held area leaves the
    // capture valid.
    if (!rect.empty() && rect.x < held.right() && rect.right() > held.x && rect.y < held.bottom() &&
        rect.bottom() > held.y)
        pictureHold.capture = false;
}

void FieldVramRequests::queueUpload(const VramImage& image)
{
    // The index is taken before the pixels are appended: after a first upload of 100 pixels, the
    // next one starts at 100.
    requests.push_back(
        {.kind = VramRequestKind::Upload, .rect = image.rect, .firstPixel = static_cast<u32>(pixels.size())});
    pixels.insert(pixels.end(), image.pixels.begin(), image.pixels.end());
    noteWrite(image.rect);
}

void FieldVramRequests::saveAreaOnce()
{
    if (!std::exchange(areaKept, true))
        requests.push_back({.kind = VramRequestKind::KeepArea, .rect = kCornerArea});
}

void FieldVramRequests::writeBackArea()
{
    if (std::exchange(areaKept, false))
        requests.push_back({.kind = VramRequestKind::RestoreArea, .rect = kCornerArea});
}

void FieldVramRequests::fadeInFromBlack(s32 frames)
{
    // This runs only when the screen counts as faded out, so a repeated call cannot throw a
    // running fade back to full black.
    if (std::exchange(fadedOut, false))
        startEvenFade(fade, kFullColour, divide(-kColourRange, frames), ColourTween::kDarkens, frames);
}

void FieldVramRequests::fadeOutToBlack(s32 frames)
{
    if (!std::exchange(fadedOut, true))
        startEvenFade(fade, 0, divide(kFullColour, frames), ColourTween::kDarkens, frames);
}

void FieldVramRequests::fadeInFromWhite(s32 frames)
{
    startEvenFade(fade, kFullColour, divide(-kColourRange, frames), ColourTween::kBrightens, frames + 1);
}

void FieldVramRequests::fadeOutToWhite(s32 frames)
{
    // Over 16 frames the step is 0x1000: the sixteenth step reaches the limit, and the added
    // seventeenth stays there.
    startEvenFade(fade, 0, divide(kColourRange, frames), ColourTween::kBrightens, frames + 1);
}

void FieldVramRequests::stepFades(bool slowFadesFix)
{
    stepFade(fade, slowFadesFix);
    stepFade(screenFade, slowFadesFix);
}

} // namespace corvath
