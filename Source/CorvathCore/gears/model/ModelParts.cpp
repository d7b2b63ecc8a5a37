/*
 * Lights the parts that a model's bones carry and works out the texture words of their polygons.
 * buildModelParts walks the bones and has PartBuild light each part, then check each polygon
 * before its words are taken. The first refusal ends the whole build and names the bone and part.
 * Lights and texture words are stored in polygon order, so one index serves both lists.
 */
#include "gears/model/ModelParts.h"

#include "graphics/texture/TextureWords.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

// Holds references to the place and the lights, which must outlive it.
struct PartBuild {
    bool lightingOn;
    const OptionalVramPlace& place;
    const std::optional<GearLighting>& lights;

    Outcome check(const MdlPart& part, const MdlPrimitive& polygon, MdlLightKind lightKind) const
    {
        const PolygonKindInfo kind = polygonKindInfo(polygon.kind);
        // Such a polygon is not lit anew, so its colours are known only if the caller supplies the
        // lights.
        if (lightKind == MdlLightKind::Never && kind.gouraud && !lights)
            return failure("a polygon keeps the light of a build whose lighting the previous frame's drawing left");
        if (lightingOn && isLitKind(lightKind) && part.lightDataRoom == 0)
            return failure("a polygon is relit from light data its part keeps no room for");
        if (!place && polygon.kind == kPolygonEnvironmentMapped)
            return failure("an environment-mapped polygon takes its page and CLUT from an earlier build's place");
        if (kind.textured && (polygon.usesDefaultPage || polygon.usesDefaultClut))
            return failure("a polygon takes its page or CLUT from an earlier build");
        return {};
    }

    Result<BuiltModelPart> build(std::span<const MdlPart> parts, size_t bone, size_t index) const
    {
        // A negative part number other than kNoPart becomes a huge index when converted to size_t,
        // and is refused here as well.
        if (index >= parts.size())
            return failure("the model has no such part");
        const MdlPart& part = parts[index];
        // Without lights this is an empty GearLighting, not defaultGearLighting().
        const GearLighting lighting = lights.value_or(GearLighting{});
        const GteContext gte{
            .light = lighting.light, .colorMatrix = lighting.colorMatrix, .backColor = lighting.backColor};

        BuiltModelPart built{static_cast<u16>(bone), static_cast<u16>(index)};
        // Lighting comes before the checks because they need each polygon's light kind.
        CORVATH_ASSIGN(built.lit, lightMdlPart(part, lightingOn, gte));
        for (size_t i = 0; i < part.primitives.size(); ++i) {
            const MdlPrimitive& polygon = part.primitives[i];
            CORVATH_CHECK(check(part, polygon, built.lit[i].lightKind));
            built.textureWords.push_back(polygonKindInfo(polygon.kind).textured ? textureWordsInPlace(polygon, place)
                                                                                : TextureWordPair{});
        }
        return built;
    }
};

} // namespace

GearLighting defaultGearLighting()
{
    GearLighting lighting;
    // Only the first light's row and, below, the first column of the colour matrix are filled.
    // Equal entries for red, green and blue make the light grey, and 2048 is one half in 4.12.
    lighting.light.m[0] = {504, -4083, -504};
    for (MatrixRow& row : lighting.colorMatrix.m)
        row[0] = 2048;
    lighting.backColor = {60, 60, 60};
    return lighting;
}

TextureWordPair textureWordsInPlace(const MdlPrimitive& polygon, const OptionalVramPlace& place)
{
    if (!place)
        return {polygon.texturePage, polygon.clut};
    const u16 page = encodeTexturePage({place->imageX, place->imageY});
    const u16 clut = encodeClutWord({place->paletteX, place->paletteY});
    const u32 extraRows = place->inExtraRows() ? pageword::kExtraRows.mask() : 0;
    // The two calls take their arguments in opposite order. The page starts from the polygon's
    // word and receives the place's position; the CLUT starts from the place's word and receives
    // the polygon's column within its group. A place at column 256 and a polygon's palette 32
    // columns into its group give column 288.
    return {static_cast<u16>(pageword::kPlace.with(polygon.texturePage, page) | extraRows),
            static_cast<u16>(clutword::kXInGroup.with(clut, polygon.clut))};
}

Result<std::vector<BuiltModelPart>> buildModelParts(std::span<const MdlPart> parts, std::span<const ModelBone> bones,
                                                    bool lightingOn, const OptionalVramPlace& place,
                                                    const std::optional<GearLighting>& lights)
{
    const PartBuild build{lightingOn, place, lights};
    std::vector<BuiltModelPart> built;
    // Bone 0 is passed over, even if it names a part. A part carried by two bones is built once
    // for each.
    for (size_t bone = 1; bone < bones.size(); ++bone) {
        const s32 part = bones[bone].part;
        if (part == kNoPart)
            continue;
        CORVATH_TRY(entry, build.build(parts, bone, part).withContext(concat("bone ", bone, "'s part ", part)));
        built.push_back(std::move(entry));
    }
    return built;
}

} // namespace corvath
