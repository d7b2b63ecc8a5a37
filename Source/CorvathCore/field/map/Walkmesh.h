// A map's floor: up to four layers of linked triangles, in whole units with y growing downward.
// Actors stand on all but the last layer, which is the camera's.
#pragma once

#include "base/Result.h"
#include "field/map/FloorWord.h"
#include "kernel/geometry/Vector.h"

#include <array>

namespace corvath {

inline constexpr size_t kMaxWalkmeshLayers = 4;
inline constexpr size_t kMaxAttributeWords = 256;
inline constexpr s16 kNoTriangle = -1;

/// Laid out as in the file. Edge k runs from corner k to the next, and the corners wind in (z, x).
struct WalkmeshTriangle {
    std::array<u16, 3> vertices{};
    std::array<s16, 3> neighbours{kNoTriangle, kNoTriangle, kNoTriangle};
    u8 attribute = 0;
    s8 rise = 0; ///< In fours: above 0 the slab's thickness, below 0 the height of a ceiling.
};
static_assert(sizeof(WalkmeshTriangle) == 14);

/// A point as the edge tests see it. The game packs x and z into one word by adding them, so a
/// negative z borrows one from x.
struct PackedPoint {
    constexpr PackedPoint(s32 wholeX, s32 wholeZ) : x(wrap16(wholeX - (wrap16(wholeZ) < 0))), z(wrap16(wholeZ)) {}
    constexpr explicit PackedPoint(const ShortVector& vertex) : PackedPoint(vertex.x, vertex.z) {}
    static constexpr PackedPoint ofPosition(const LongVector& fixed) { return {fixed.x >> 16, fixed.z >> 16}; }

    s16 x, z;
};

/// 0 or more when `point` lies on the inner side of the edge.
s32 sideOfEdge(PackedPoint from, PackedPoint to, PackedPoint point);

struct FloorPlane {
    s16 height = 0;
    LongVector normal{}; ///< 4.12, and shorter than 1 unless the first corner is a right angle.
};

/// The height of a triangle's plane at (x, z); 0 for one that stands upright.
FloorPlane triangleFloorHeight(const ShortVector& p0, const ShortVector& p1, const ShortVector& p2, s32 x, s32 z);

struct LocatedFloor {
    s16 triangle = 0;
    s16 height = 0;
    LongVector normal{};
};

struct WalkmeshLayer {
    /// Whether the layer has that triangle and all its vertices.
    bool holds(s32 triangle) const;

    /// These two are for a triangle that the layer holds.
    std::array<ShortVector, 3> corners(s32 triangle) const;
    FloorPlane floorAt(s32 triangle, s32 x, s32 z) const;

    /// Searches the whole layer for the first triangle that holds the point.
    std::optional<LocatedFloor> locate(s32 x, s32 z) const;

    std::vector<ShortVector> vertices;
    std::vector<WalkmeshTriangle> triangles;
};

struct Walkmesh {
    size_t actorLayerCount() const { return layers.empty() ? 0 : layers.size() - 1; }

    /// Nothing for a layer, triangle or word that the walkmesh lacks.
    std::optional<FloorWord> attributeOf(size_t layer, s32 triangle) const;

    std::vector<WalkmeshLayer> layers;
    std::vector<u32> attributeWords;
};

Result<Walkmesh> parseWalkmesh(ByteSpan section);

} // namespace corvath
