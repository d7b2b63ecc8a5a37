/*
 * Draws the world map's trees as flat textured quads. It walks a square grid of terrain blocks
 * round the camera, unpacks the trees listed for a block, and moves a tree to its nearest position
 * across the wrapping world before projecting it. Trees that pass the screen and depth tests go
 * into the shared primitive list with a transform of their own. In mode 0 the grid and the skipped
 * blocks come from the visibility window that the caller passes in.
 */
#include "graphics/scene/DepthPrimList.h"
#include "worldmap/drawing/GroundDrawing.h"
#include "worldmap/scene/WorldMapScene.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr RecordKind kTreeRecord = static_cast<RecordKind>(5);
constexpr size_t kMostTrees = 512;
/// 4-bit texels at VRAM x 896 of row 256; the trees' palettes are the 16 fog levels from row 496.
constexpr u16 kGroundPage = 30;
constexpr u16 kTreeClut = 0x7C0F;
// The origin is the middle of the bottom edge, so a tree stands on its stored position and reaches
// 72 units up, towards negative y.
constexpr std::array<ShortVector, 4> kTreeShape{{{-24, -72, 0, 0}, {24, -72, 0, 0}, {-24, 0, 0, 0}, {24, 0, 0, 0}}};

struct TreeEntry {
    s16 x = 0, y = 0, z = 0, unused = 0;
};

// The entry holds little-endian signed words: bytes F0 FF give -16.
TreeEntry treeOf(const BillboardEntry& entry)
{
    const auto word = [&](size_t i) { return static_cast<s16>(entry.bytes[2 * i] | entry.bytes[2 * i + 1] << 8); };
    return {word(0), word(1), word(2), word(3)};
}

// The result is 0 to size - 1, also for negative values: -1 in a size of 16 gives 15. `size` must
// not be 0.
s32 wrapInto(s32 value, s32 size)
{
    const s32 rest = value % size;
    return rest < 0 ? rest + size : rest;
}

// Takes a distance across the world's edge when that is shorter: with size 32768, 20000 becomes
// -12768. It corrects by one world size at most.
s32 shortWay(s32 d, s32 size)
{
    if (d >= 16384)
        return d - size;
    if (d < -16384)
        return d + size;
    return d;
}

// Bit 31 is the GTE's summary of its error flags.
bool overflowed(const ProjectedVertex& vertex)
{
    return (vertex.flags & 0x80000000u) != 0;
}

/// False when the tree is not drawn.
bool drawTree(const TreeEntry& tree, u32 key, const DrawCamera& camera, WorldMapDrawMode mode, s32 worldWidth,
              s32 worldDepth, GteContext& context, DepthPrimList& list)
{
    const s32 dx = shortWay(tree.x - (camera.focusX >> 12), worldWidth);
    const s32 dz = shortWay(tree.z - (camera.focusZ >> 12), worldDepth);
    // The rotation is the same for all trees of a call; the translation is replaced here for this
    // one.
    context.rotation.t = rotateTranslate(camera.view, {static_cast<s16>(dx), tree.y, static_cast<s16>(-dz)});
    std::array<ProjectedVertex, 4> corners{};
    for (size_t i = 0; i < 3; ++i)
        corners[i] = projectVertex(context, kTreeShape[i]);
    // Mode 0 judges by the first three corners: one overflow, or no corner within the screen's
    // range on either axis, drops the tree.
    if (mode == 0) {
        const auto first = corners.begin(), last = corners.begin() + 3;
        if (std::any_of(first, last, overflowed) ||
            std::none_of(first, last, [](const ProjectedVertex& v) { return withinScreen(v.x, 319); }) ||
            std::none_of(first, last, [](const ProjectedVertex& v) { return withinScreen(v.y, 215); }))
            return false;
    }
    if (corners[2].z >= camera.zoomDistance + 3584 * terrainScaleForMode(mode))
        return false;
    corners[3] = projectVertex(context, kTreeShape[3]);
    // The clamp keeps the deepest fog: a cue of 0x1000 becomes 0xFFF and gives level 15, where
    // unclamped it would wrap to 0.
    const s32 fog = (std::min<s32>(corners[3].depthCue, 0xFFF) >> 8) & 15;

    // The tests that reject a tree lie above this line, so a rejected one leaves nothing in the
    // list.
    list.addTransform(kTreeRecord, key, context.rotation);
    DepthPrimEntry& entry = list.addPrimitive(orderKeyOf(corners[2].z, camera));
    entry.kind = 6;
    buildTexturedQuad(entry, context, kTreeShape, corners, 0, 64, 32, 48);
    entry.texturePage = kGroundPage;
    // The base palette row has its low four bits clear, so the OR adds the level: fog 3 gives
    // 0x7CCF, row 499.
    entry.clut = static_cast<u16>(kTreeClut | fog << 6);
    return true;
}

} // namespace

// Corners must come as top left, top right, bottom left, bottom right, in both arrays, to match
// the texels given out here.
void buildTexturedQuad(DepthPrimEntry& entry, const GteContext& transform, const std::array<ShortVector, 4>& corners,
                       const std::array<ProjectedVertex, 4>& projected, u8 u, u8 v, s32 width, s32 height)
{
    const FloatMatrix view = toFloatMatrix(transform.rotation);
    // The last texel is inclusive: v 64 with height 48 ends at 111.
    const u8 right = static_cast<u8>(u + width - 1), bottom = static_cast<u8>(v + height - 1);
    const std::array<u8, 4> us{u, right, u, right}, vs{v, v, bottom, bottom};
    entry.vertexCount = 4;
    entry.textured = true;
    for (size_t i = 0; i < 4; ++i) {
        entry.positions[i] = view.apply(toFloatVector(corners[i]));
        entry.extraA[i] = projected[i].x;
        entry.extraB[i] = projected[i].y;
        entry.u[i] = us[i];
        entry.v[i] = vs[i];
        entry.texels[i] = {static_cast<float>(us[i]), static_cast<float>(vs[i])};
    }
    entry.texelBounds = {std::min(u, right), std::min(v, bottom), std::max(u, right), std::max(v, bottom)};
}

void drawWorldMapTrees(const WorldMapScene& scene, const TerrainVisibility& window, s16 roll, const DrawCamera& camera,
                       WorldMapDrawMode mode, bool sortTrees, DepthPrimList& list)
{
    const TerrainBlocks& terrain = scene.terrain;
    if (terrain.width <= 0 || terrain.height <= 0)
        return;
    const s32 n = window.side;
    // The window counts only if its size fits its side; otherwise the plain grid round the camera
    // is walked with no block skipped.
    const bool ownWindow = mode == 0 && n > 0 && std::ssize(window.blocks) == n * n;
    const s32 side = ownWindow ? n : static_cast<s32>(terrainGridSide(mode));
    // The shift drops 12 fraction bits and 11 bits for the 2048 units of a block: 5000 units lie
    // in block 2.
    const s32 x0 = ownWindow ? window.blockX : camera.focusX >> 23;
    const s32 z0 = ownWindow ? window.blockZ : camera.focusZ >> 23;
    const size_t limit = mode == 0 ? kMostTrees : SIZE_MAX;

    GteContext context = initTerrainView(camera, terrainScaleForMode(mode));
    context.rotation = makeRotationZ(-roll);
    const size_t first = list.entries.size();
    size_t trees = 0;
    for (s32 r = 0; r < side && trees < limit; ++r) {
        for (s32 c = 0; c < side && trees < limit; ++c) {
            if (ownWindow && window.blocks[static_cast<size_t>(r * side + c)] == -1)
                continue;
            const s32 bx = wrapInto(x0 + c - side / 2, terrain.width);
            const s32 bz = wrapInto(z0 + r - side / 2, terrain.height);
            // The scene has 256 lists: the blocks of a larger world past them have no trees.
            const s32 block = bz * terrain.width + bx;
            if (block >= kBillboardLists)
                continue;
            const std::vector<BillboardEntry>& entries = scene.billboards[static_cast<size_t>(block)];
            for (size_t i = 0; i < entries.size() && trees < limit; ++i) {
                // Block 3, tree 5 gives 0x00030005, so a tree's key does not depend on which
                // others are drawn.
                const u32 key = static_cast<u32>(block) << 16 | static_cast<u32>(i & 0xFFFF);
                if (drawTree(treeOf(entries[i]), key, camera, mode, terrain.width * 2048, terrain.height * 2048,
                             context, list))
                    ++trees;
            }
        }
    }
    if (sortTrees)
        list.sortFrom(first);
}

} // namespace corvath
