/*
 * Keeps the list of captured-screen areas in step with VRAM: a write cuts holes into it, and a
 * copy yields shifted pieces of it. Cutting moves an area's source point along with its corner, so
 * each remaining piece still shows the right part of the screen. Copies go to a separate list,
 * which the caller adds when it is ready.
 */
#include "fielddraw/scene/VramAreas.h"

#include "field/state/FieldVramRequests.h"
#include "graphics/vram/VramRectParts.h"

#include <algorithm>

namespace corvath {

namespace {

VramArea partOf(const VramArea& area, VramRect part)
{
    // An area at x 100 with source 0 that is cut to start at 130 gets source 30.
    return {part, wrap16(area.sourceX + part.x - area.rect.x), wrap16(area.sourceY + part.y - area.rect.y),
            area.brightness, area.tag};
}

void subtractPiece(std::vector<VramArea>& areas, VramRect piece)
{
    // Spares rebuilding the list when the piece touches no area, as an empty piece never does.
    if (std::ranges::all_of(areas, [&](const VramArea& area) { return intersection(area.rect, piece).empty(); }))
        return;
    std::vector<VramArea> kept;
    for (const VramArea& area : areas) {
        const VramRect hole = intersection(area.rect, piece);
        if (hole.empty()) {
            kept.push_back(area);
            continue;
        }
        for (const VramRect part : partsAround(area.rect, hole))
            if (!part.empty())
                kept.push_back(partOf(area, part));
    }
    areas = std::move(kept);
}

void copyArea(const VramArea& area, const VramRequest& request, std::vector<VramArea>& copies)
{
    VramArea copy = partOf(area, intersection(area.rect, request.rect));
    if (copy.rect.empty())
        return;
    // With a request from x 100 to x 500, a piece at 120 lands at 520. The source point stays, as
    // the same screen pixels are shown.
    copy.rect.x = wrap16(copy.rect.x + request.destinationX - request.rect.x);
    copy.rect.y = wrap16(copy.rect.y + request.destinationY - request.rect.y);
    // Brightness multiplies up over copies, with 128 as neutral: 64 on top of 64 gives 32.
    copy.brightness = saturate<u8>(request.brightness * area.brightness >> 7);
    copies.push_back(copy);
}

} // namespace

void subtractVramArea(std::vector<VramArea>& areas, VramRect written)
{
    if (written.empty())
        return;
    const VramRect rect = written.wrapped();
    // A write at x 1000 that is 50 wide covers 24 columns up to the edge and 26 from column 0.
    // Wrapping both ways makes four pieces, and those without size cut nothing.
    const int width = std::min<int>(rect.width, kVramWidth - rect.x), wrappedWidth = rect.width - width;
    const int height = std::min<int>(rect.height, kVramHeight - rect.y), wrappedHeight = rect.height - height;
    subtractPiece(areas, VramRect::of(rect.x, rect.y, width, height));
    subtractPiece(areas, VramRect::of(0, rect.y, wrappedWidth, height));
    subtractPiece(areas, VramRect::of(rect.x, 0, width, wrappedHeight));
    subtractPiece(areas, VramRect::of(0, 0, wrappedWidth, wrappedHeight));
}

void copyVramAreas(std::span<const VramArea> areas, const VramRequest& request, const PictureHold& hold,
                   std::vector<VramArea>& copies)
{
    for (const VramArea& area : areas)
        copyArea(area, request, copies);
    // The held picture isn't in `areas`, so it joins as one more area, with source 0, 0 and
    // neutral brightness.
    if (hold.capture)
        copyArea({.rect = PictureHold::kArea, .tag = hold.captureSerial}, request, copies);
}

} // namespace corvath
