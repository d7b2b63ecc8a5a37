/*
 * Writes draw records into a battle frame and builds the list that orders them. The emitters
 * append a header to `objects`, then quads that name it by index, and for each quad an order entry
 * that names it by its place in `quads`. The slots' records and the stage join the same unsorted
 * list, which sortDrawOrder then copies out farthest first. Since these links are indices, the
 * lists may only grow while a frame is being built.
 */
#include "battleview/frame/BattleDrawOrder.h"

#include "graphics/sprite/BattleHudSheet.h"

#include <algorithm>

namespace corvath {

namespace {

u16 appendHeader(BattleFrameData& frame, const BattleDrawObject& header)
{
    frame.objects.push_back(header);
    return static_cast<u16>(frame.objects.size() - 1);
}

// The order entry takes the size of `quads` as its index before the quad goes in, so the two
// pushes can't change places.
void appendQuad(BattleFrameData& frame, std::vector<BattleDrawEntry>& order, BattleDrawQuad quad, u16 object)
{
    quad.object = object;
    order.push_back({BattleDrawKind::Quad, static_cast<s32>(frame.quads.size()), quad.depth});
    frame.quads.push_back(quad);
}

} // namespace

void emitDrawObject(BattleFrameData& frame, std::vector<BattleDrawEntry>& order, const BattleDrawObject& header,
                    std::span<const BattleDrawQuad> quads)
{
    if (quads.empty())
        return;
    const u16 object = appendHeader(frame, header);
    for (const BattleDrawQuad& quad : quads)
        appendQuad(frame, order, quad, object);
}

BattleDrawQuad pictureQuad(const SpriteCell& cell, const Matrix& transform, u32 colour)
{
    const s16 right = static_cast<s16>(cell.x + cell.width);
    const s16 bottom = static_cast<s16>(cell.y + cell.height);
    BattleDrawQuad quad;
    quad.transform = transform;
    quad.corners = {{{cell.x, cell.y, 0}, {right, cell.y, 0}, {cell.x, bottom, 0}, {right, bottom, 0}}};
    quad.left = cell.u;
    quad.right = static_cast<u8>(cell.u + cell.width);
    quad.top = cell.v;
    quad.bottom = static_cast<u8>(cell.v + cell.height);
    quad.texture = u32{cell.texturePage} | u32{cell.clut} << 16;
    quad.colour = colour;
    return quad;
}

void emitPictureCells(BattleFrameData& frame, std::vector<BattleDrawEntry>& order, const BattleDrawObject& header,
                      const Matrix& transform, std::span<const SpriteCell> cells, u32 colour)
{
    if (cells.empty())
        return;
    const u16 object = appendHeader(frame, header);
    for (const SpriteCell& cell : cells)
        appendQuad(frame, order, pictureQuad(cell, transform, colour), object);
}

// A `split` beyond the number of records adds no stage entry, even while the stage is shown.
void appendObjectRecords(std::vector<BattleDrawEntry>& order, std::span<const ObjectDrawOrderEntry> records, u32 split,
                         bool stageShown)
{
    for (u32 i = 0; i < records.size(); ++i) {
        if (i == split && stageShown)
            order.push_back({BattleDrawKind::Stage, 0, kStageDepth});
        order.push_back({BattleDrawKind::ObjectRecord, static_cast<s32>(i), records[i].depth});
    }
    if (split == records.size() && stageShown)
        order.push_back({BattleDrawKind::Stage, 0, kStageDepth});
}

void sortDrawOrder(std::span<const BattleDrawEntry> unsorted, std::vector<BattleDrawEntry>& order)
{
    order.assign(unsorted.begin(), unsorted.end());
    // The sort must be stable, since the loop below turns each run of equal depth round: A at 5, B
    // at 9 and C at 5 sort to B, A, C and end as B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const BattleDrawEntry& a, const BattleDrawEntry& b) { return a.depth > b.depth; });
    for (auto run = order.begin(); run != order.end();) {
        const auto end =
            std::find_if(run, order.end(), [&](const BattleDrawEntry& e) { return e.depth != run->depth; });
        std::reverse(run, end);
        run = end;
    }
}

} // namespace corvath
