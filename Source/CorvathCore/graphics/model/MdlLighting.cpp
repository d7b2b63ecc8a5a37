/*
 * Builds one colour record for each primitive from the lights in a GTE context, and derives the
 * texture coordinates of environment-mapped triangles from turned normals. Building a record picks
 * its light kind and, for flat lit polygons, stores the face normal. `compute` works from these
 * two, so it must get the same primitive and part again. The context has to hold the lights for
 * the model's rotation before either step.
 */
#include "graphics/model/MdlLighting.h"

#include "graphics/primitives/GpuPrimitive.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

/// A texture brings its own colours, so a textured polygon takes the light alone.
Rgb shade(const MdlPrimitive& primitive, const ShortVector& normal, const GteContext& gte)
{
    return Rgb::fromWord(polygonKindInfo(primitive.kind).textured
                             ? shadeNormal(gte, normal)
                             : shadeNormalColor(gte, normal, primitive.colourWord()));
}

Result<MdlPrimitiveLight> lightPrimitive(const MdlPrimitive& primitive, const MdlPart& part, bool lightingOn,
                                         const GteContext& gte)
{
    const PolygonKindInfo info = polygonKindInfo(primitive.kind);
    // A raw texture is drawn without regard to the polygon's colour, so a colour that is lacking
    // matters just where this is true.
    const bool modulatesTexture = info.textured && !(primitive.gpuCode & gpu::kRawTexture);
    MdlPrimitiveLight light{.gpuCode = primitive.gpuCode};

    // Lit quads and unlit Gouraud polygons keep `Never`, so the colours they get here stay as they
    // are when `compute` is called.
    if (info.gouraud) {
        if (info.lit && info.vertices == 3)
            light.lightKind = info.textured ? MdlLightKind::GouraudTextured : MdlLightKind::GouraudColoured;
        light.computeVertexColours(primitive, part, gte);
    } else if (info.lit) {
        const auto corner = [&](size_t index) { return part.vertices[primitive.indices[index]]; };
        light.lightKind = info.textured ? MdlLightKind::FlatTextured : MdlLightKind::FlatColoured;
        // The first three corners give the normal, for a quad too. It is stored even with lighting
        // off, so that `compute` can light the polygon later.
        light.faceNormal = triangleNormal(corner(0), corner(1), corner(2));
        if (lightingOn)
            light.compute(primitive, part, gte);
        else if (modulatesTexture)
            return failure(
                "a lightable textured polygon built without light is drawn modulated by a color nothing wrote");
        else if (!info.textured)
            light.colours[0] = Rgb::fromWord(primitive.colourWord());
    } else if (primitive.kind == kPolygonEnvironmentMapped) {
        // It mirrors its surroundings through coordinates made as it is drawn, and takes no colour here.
    } else if (modulatesTexture && info.vertices == 3) {
        // The packet of a textured triangle has its third coordinate where the colour would be, so
        // there is none to fall back on.
        return failure("a static textured triangle is drawn modulated by a color nothing wrote");
    } else {
        // Left are untextured polygons and textured quads, whose packets hold a colour, and raw
        // textured triangles, which do not need one.
        light.colours[0] = Rgb::fromWord(primitive.colourWord());
    }
    return light;
}

} // namespace

void MdlPrimitiveLight::compute(const MdlPrimitive& primitive, const MdlPart& part, const GteContext& gte)
{
    switch (lightKind) {
    // Keeps the colours from when the record was built.
    case MdlLightKind::Never: break;
    case MdlLightKind::FlatColoured:
        colours[0] = Rgb::fromWord(shadeNormalColor(gte, faceNormal, primitive.colourWord()));
        break;
    case MdlLightKind::FlatTextured: colours[0] = Rgb::fromWord(shadeNormal(gte, faceNormal)); break;
    case MdlLightKind::GouraudColoured:
    case MdlLightKind::GouraudTextured: computeVertexColours(primitive, part, gte); break;
    }
}

void MdlPrimitiveLight::computeVertexColours(const MdlPrimitive& primitive, const MdlPart& part, const GteContext& gte)
{
    // A triangle leaves the fourth colour at its default. The normals must be there:
    // `parseMdlPart` refuses Gouraud polygons in a part without them.
    for (size_t corner = 0; corner < polygonKindInfo(primitive.kind).vertices; ++corner)
        colours[corner] = shade(primitive, part.normals[primitive.indices[corner]], gte);
}

Result<std::vector<MdlPrimitiveLight>> lightMdlPart(const MdlPart& part, bool lightingOn, const GteContext& gte)
{
    std::vector<MdlPrimitiveLight> lights;
    lights.reserve(part.primitives.size());
    for (const MdlPrimitive& primitive : part.primitives) {
        // One refused primitive fails the whole part, so in a finished list record i belongs to
        // primitive i.
        CORVATH_TRY(light, lightPrimitive(primitive, part, lightingOn, gte));
        lights.push_back(light);
    }
    return lights;
}

std::array<MdlTexel, 3> computeEnvironmentUvs(const MdlPart& part, const MdlPrimitive& primitive,
                                              const Matrix& rotation, const EnvironmentMapping& mapping)
{
    // Environment-mapped triangles may come in a part without normals. Vertex positions then stand
    // in, as if each normal pointed away from the origin.
    const std::vector<ShortVector>& normals = part.normals.empty() ? part.vertices : part.normals;
    std::array<MdlTexel, 3> texels;
    for (size_t corner = 0; corner < texels.size(); ++corner) {
        const LongVector turned = applyMatrix(rotation, normals[primitive.indices[corner]]);
        // The sum wraps to a byte: 0x800 shifted by 4 is 0x80, and an offset of 0x90 makes 0x110,
        // kept as 0x10.
        texels[corner] = {static_cast<u8>(shiftRightLogical(turned.x, mapping.shiftU) + mapping.offsetU),
                          static_cast<u8>(shiftRightLogical(turned.y, mapping.shiftV) + mapping.offsetV)};
    }
    return texels;
}

} // namespace corvath
