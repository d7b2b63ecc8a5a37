/*
 * Works out screen boxes from the data that the battle's drawing uses. Fighters are measured from
 * a published frame, by projecting the texels of their quads that are not clear. The turn mark and
 * the ring come from the HUD's tables and sprite sheet, which are already in screen pixels and
 * need no projection. All results are ScreenBoxes, so a test can ask whether one overlaps another.
 */
#include "Playthrough/Harness/BattlePlaces.h"
#include "battlehud/resources/HudResources.h"
#include "battleprogram/BattleData.h"
#include "battleview/frame/BattleFrameData.h"
#include "graphics/texture/Texels.h"
#include "graphics/texture/TextureWords.h"
#include "kernel/Kernel.h"

#include <cmath>

namespace corvath::test {

namespace {

/// Where the point (fx, fy) of a sprite quad, from its top left corner (0, 0) to its bottom right (1, 1), lands on
/// the screen: through its transform into view space, then projected about the frame's screen offset.
std::array<double, 2> quadPointOnScreen(const BattleFrameData& frame, const BattleDrawQuad& quad, double fx, double fy)
{
    // Blends one coordinate over the corners, which run top left, top right, bottom left, bottom
    // right. With fx 0.5 and fy 0 that is the mean of corners 0 and 1.
    const auto mix = [&](auto member) {
        const auto& c = quad.corners;
        return (double(c[0].*member) * (1 - fx) + double(c[1].*member) * fx) * (1 - fy) +
               (double(c[2].*member) * (1 - fx) + double(c[3].*member) * fx) * fy;
    };
    const std::array<double, 3> in{mix(&BattleDrawVertex::x), mix(&BattleDrawVertex::y), mix(&BattleDrawVertex::z)};
    std::array<double, 3> view{};
    for (size_t row = 0; row < 3; ++row) {
        view[row] = quad.transform.t[row];
        // The matrix is fixed point with 4096 for one, while the translation is added unscaled.
        for (size_t column = 0; column < 3; ++column)
            view[row] += quad.transform.m[row][column] * in[column] / 4096.0;
    }
    const double h = frame.projectionDistance;
    return {frame.screenOffset[0] + view[0] * h / view[2], frame.screenOffset[1] + view[1] * h / view[2]};
}

} // namespace

std::map<u16, ScreenBox> figuresOnScreen(const BattleFrameData& frame)
{
    std::map<u16, ScreenBox> figures;
    for (const BattleDrawQuad& quad : frame.quads) {
        if (quad.object >= frame.objects.size() || frame.objects[quad.object].kind != BattleObjectKind::SpriteParts)
            continue;
        // The entry is made before any texel is looked at, and quads of the same object widen the
        // one box. If all of them are clear the box stays empty and is erased at the end.
        ScreenBox& box = figures[quad.object];
        const TexturePage page = decodeTexturePageExtended(quad.texture & 0xFFFF);
        const ClutPosition clut = decodeClutWordExtended(quad.texture >> 16);
        const int width = quad.right - quad.left, height = quad.bottom - quad.top;
        for (int v = 0; v < std::abs(height); ++v)
            for (int u = 0; u < std::abs(width); ++u) {
                // A quad whose right lies below its left is mirrored and read backwards: left 40
                // and right 32 give a width of -8, and u from 0 to 7 reads texels 39 down to 32.
                // The same holds for top and bottom.
                const int tu = quad.left + (width < 0 ? -u - 1 : u), tv = quad.top + (height < 0 ? -v - 1 : v);
                const u16 index = texelAt(*frame.vram, page, tu & 255, tv & 255);
                // The test is on the palette's colour, not on the index, so a sprite's clear
                // margin does not widen its box.
                if (frame.vram->pixel(clut.x + index, clut.y) == 0)
                    continue;
                box.add(quadPointOnScreen(frame, quad, double(u) / std::abs(width), double(v) / std::abs(height)));
                box.add(
                    quadPointOnScreen(frame, quad, double(u + 1) / std::abs(width), double(v + 1) / std::abs(height)));
            }
    }
    std::erase_if(figures, [](const auto& figure) { return figure.second.empty(); });
    return figures;
}

ScreenBox turnMarkOnScreen(const Kernel& kernel, u8 points)
{
    // The mark flies to (16, 152) and stays there turned a quarter; its frames are drawn about that point. The pips
    // are lines from x 12 to 18, at 94 + their rows' bytes.
    constexpr double kMarkX = 16, kMarkY = 152, kPipLeft = 12, kPipRight = 18, kPipTop = 94;
    const HudResources& hud = kernel.battleData->hudResources;
    // A quarter turn swaps the mark's axes, so the farthest edge of either frame, along x or y,
    // serves as the reach on all four sides.
    double reach = 0;
    for (const u16 frame : {u16{82}, u16{83}})
        for (const SpritePart& part : hud.sheet.frameParts(frame))
            for (const double edge : {double(part.offsetX), double(part.offsetX + part.width), double(part.offsetY),
                                      double(part.offsetY + part.height)})
                reach = std::max(reach, std::abs(edge));
    ScreenBox mark;
    mark.add({kMarkX - reach, kMarkY - reach});
    mark.add({kMarkX + reach, kMarkY + reach});
    const auto& rows = hud.hudTables.listRowY[points & 7];
    // One pip for each point beyond the first, six at most: 4 points take rows 0 to 2, and 0 or 1
    // take none.
    for (int r = 0; points >= 2 && r <= std::min(points - 2, 5); ++r) {
        mark.add({kPipLeft, kPipTop + rows[static_cast<size_t>(r)]});
        mark.add({kPipRight, kPipTop + rows[static_cast<size_t>(r)] + 1});
    }
    return mark;
}

std::vector<std::pair<u16, ScreenBox>> ringPieces(const Kernel& kernel, size_t page)
{
    const HudResources& hud = kernel.battleData->hudResources;
    std::vector<std::pair<u16, ScreenBox>> pieces;
    const u16 lists = hud.hudTables.pointedPairsSecond[page];
    // One word names two lists, the low byte first: 0x0301 gives lists 1 and 3. A number outside
    // the table is skipped.
    for (const size_t list : {static_cast<size_t>(lists & 255), static_cast<size_t>(lists >> 8)}) {
        if (list >= kCommandRingLists)
            continue;
        for (const CommandRingEntry& entry : hud.hudTables.commandRings[list])
            for (const SpritePart& part : hud.sheet.frameParts(entry.type)) {
                // Each sprite part becomes a piece of its own, so an entry drawn from several
                // parts appears several times under the same type.
                const double left = entry.x + part.offsetX, top = entry.y + part.offsetY;
                pieces.push_back({entry.type, {left, top, left + part.width, top + part.height}});
            }
    }
    return pieces;
}

} // namespace corvath::test
