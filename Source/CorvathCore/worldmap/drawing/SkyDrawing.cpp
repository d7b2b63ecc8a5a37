/*
 * Draws the sky by projecting fixed quads from the tables through a view of its own and adding
 * them to the depth list. skyContext supplies that view to both drawWorldMapSky and
 * referenceDepthKey, so the reference depth agrees with the clouds drawn. The second cloud quad is
 * the reference: its fourth corner gives the order key for all the clouds. In mode 0 quads that
 * fail to project are dropped, while the other modes keep them at a fixed far key.
 */
#include "worldmap/drawing/SkyDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"

#include <algorithm>

namespace corvath {
namespace {

/// 4-bit texels at VRAM x 896 of row 256, added; the clouds' palette lies at x 272 of row 510.
constexpr u16 kCloudPage = 0x003E;
// The low six bits are 17, and 17 * 16 gives x 272; 0x7F91 >> 6 gives row 510.
constexpr u16 kCloudClut = 0x7F91;
// With 128 as neutral, 48 adds the cloud texels at three eighths of their strength.
constexpr Rgb kCloudColour{48, 48, 48};
/// The key of sky that lies past a corner that does not project, and what the wide drawing adds to every sky key.
constexpr u16 kFarSkyKey = 0x3FF;
constexpr u16 kWideSkyKey = 0x1000;

// Corners 0 and 1 share a colour, as do 2 and 3, so a quad shades in one direction. Quad 1 ends in
// the colour quad 0 begins with, and the last two are flat.
constexpr std::array<std::array<Rgb, 4>, 4> kGradientColours{{
    {Rgb{112, 122, 255}, Rgb{112, 122, 255}, Rgb{224, 245, 255}, Rgb{224, 245, 255}},
    {Rgb{69, 55, 192}, Rgb{69, 55, 192}, Rgb{112, 122, 255}, Rgb{112, 122, 255}},
    {Rgb{69, 55, 192}, Rgb{69, 55, 192}, Rgb{69, 55, 192}, Rgb{69, 55, 192}},
    {Rgb{69, 55, 192}, Rgb{69, 55, 192}, Rgb{69, 55, 192}, Rgb{69, 55, 192}},
}};

using Quad = std::array<ShortVector, 4>;
using ProjectedQuad = std::array<ProjectedVertex, 4>;

GteContext skyContext(const DrawCamera& camera)
{
    GteContext context = initTerrainView(camera, 1);
    // The camera's yaw is composed into the view for the sky alone; the turning shows in the
    // clouds' texels instead.
    context.rotation = composeMatrix(camera.view, makeRotationMatrixYxz({0, camera.yaw, 0}));
    return context;
}

Quad quadAt(std::span<const ShortVector> corners, size_t first)
{
    return {corners[first], corners[first + 1], corners[first + 2], corners[first + 3]};
}

ProjectedQuad project(const GteContext& context, const Quad& quad)
{
    return {projectVertex(context, quad[0]), projectVertex(context, quad[1]), projectVertex(context, quad[2]),
            projectVertex(context, quad[3])};
}

// Bit 31 of the flags sums up the projection's errors, and one bad corner fails the quad.
bool anyNegative(const ProjectedQuad& quad)
{
    return std::ranges::any_of(quad, [](const ProjectedVertex& v) { return (v.flags & 0x80000000u) != 0; });
}

void addCloudQuad(DepthPrimList& list, const GteContext& context, u16 key, u8 u, const Quad& quad,
                  const ProjectedQuad& projected)
{
    DepthPrimEntry& entry = list.addPrimitive(key);
    entry.kind = 2;
    fillQuadPrimitive(entry, context, quad, projected);
    entry.textured = true;
    entry.semiTransparent = true;
    entry.texturePage = kCloudPage;
    entry.clut = kCloudClut;
    entry.colours.fill(kCloudColour);
    // The caller keeps u below 128, so setting bit 7 adds 128: the quad spans 128 texels from u.
    const std::array<u8, 4> us{u, static_cast<u8>(u | 0x80), u, static_cast<u8>(u | 0x80)};
    const std::array<u8, 4> vs{0, 0, 63, 63};
    for (size_t i = 0; i < 4; ++i) {
        entry.u[i] = us[i];
        entry.v[i] = vs[i];
        entry.texels[i] = {static_cast<float>(us[i]), static_cast<float>(vs[i])};
    }
    entry.texelBounds = {0, 0, 127, 63};
    entry.split = 128;
}

// Takes the quad by value, so the base stays unmoved for the next copy. One step is 8192 units.
Quad shifted(Quad quad, s32 shift)
{
    for (ShortVector& corner : quad)
        corner.x = static_cast<s16>(corner.x + 8192 * shift);
    return quad;
}

void drawClouds(const WorldMapDrawingTables& tables, const DrawCamera& camera, WorldMapDrawMode mode,
                const GteContext& context, DepthPrimList& list)
{
    const Quad cloud = quadAt(tables.cloudBandQuads, 0), reference = quadAt(tables.cloudBandQuads, 4);
    const ProjectedQuad cloudProjected = project(context, cloud), referenceProjected = project(context, reference);
    // Four units of yaw move the clouds by one texel, and the pattern repeats every 512 units: a
    // yaw of 260 gives u 65.
    const u8 u = static_cast<u8>((camera.yaw >> 2) & 0x7F);
    const bool referenceFails = anyNegative(referenceProjected);
    if (mode == 0 && referenceFails)
        return;
    u16 key = referenceFails ? kFarSkyKey : orderKeyOf(referenceProjected[3].z, camera);
    // Setting the bit turns the far key 0x3FF into 0x13FF.
    if (mode == 1)
        key |= kWideSkyKey;
    const s32 quads = mode == 0 ? 2 : 6;
    for (s32 i = 0; i < quads; ++i) {
        // Mode 0 draws one pair, unmoved. The other modes draw three, with shifts -1, -1, 0, 0, 1,
        // 1; even steps take the cloud quad and odd ones the reference.
        const s32 shift = (i >> 1) - (mode != 0);
        const Quad& base = i % 2 == 0 ? cloud : reference;
        // The unmoved pair reuses the projections made above; a moved quad needs its own.
        if (shift == 0)
            addCloudQuad(list, context, key, u, base, i % 2 == 0 ? cloudProjected : referenceProjected);
        else {
            const Quad moved = shifted(base, shift);
            addCloudQuad(list, context, key, u, moved, project(context, moved));
        }
    }
}

void drawGradients(const WorldMapDrawingTables& tables, const DrawCamera& camera, WorldMapDrawMode mode,
                   const GteContext& context, DepthPrimList& list)
{
    for (size_t q = 0; q < 4; ++q) {
        Quad quad = quadAt(tables.skyGradientQuads, 4 * q);
        // Mode 1 triples the width about x 0, before projecting, so that positions and screen
        // places both follow.
        if (mode == 1)
            for (ShortVector& corner : quad)
                corner.x = static_cast<s16>(corner.x * 3);
        const ProjectedQuad projected = project(context, quad);
        const bool fails = anyNegative(projected);
        // Unlike the clouds, which stand or fall together, each gradient quad is dropped by
        // itself.
        if (mode == 0 && fails)
            continue;
        u16 key = fails ? kFarSkyKey : orderKeyOf(projected[3].z, camera);
        if (mode == 1)
            key |= kWideSkyKey;
        DepthPrimEntry& entry = list.addPrimitive(key);
        entry.kind = 1;
        fillQuadPrimitive(entry, context, quad, projected);
        entry.gouraud = true;
        entry.colours = kGradientColours[q];
    }
}

} // namespace

// Fills in the geometry alone; kind, colours and texture are left to the caller. The projected
// corners must come from the same context and vertices, or the two sets of places disagree.
void fillQuadPrimitive(DepthPrimEntry& entry, const GteContext& context, const std::array<ShortVector, 4>& vertices,
                       const std::array<ProjectedVertex, 4>& projected)
{
    const FloatMatrix view = toFloatMatrix(context.rotation);
    entry.vertexCount = 4;
    for (size_t i = 0; i < 4; ++i) {
        entry.positions[i] = view.apply(toFloatVector(vertices[i]));
        entry.extraA[i] = projected[i].x;
        entry.extraB[i] = projected[i].y;
    }
}

u32 referenceDepthKey(const WorldMapDrawingTables& tables, const DrawCamera& camera)
{
    const ProjectedQuad projected = project(skyContext(camera), quadAt(tables.cloudBandQuads, 4));
    if (anyNegative(projected))
        return 0;
    // Bit 16 lies above the sixteen-bit keys, so a key of 0 returns 0x10000 and is not mistaken
    // for failure.
    return orderKeyOf(projected[3].z, camera) | 0x10000u;
}

void drawWorldMapSky(const WorldMapDrawingTables& tables, const DrawCamera& camera, WorldMapDrawMode mode,
                     DepthPrimList& list)
{
    const GteContext context = skyContext(camera);
    // Records the same matrix that the quads below are placed through.
    list.addTransform(RecordKind::Backdrop, 0, context.rotation);
    drawClouds(tables, camera, mode, context, list);
    drawGradients(tables, camera, mode, context, list);
}

} // namespace corvath
