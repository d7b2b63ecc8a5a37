/*
 * Turns each live particle into one semi-transparent quad in the depth-sorted list. The particle's
 * place goes through the camera's view, but its matrix holds just its own turn and size, which is
 * why the quad faces the screen. Shape tables give the corners and texels, while colour, blend
 * mode and scale come from the particle. Particles that overflow, lie too far away or, in mode 0,
 * fall past the right or bottom edge are passed over before anything is added.
 */
#include "worldmap/drawing/ParticleDrawing.h"

#include "graphics/scene/DepthPrimList.h"
#include "worldmap/drawing/GroundDrawing.h"
#include "worldmap/drawing/WorldMapDrawingTables.h"
#include "worldmap/scene/WorldMapEmitters.h"
#include "worldmap/terrain/TerrainView.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr RecordKind kParticleRecord = static_cast<RecordKind>(6);
/// The particles' palette, at x 256 of row 511.
constexpr u16 kParticleClut = 32720;
constexpr s32 kShapes = 10;
/// Bit 0 of the colour step's last byte: the quad turns by the particle's angle.
constexpr u32 kTurnsBit = 1u << 24;

Matrix particleMatrix(const Particle& particle)
{
    const Matrix turn = particle.colourStep & kTurnsBit ? makeRotationZ(particle.angle) : kIdentityMatrix;
    // The sizes are fixed-point factors with 4096 as one, so a size of 2048 draws the shape at
    // half its width or height.
    return scaleMatrix(turn, {particle.size[0], particle.size[1], 4096});
}

bool overflowed(const ProjectedVertex& vertex)
{
    return (vertex.flags & 0x80000000u) != 0;
}

/// The shape's record: its texture page word, then the texels of its top-left and bottom-right corners, u in the low
/// byte. How the program lays the record out is not known beyond its size; this is the reading taken.
struct ShapeTexels {
    u16 page = 0;
    u8 left = 0, top = 0, right = 0, bottom = 0;
};

ShapeTexels shapeTexels(const std::array<s16, 4>& record)
{
    const auto low = [](s16 word) { return static_cast<u8>(word); };
    const auto high = [](s16 word) { return static_cast<u8>(static_cast<u16>(word) >> 8); };
    return {static_cast<u16>(record[0]), low(record[1]), high(record[1]), low(record[2]), high(record[2])};
}

} // namespace

void drawParticles(const WorldMapEmitters& emitters, const WorldMapDrawingTables& tables, const TerrainView& terrain,
                   const DrawCamera& camera, WorldMapDrawMode mode, DepthPrimList& list)
{
    GteContext context = initTerrainView(camera, terrainScaleForMode(mode));
    // At scale 1 a particle is drawn up to, but not at, 3072 beyond the zoom distance.
    const s32 reach = terrainScaleForMode(mode) * 3072 + camera.zoomDistance;
    for (size_t k = 0; k < emitters.particles.size(); ++k) {
        const Particle& particle = emitters.particles[k];
        // Shape 0 draws nothing; 1 to 9 index the shape tables, with four corners for each shape.
        if (particle.shape <= 0 || particle.shape >= kShapes)
            continue;
        // Whole units are taken before the subtraction, and the wrap must come before the
        // narrowing to 16 bits below, since an unwrapped difference across the world need not fit.
        s32 dx = (particle.position[0] >> 12) - (camera.focusX >> 12);
        s32 dz = (particle.position[2] >> 12) - (camera.focusZ >> 12);
        terrain.wrapDeltaUnits(dx, dz);
        // This assignment replaces the whole matrix, so the place has to be set after it.
        context.rotation = particleMatrix(particle);
        context.rotation.t = rotateTranslate(
            camera.view, {static_cast<s16>(dx), static_cast<s16>(particle.position[1] >> 12), static_cast<s16>(-dz)});
        const size_t shape = static_cast<size_t>(particle.shape);
        const std::array<ShortVector, 4> corners{tables.particleShapes[4 * shape], tables.particleShapes[4 * shape + 1],
                                                 tables.particleShapes[4 * shape + 2],
                                                 tables.particleShapes[4 * shape + 3]};
        std::array<ProjectedVertex, 4> projected{};
        for (size_t i = 0; i < 4; ++i)
            projected[i] = projectVertex(context, corners[i]);
        if (std::ranges::any_of(projected, overflowed))
            continue;
        // One corner left of 320 and one above 216 are enough, and they may be different corners.
        if (mode == 0 && (std::ranges::none_of(projected, [](const ProjectedVertex& v) { return v.x < 320; }) ||
                          std::ranges::none_of(projected, [](const ProjectedVertex& v) { return v.y < 216; })))
            continue;
        if (projected[3].z >= reach)
            continue;
        // The high half is the particle's index. In the low half a life of 20 at frame 100 and one
        // of 19 at frame 101 both give 120, so the key holds still while life drops by one a
        // frame, and a new particle in the same slot usually gets another.
        const u32 key = static_cast<u32>(k) << 16 | (static_cast<u32>(particle.life + camera.frameNumber) & 0xFFFF);
        list.addTransform(kParticleRecord, key, context.rotation);
        DepthPrimEntry& entry = list.addPrimitive(orderKeyOf(projected[3].z, camera));
        entry.kind = 8;
        const ShapeTexels texels = shapeTexels(tables.particleShapeRecords[shape]);
        // The record's corners are inclusive, hence the + 1: texels 16 to 47 are 32 wide.
        buildTexturedQuad(entry, context, corners, projected, texels.left, texels.top, texels.right - texels.left + 1,
                          texels.bottom - texels.top + 1);
        // The drawing word's bits 5 and 6 are the quad's blend mode.
        entry.texturePage = static_cast<u16>((texels.page & ~0x60) | (particle.drawingWord & 0x60));
        entry.clut = kParticleClut;
        entry.semiTransparent = true;
        entry.colours.fill(Rgb::fromWord(particle.colour));
    }
}

} // namespace corvath
