#include "Rendering/Field/SceneBlocks.h"

#include "Rendering/DrawList/ScreenDrawListData.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace corvath {
namespace {

/// Beyond this many cells from the origin a polygon is left ungathered, so that its cell fits the key.
constexpr float kFarthestCell = 1 << 19;

bool IsFinite(const FloatVector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The object and the cell, or none for a corner that cannot be placed in one.
std::optional<u64> CellKey(const FFieldCorner& corner)
{
    if (!IsFinite(corner.Position) || corner.Object >= (1u << 24))
        return std::nullopt;
    const float across = std::floor(corner.Position.x / kSceneBlockSize);
    const float deep = std::floor(corner.Position.z / kSceneBlockSize);
    if (std::abs(across) >= kFarthestCell || std::abs(deep) >= kFarthestCell)
        return std::nullopt;
    const auto cell = [](float value) { return static_cast<u64>(static_cast<s64>(value) + (1 << 19)); };
    return u64{corner.Object} << 40 | cell(across) << 20 | cell(deep);
}

void Extend(FSceneBlock& block, const FloatVector& place)
{
    block.Low = {std::min(block.Low.x, place.x), std::min(block.Low.y, place.y), std::min(block.Low.z, place.z)};
    block.High = {std::max(block.High.x, place.x), std::max(block.High.y, place.y), std::max(block.High.z, place.z)};
}

} // namespace

void GatherSceneBlocks(FScreenDrawListData& data, std::span<const u8> stays)
{
    data.PolygonBlocks.assign(data.DynamicPolygons.size(), FScreenDrawListData::kNone);
    data.Blocks.clear();
    std::unordered_map<u64, s32> blocks;
    // A polygon's neighbours in the list mostly lie in its cell.
    std::optional<u64> lastKey;
    s32 lastBlock = FScreenDrawListData::kNone;
    // Whether a polygon has been seen, and whether it is left out.
    constexpr s32 kUnseen = FScreenDrawListData::kNone, kLeftOut = -2;
    std::vector<s32>& polygonBlocks = data.PolygonBlocks;
    std::ranges::fill(polygonBlocks, kUnseen);
    for (const FFieldCorner& corner : data.DynamicCorners) {
        if (corner.Polygon >= polygonBlocks.size())
            continue;
        s32& block = polygonBlocks[corner.Polygon];
        if (block == kUnseen) {
            const std::optional<u64> key =
                corner.Polygon < stays.size() && stays[corner.Polygon] ? CellKey(corner) : std::nullopt;
            if (!key) {
                block = kLeftOut;
                continue;
            }
            if (key != lastKey) {
                const auto [at, added] = blocks.try_emplace(*key, static_cast<s32>(data.Blocks.size()));
                if (added)
                    data.Blocks.push_back({corner.Object, corner.Position, corner.Position});
                lastKey = key;
                lastBlock = at->second;
            }
            block = lastBlock;
        }
        if (block < 0)
            continue;
        FSceneBlock& into = data.Blocks[static_cast<size_t>(block)];
        // A corner of another object or beyond the floats leaves its polygon out.
        if (corner.Object != into.Object || !IsFinite(corner.Position)) {
            block = kLeftOut;
            continue;
        }
        Extend(into, corner.Position);
    }
    for (s32& block : polygonBlocks)
        block = std::max(block, FScreenDrawListData::kNone);
}

} // namespace corvath
