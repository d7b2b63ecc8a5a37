// The compass: a dial lying flat in a space of its own, with four direction marks and a needle, turned as one to
// show where the camera's actor faces as the camera sees it.
#pragma once

#include "graphics/colour/Colour15.h"
#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

struct FieldVramRequests;

inline constexpr size_t kCompassSectorCount = 8;
inline constexpr size_t kCompassSectorColours = 16;

struct CompassShape {
    struct Corner {
        s16 x = 0, z = 0;
        u8 u = 0, v = 0;
    };

    std::array<Corner, 4> corners{};
};

struct CompassTexture {
    TexturePage page;
    ClutPosition clut;
};

/// What the drawing tables say of it.
struct FieldCompassParts {
    struct Offset {
        s16 x = 0, z = 0;
    };

    std::array<CompassShape, 16> dialTiles{};
    std::array<CompassShape, 5> marks{}; ///< The last is the needle.
    CompassTexture tileTexture, markTexture;
    std::array<Offset, 4> markOffsets{};
    std::array<u16, kCompassSectorCount> sectorMasks{};
    std::array<CompassShape, 4> pointerShapes{};
    CompassTexture pointerTexture{{640, 256}, {256, 242}};
};

/// How it is looked at: `matrix` tilts it, and it then stands at `point`.
struct CompassView {
    Matrix matrix = kIdentityMatrix;
    LongVector point{};
    u16 distance = 0;
};

struct CompassQuad {
    std::array<GpuVertex, 4> corners{}; ///< Without colour.
    CompassTexture texture;
    bool pointer = false; ///< One of the four pointer shapes.
};

/// Refills `quads`: with nothing while the compass is not shown, or else with 25. All of it turns by the compass
/// angle, which follows the camera's actor as the camera sees it; the needle stands at the dial's middle.
void drawCompass(const FieldVramRequests& screen, const FieldCompassParts& parts, const CompassView& view,
                 std::vector<CompassQuad>& quads);

/// About the middle of the screen.
std::array<GpuVertex, 4> projectCompassQuad(const Matrix& matrix, u16 distance, const CompassShape& shape);

/// The dial's palette row: a copy of `palette` for each sector, which is blank where the camera may not turn.
std::vector<Colour15> compassSectorStates(const FieldCompassParts& parts,
                                          std::span<const Colour15, kCompassSectorColours> palette, u8 sectorsBlocked);

} // namespace corvath
