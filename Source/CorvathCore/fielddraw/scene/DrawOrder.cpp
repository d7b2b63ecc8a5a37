/*
 * Builds the frame's list of draws from back to front. The scenery's back layer goes first, with
 * the backdrop slotted into it; then each other kind is gathered into a list whose end is its
 * deepest item, and the lists are merged by taking the deepest end again and again. The passes
 * must have filled the record before, and the scenery's own draw order must start with the back
 * layer.
 */
#include "fielddraw/scene/DrawOrder.h"

#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"

#include <algorithm>

namespace corvath {

namespace {

using Item = DrawOrderBuilder::Item;

// Entry i names the kind held in lists_[i]. The binding in buildDrawOrder follows the same order,
// so all three must change together.
constexpr std::array kKindOfList{DrawKind::GearPart, DrawKind::Particle, DrawKind::PartQuad, DrawKind::SpriteModel,
                                 DrawKind::Scenery};

// Depths outside 0 to `limit` are dropped: with limit 100, 100 stays while 101 and -1 go. Sorting
// by depth, then index, puts the deepest and latest item at the end.
template <typename Element, typename DepthOf>
void gather(const std::vector<Element>& elements, s32 limit, DepthOf depthOf, std::vector<Item>& list)
{
    list.clear();
    for (u32 index = 0; index < elements.size(); ++index)
        if (const s32 depth = depthOf(elements[index]); depth >= 0 && depth <= limit)
            list.push_back({depth, index});
    std::ranges::sort(list);
}

/// The back layer comes before everything else, with the backdrop in it at the depth limit. Gives its length.
size_t addBackLayer(const MapScenery& scenery, s32 limit, FieldFrameRecord& record)
{
    bool backdropDue = record.backdrop.valid;
    size_t count = 0;
    for (const u32 index : record.scenery.drawOrder) {
        if (!scenery.objects[scenery.primitiveRefs[index].object].backLayer)
            break;
        // With limit 4000, depths 4000 and 3990 give: 4000, backdrop, 3990.
        if (record.scenery.primitiveFrames[index].depth < limit && std::exchange(backdropDue, false))
            record.drawOrder.push_back({0, DrawKind::Backdrop});
        record.drawOrder.push_back({index, DrawKind::Scenery});
        ++count;
    }
    if (backdropDue)
        record.drawOrder.push_back({0, DrawKind::Backdrop});
    return count;
}

} // namespace

void DrawOrderBuilder::buildDrawOrder(const MapScenery& scenery, FieldFrameRecord& record)
{
    const s32 limit = std::min(scenery.drawState.depthLimit, kDeepestKey);
    record.drawOrder.clear();
    // At limit 0 the backdrop's depth would be -1, so it is dropped.
    record.backdrop.valid = record.backdrop.valid && limit != 0;
    record.backdropDepth = limit - 1;
    const size_t backLayerCount = addBackLayer(scenery, limit, record);

    auto& [gearParts, particles, partQuads, spriteModels, polygons] = lists_;
    gather(
        record.gearParts, UINT16_MAX, [](const GearPartEntry& part) { return part.depth; }, gearParts);
    gather(
        record.particles, limit, [](const ParticleDraw& particle) { return particle.depth; }, particles);
    gather(
        record.partQuads, limit, [](const PartQuad& quad) { return quad.key; }, partQuads);
    gather(
        record.spriteModels.primitives, limit,
        [](const SpriteModelPrimitive& primitive) { return primitive.drawn ? primitive.depth : -1; }, spriteModels);
    polygons.clear();
    // Walked backwards and not sorted, so popping from the end gives back the scenery's own order.
    for (size_t i = record.scenery.drawOrder.size(); i-- > backLayerCount;) {
        const u32 index = record.scenery.drawOrder[i];
        polygons.push_back({record.scenery.primitiveFrames[index].depth, index});
    }

    // Gathered depths are never negative, so -1 ranks an empty list below them.
    const auto nextDepth = [](const std::vector<Item>& list) { return list.empty() ? -1 : list.back().depth; };
    for (;;) {
        // Of equal depths max_element gives the first, which lets the earlier list win. An empty
        // winner ends the merge.
        const auto deepest = std::ranges::max_element(lists_, {}, nextDepth);
        if (deepest->empty())
            return;
        DrawOrderEntry entry{deepest->back().index, kKindOfList[deepest - lists_.begin()]};
        deepest->pop_back();
        if (entry.kind == DrawKind::GearPart)
            entry = {record.gearParts[entry.index].index, entry.kind, record.gearParts[entry.index].subKind};
        record.drawOrder.push_back(entry);
    }
}

} // namespace corvath
