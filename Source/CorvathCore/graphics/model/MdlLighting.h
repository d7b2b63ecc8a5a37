// The colours that a model's polygons are drawn with, and the texture coordinates of those that mirror their
// surroundings. A part's records are made once; the drawing code recomputes them when its lights change.
#pragma once

#include "graphics/colour/Rgb.h"
#include "graphics/model/MdlModel.h"

namespace corvath {

struct GteContext;
struct Matrix;

/// How a record is recomputed.
enum class MdlLightKind : u8 { Never, FlatColoured, FlatTextured, GouraudColoured, GouraudTextured };

/// Gouraud textured triangles do not count, though `compute` does light them.
constexpr bool isLitKind(MdlLightKind kind)
{
    return kind != MdlLightKind::Never && kind != MdlLightKind::GouraudTextured;
}

struct MdlPrimitiveLight {
    u8 gpuCode = 0;

    /// One for each vertex; a flat polygon has only the first.
    std::array<Rgb, 4> colours{};
    MdlLightKind lightKind{};
    ShortVector faceNormal{};

    void compute(const MdlPrimitive& primitive, const MdlPart& part, const GteContext& gte);
    void computeVertexColours(const MdlPrimitive& primitive, const MdlPart& part, const GteContext& gte);
};

/// One record for each primitive. Gouraud polygons are lit whatever `lightingOn` says.
Result<std::vector<MdlPrimitiveLight>> lightMdlPart(const MdlPart& part, bool lightingOn, const GteContext& gte);

struct EnvironmentMapping {
    s32 shiftU = 0, shiftV = 0;
    u8 offsetU = 0, offsetV = 0;
};

/// The coordinates of a triangle's corners, from its normals as `rotation` turns them.
std::array<MdlTexel, 3> computeEnvironmentUvs(const MdlPart& part, const MdlPrimitive& primitive,
                                              const Matrix& rotation, const EnvironmentMapping& mapping);

} // namespace corvath
