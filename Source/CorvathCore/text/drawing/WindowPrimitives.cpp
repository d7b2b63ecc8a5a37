/*
 * Draws a message window in two steps. `renderWindowTextPixels` draws the glyphs of the last tick
 * into a strip and queues uploads of it; `emitPrimitives` lists the rectangles that show the lines
 * from the texture. Both find a line by its number: half of it picks the band, and its lowest bit
 * the plane, which the CLUT makes visible. Where marks are wanted, each rectangle is also handed
 * to the layout by its index in the list.
 */
#include "text/drawing/WindowPrimitives.h"

#include "graphics/glyphs/GlyphRequests.h"
#include "graphics/vram/VramImage.h"
#include "text/drawing/GlyphRunLayout.h"
#include "text/font/GlyphDrawing.h"
#include "text/window/MessageWindow.h"

#include <algorithm>

namespace corvath {
namespace {

/// Room for the box of a glyph that starts at the window's last unit.
constexpr s32 kStripMargin = kGlyphColumns / kPixelsPerTextUnit;

/// A line may be longer than a texture page is wide.
constexpr s32 kLineHalves = 2;

s32 bandTop(u8 lineNumber)
{
    return lineNumber / 2 * kGlyphBoxRows;
}

GpuPrimitive makeRectangle(u8 options, s32 x, s32 y, s32 width, s32 height)
{
    GpuPrimitive rectangle;
    rectangle.command = gpu::kRectangle | options;
    rectangle.vertices[0].x = wrap16(x);
    rectangle.vertices[0].y = wrap16(y);
    rectangle.rectSize = {wrap16(width), wrap16(height)};
    return rectangle;
}

// Leaves 7 pixels on the left, 6 on the right and 5 above and below: a window of 40 units and 3
// lines gets a frame of 173 by 52.
GpuPrimitive makeFrame(const MessageWindow& window, const TextPlacement& place)
{
    return makeRectangle(gpu::kSemiTransparent, place.screenX - 7, place.screenY - 5,
                         window.width() * kPixelsPerTextUnit + 13, window.visibleCount() * kMessageLinePitch + 10);
}

GpuPrimitive makeLineRectangle(const MessageWindow& window, const TextPlacement& place, s32 row, s32 xOffset, s32 width)
{
    const u8 number = window.line(row).number;
    // A raw texture ignores the vertex colour, so the colour set below tints the highlighted row
    // alone.
    GpuPrimitive rectangle =
        makeRectangle(row == window.highlightLine ? gpu::kTextured : gpu::kTextured | gpu::kRawTexture,
                      place.screenX + xOffset, place.screenY + row * kMessageLinePitch, width, kGlyphBoxRows);
    GpuVertex& corner = rectangle.vertices[0];
    // Coordinates count within a page of 256 texels, and the cast drops the pages before it:
    // `textureX` 328 is texel 1312, which leaves 32.
    corner.u = static_cast<u8>(place.textureX * kPixelsPerTextUnit);
    corner.v = static_cast<u8>(place.textureY + bandTop(number));
    corner.colour = window.highlightColour;
    rectangle.clut = place.cluts[number % 2];
    return rectangle;
}

/// The last primitive is the second half of a line, which moves when a mark in the first half changes its width.
void followFirstHalf(std::span<TextGlyphRequest> requests, const std::vector<GpuPrimitive>& list)
{
    for (TextGlyphRequest& request : requests) {
        // Rows of a window differ in y, so an equal y means the same line.
        if (list[request.quad].vertices[0].y == list.back().vertices[0].y)
            request.follower = static_cast<u32>(list.size());
    }
}

} // namespace

void renderWindowTextPixels(std::vector<u16>& strip, const MessageFont* font, const MessageWindow& window, s16 textureX,
                            s16 textureY, std::vector<VramImage>& uploads)
{
    if (!window.events().typed)
        return;
    const s32 stride = std::max(window.width() + kStripMargin, 0);
    // The strip must still hold the line's earlier glyphs and the other plane, because an upload
    // replaces the whole band.
    strip.resize(kGlyphBoxRows * stride);
    const auto upload = [&](u8 lineNumber) {
        uploads.push_back({VramRect::of(textureX, textureY + bandTop(lineNumber), stride, kGlyphBoxRows), strip});
    };
    for (const GlyphRun& run : window.tickRuns()) {
        for (const GlyphPlacement& glyph : window.glyphsOf(run))
            drawGlyphPixels(font, glyph.code, strip, stride, glyph.x, run.lineNumber % 2, glyph.stepRest);
        // A finished line goes up before the next run draws into the same strip; the line still
        // being typed is uploaded once, after the loop.
        if (run.lineNumber != window.currentLineNumber())
            upload(run.lineNumber);
    }
    upload(window.currentLineNumber());
}

void MessageWindow::emitPrimitives(const TextPlacement& place, std::vector<GpuPrimitive>& list,
                                   const TextLayoutContext& context) const
{
    if (!events_.linesRefreshed)
        return;
    const bool wantsRequests = context.layout && context.requests;
    // Requests already in the list may belong to other primitives, so `followFirstHalf` gets only
    // those added from here on.
    const size_t firstRequest = wantsRequests ? context.requests->size() : 0;
    for (s32 half = 0; half < kLineHalves; ++half) {
        // A rectangle names no texture page of its own, so the page is set ahead of each half's
        // rectangles.
        list.push_back(makeDrawModePacket(encodeTexturePage({place.textureX + half * kPageAlignment, place.textureY})));
        if (half == 0 && !flags.has(Flag::Frameless))
            list.push_back(makeFrame(*this, place));

        const s32 xOffset = half * kPageTexels;
        for (s32 row = visibleCount_ - 1; row >= 0; --row) {
            // With pages of 256 texels, a line of 300 pixels gives 256 and then 44; a shorter line
            // has nothing left for the second half.
            const s32 width = std::min(line(row).width * pixelsPerFontUnit(context.font) - xOffset, kPageTexels);
            if (width <= 0)
                continue;
            list.push_back(makeLineRectangle(*this, place, row, xOffset, width));
            if (!wantsRequests)
                continue;
            // This has to come before the layout adds the second half's own requests, which have
            // the same y and would be made to follow themselves.
            if (half > 0)
                followFirstHalf(std::span(*context.requests).subspan(firstRequest), list);
            context.layout->layoutWindowLine(*this, row, xOffset, width, context.font,
                                             static_cast<u32>(list.size() - 1), *context.requests);
        }
    }
}

} // namespace corvath
