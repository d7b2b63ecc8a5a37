/*
 * Carries out VRAM requests one at a time, in the order given: copies, clears, uploads, and the
 * keeping and restoring of rectangles. Alongside, it keeps `vramAreas` true to the pixels: the
 * VRAM's change log gathers what was written, and `trimVramAreas` cuts those rectangles out of the
 * list. The row fade works on two images of one layout, an untouched source and a faded result.
 * `KeepForRowFade` has to fill both before `FadeRow` can change a row, and the result reaches VRAM
 * only through `uploadFadedRows`.
 */
#include "fielddraw/scene/FieldVram.h"

#include "field/state/FieldVramRequests.h"
#include "graphics/colour/ColourOperations.h"

#include <algorithm>

namespace corvath {

namespace {

/// A script can give any size.
VramRect limitSize(VramRect rect, int width = kVramWidth, int height = kVramHeight)
{
    // Only the size is limited; the position passes through as given. A negative width or height
    // becomes 0, which gives an empty rectangle.
    return VramRect::of(rect.x, rect.y, std::clamp<int>(rect.width, 0, width), std::clamp<int>(rect.height, 0, height));
}

VramImage blankImage(VramRect rect)
{
    return {rect, std::vector<u16>(rect.area())};
}

Colour15 withBrightness(Colour15 colour, int brightness)
{
    // Brightness 128 leaves a channel as it is, and 192 turns 10 into 1920 >> 7 = 15. The
    // semi-transparent bit is no channel and is carried over unscaled.
    const auto scaled = [&](int channel) { return std::min(channel * brightness >> 7, kChannelMax); };
    return makeColour15(scaled(redOf(colour)), scaled(greenOf(colour)), scaled(blueOf(colour))) |
           (colour & kSemiTransparentBit);
}

VramImage requestedImage(const FieldVramRequests& screen, const VramRequest& request)
{
    VramImage image = blankImage(limitSize(request.rect));
    // A first pixel past the end of the list gives an empty span, and a list that is too short
    // leaves the rest of the image at 0.
    const std::span<const u16> given =
        std::span(screen.pixels).subspan(std::min<size_t>(request.firstPixel, screen.pixels.size()));
    std::copy_n(given.begin(), std::min(given.size(), image.pixels.size()), image.pixels.begin());
    return image;
}

} // namespace

FieldVram::FieldVram(const FieldDrawingTables& drawingTables, const DiscImage& disc, const DiscFileIndex& fileIndex)
    : tables(drawingTables), disc_(&disc), fileIndex_(&fileIndex)
{
    // `trimVramAreas` reads this log; without it, areas that have been overwritten would stay
    // listed.
    vram.keepChangeLog = true;
}

void FieldVram::beginMap()
{
    const ScopedSourceKind kind(vram, SourceKind::Text);
    vram.writeImage({VramRect::of(kTextPalettes.x, kTextPalettes.y, std::ssize(tables.colourRow), 1),
                     {tables.colourRow.begin(), tables.colourRow.end()}});
    // A map's portrait slots may count their requests from 0 again.
    portraitStamps_ = {};
}

void FieldVram::copyArea(const FieldVramRequests& screen, const VramRequest& request)
{
    // Earlier writes have to be cut out first, or the copy would carry along areas whose pixels
    // are already gone.
    trimVramAreas();
    movedVramAreas_.clear();
    copyVramAreas(vramAreas, request, screen.pictureHold, movedVramAreas_);

    // The whole source is read before anything is written, so the two rectangles may overlap.
    readVramRect(request.rect, scratchImage_);
    if (request.brightness != VramRequest{}.brightness)
        for (u16& pixel : scratchImage_.pixels)
            pixel = withBrightness(pixel, request.brightness);
    scratchImage_.rect.x = request.destinationX;
    scratchImage_.rect.y = request.destinationY;
    vram.writeCopiedImage(scratchImage_, request.rect);

    // This trim takes out what the destination covered. The moved areas join the list only
    // afterwards, or the very write that made them would cut them out again.
    trimVramAreas();
    vramAreas.insert(vramAreas.end(), movedVramAreas_.begin(), movedVramAreas_.end());
}

void FieldVram::keepArea(VramRect rect, VramImage& kept)
{
    vram.rememberRectOrigins(rect);
    readVramRect(rect, kept);
}

void FieldVram::readVramRect(VramRect rect, VramImage& image) const
{
    image.rect = rect;
    image.pixels.resize(rect.area());
    auto pixel = image.pixels.begin();
    // The masks wrap because both sizes are powers of two: x 1020 with column 6 reads column 1026
    // & 1023 = 2.
    for (int row = 0; row < rect.height; ++row)
        for (int column = 0; column < rect.width; ++column)
            *pixel++ = vram.pixel((rect.x + column) & (kVramWidth - 1), (rect.y + row) & (kVramHeight - 1));
}

void FieldVram::fadeRow(const VramRequest& request)
{
    const size_t width = static_cast<size_t>(fadeSource_.rect.width);
    // A negative row counts as row 0, while one past the image's end is ignored. Scaling starts
    // from `fadeSource_` each time, so repeated fades of a row don't add up.
    const size_t start = width * static_cast<size_t>(std::max(request.row, 0));
    if (start + width <= fadeSource_.pixels.size())
        scalePixelColors(std::span(fadeSource_.pixels).subspan(start, width), request.factor,
                         std::span(fadeImage_.pixels).subspan(start, width));
}

void FieldVram::applyVramRequest(const FieldVramRequests& screen, const VramRequest& request)
{
    VramRequest limited = request;
    limited.rect = limitSize(request.rect);
    switch (request.kind) {
    case VramRequestKind::Copy: return copyArea(screen, limited);
    case VramRequestKind::Clear:
        // A clear stops one short of the full size each way, so even a request for all of VRAM
        // leaves the last column and row.
        return vram.writeImageUntracked(blankImage(limitSize(request.rect, kVramWidth - 1, kVramHeight - 1)));
    case VramRequestKind::Upload: return vram.writeImage(requestedImage(screen, request));
    case VramRequestKind::KeepArea: return keepArea(limited.rect, storedImage_);
    case VramRequestKind::RestoreArea: return vram.writeImage(storedImage_);
    case VramRequestKind::KeepForRowFade:
        keepArea(limited.rect, fadeSource_);
        // Starting as a full copy gives `fadeRow` a target of the right size, and rows that are
        // never faded upload unchanged.
        fadeImage_ = fadeSource_;
        return;
    case VramRequestKind::FadeRow: return fadeRow(request);
    }
}

void FieldVram::applyVramRequests(const FieldVramRequests& screen, std::span<const VramRequest> requests)
{
    for (const VramRequest& request : requests)
        applyVramRequest(screen, request);
}

void FieldVram::uploadFadedRows(VramRect area)
{
    // Only the position comes from `area`; the size stays that of the rectangle kept for the fade.
    fadeImage_.rect.x = area.x;
    fadeImage_.rect.y = area.y;
    vram.writeImage(fadeImage_);
}

void FieldVram::trimVramAreas()
{
    for (const VramRect written : vram.changeLog)
        subtractVramArea(vramAreas, written);
    // Each write may cut only once: left in the log, it would also cut areas added after it.
    vram.changeLog.clear();
}

} // namespace corvath
