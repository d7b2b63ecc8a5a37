// The event text box: the lines of the kernel's message window, typed each frame of a battle event into a strip of
// VRAM and shown as one sprite per line half, with the glyph runs that let the renderer draw the text itself.
#include "battle/session/BattleKernel.h"
#include "battlehud/BattleHud.h"
#include "battlehud/ListReadings.h"
#include "graphics/primitives/GpuPrimitiveList.h"
#include "text/TextContext.h"
#include "text/font/GlyphDrawing.h"
#include "text/window/MessageLog.h"
#include "text/window/MessageWindow.h"

namespace corvath {

namespace {

constexpr s16 kStripX = 896, kStripY = 256, kBandHeight = 13;
constexpr s32 kStripMargin = 3;
constexpr s32 kHalfTexels = 256;
constexpr s32 kLinePitch = 14;
constexpr u8 kSpriteCommand = gpu::kRectangle | gpu::kTextured | gpu::kRawTexture;
/// The texture page at (960, 256), for the lines' second halves, and at (896, 256).
constexpr u32 kSecondHalfPage = 0xE100001F, kFirstHalfPage = 0xE100001E;
constexpr u16 kEventWindowKey = 1;

GpuPrimitive drawModeOf(u32 word)
{
    GpuPrimitive packet;
    packet.command = gpu::kDrawMode;
    packet.drawMode = word;
    return packet;
}

s16 bandY(u8 lineNumber)
{
    return static_cast<s16>(kStripY + kBandHeight * (lineNumber / 2));
}

} // namespace

// Must run before the text types: it fixes the box's place and sizes the picture for one band of
// the open window, with three columns to spare.
void BattleHud::prepareEventText()
{
    const EventTextReading reading = eventTextOf(*kernel);
    if (!reading.boxOpen || !reading.window) {
        setFault(HudFault::NoPictureDescription);
        return;
    }
    eventText.eventTextPosition = {reading.x, reading.y};
    const s16 width = static_cast<s16>(reading.window->width() + kStripMargin);
    eventText.eventTextPicture.rect = {kStripX, kStripY, width, kBandHeight};
    eventText.eventTextPicture.pixels.assign(static_cast<size_t>(width * kBandHeight), 0);
}

// The portrait does not wait for the text; it is emitted even when no window is typing.
void BattleHud::stepEventText()
{
    const EventTextReading reading = eventTextOf(*kernel);
    if (reading.portraitShown)
        emitPrimitive(eventPortrait[eventPortraitParity], 0);
    if (!reading.typing || !reading.boxOpen || !reading.window || !textContext)
        return;
    MessageWindow& window = *reading.window;
    // The window advances first, because the log, the sprites and the glyphs below all read the
    // state that this tick leaves.
    window.tick(*textContext);
    if (textContext->messageLog)
        textContext->messageLog->record(kEventWindowKey, window);
    if (!window.events().linesRefreshed)
        return;
    // The picture's width is also the row length that the glyphs are drawn with, so a window whose
    // width no longer matches the prepared one is refused.
    if (window.width() + kStripMargin != eventText.eventTextPicture.rect.width) {
        setFault(HudFault::NoPictureDescription);
        return;
    }
    const s32 texelFactor = textContext->font && textContext->font->pixelMode() ? 1 : 4;
    // Taken before any of this frame's text sprites, so that the search for a line's second half
    // skips the portrait and whatever else was emitted earlier.
    const size_t firstSprite = frameList->primitives.size();
    // Second halves go first because the first halves look them up. Each page packet is emitted
    // after the sprites that it serves, so the four steps must keep their order.
    layoutEventTextLines(1, texelFactor, firstSprite);
    emitPrimitive(drawModeOf(kSecondHalfPage), 0);
    layoutEventTextLines(0, texelFactor, firstSprite);
    if (window.events().typed)
        drawEventGlyphs(window);
    emitPrimitive(drawModeOf(kFirstHalfPage), 0);
}

void BattleHud::layoutEventTextLines(s32 half, s32 texelFactor, size_t firstSprite)
{
    const MessageWindow& window = *eventTextOf(*kernel).window;
    std::vector<GpuPrimitive>& primitives = frameList->primitives;
    for (s32 i = 0; i < window.visibleCount(); ++i) {
        const MessageLine& line = window.line(i);
        const s32 w = line.width * texelFactor - kHalfTexels * half;
        if (w <= 0)
            continue;
        GpuPrimitive sprite = hudBlankPrimitive();
        sprite.command = kSpriteCommand;
        sprite.vertices[0].x = static_cast<s16>(eventText.eventTextPosition.x + kHalfTexels * half);
        sprite.vertices[0].y = static_cast<s16>(eventText.eventTextPosition.y + kLinePitch * i);
        sprite.vertices[0].u = 0;
        sprite.vertices[0].v = static_cast<u8>(kBandHeight * (line.number / 2));
        sprite.clut = textClutWords[line.number % 2];
        sprite.rectSize = {static_cast<s16>(half == 1 ? w : std::min(w, kHalfTexels)), kBandHeight};
        // Read before the sprite is emitted, so that it is the sprite's own index for the glyph
        // layout.
        const u32 index = static_cast<u32>(primitives.size());
        emitPrimitive(sprite, 0);
        const size_t firstRequest = frameList->textGlyphs.size();
        eventText.eventTextLayout.layoutWindowLine(window, i, kHalfTexels * half, sprite.rectSize.width,
                                                   textContext->font, index, frameList->textGlyphs);
        if (half != 0)
            continue;
        // The run goes on in the line's second half, emitted before it at the same y and 256 further right.
        for (size_t k = firstSprite; k < index; ++k) {
            const GpuVertex& at = primitives[k].vertices[0];
            // The command is compared too, since the page packet of the second halves lies in the
            // same range.
            if (primitives[k].command != kSpriteCommand || at.y != sprite.vertices[0].y ||
                at.x != sprite.vertices[0].x + kHalfTexels)
                continue;
            for (size_t r = firstRequest; r < frameList->textGlyphs.size(); ++r)
                frameList->textGlyphs[r].follower = static_cast<u32>(k + 1);
        }
    }
}

// One picture serves every band, so its y is set just before each upload. Runs of a line other
// than the current one are sent at once to their own band; the current line is sent once, after
// all runs.
void BattleHud::drawEventGlyphs(const MessageWindow& window)
{
    VramImage& picture = eventText.eventTextPicture;
    const u8 current = window.currentLineNumber();
    for (const GlyphRun& run : window.tickRuns()) {
        for (const GlyphPlacement& glyph : window.glyphsOf(run))
            drawGlyphPixels(textContext->font, glyph.code, picture.pixels, picture.rect.width, glyph.x,
                            run.lineNumber % 2, glyph.stepRest);
        if (run.lineNumber != current) {
            picture.rect.y = bandY(run.lineNumber);
            uploadImage(picture, SourceKind::Text);
        }
    }
    picture.rect.y = bandY(current);
    uploadImage(picture, SourceKind::Text);
}

} // namespace corvath
