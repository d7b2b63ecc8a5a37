/*
 * Turns a map archive's placed models into scenery objects and one flat list of polygon references
 * with light and texture worked out. `buildMapScenery` loads the lights, adds the objects in
 * placement order, and builds the welds last, since these compare finished objects. Each object
 * owns an unbroken run of `primitiveRefs`, so an object's references have to be appended together.
 * Marking scene pictures is a separate step on the built scenery.
 */
#include "fielddraw/scenery/MapScenery.h"

#include "field/camera/CameraGeometry.h"
#include "field/map/MapArchive.h"
#include "field/map/MapLights.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kMatrixModeBits = static_cast<u32>(SlotFlag::MatrixMode);
/// Of the light mode: the first is one that no map uses, the second relights the model in every frame.
constexpr u32 kUnusedLightBit = 1, kRelitBit = 2;

SceneryPrimitiveRef makePrimitiveRef(const MdlPrimitive& primitive, const MdlPrimitiveLight& light, u32 defaultWords)
{
    // Page and palette stay zero for a polygon without texture.
    SceneryPrimitiveRef ref{.light = light};
    if (polygonKindInfo(primitive.kind).textured) {
        // The default words hold the page in the low half and the palette in the high half:
        // 0x1234005A gives page 0x5A and palette 0x1234. A polygon may take either one from there
        // and the other from itself.
        ref.page = decodeTexturePage(primitive.usesDefaultPage ? defaultWords & 0xFFFF : primitive.texturePage);
        ref.clut = decodeClutWord(primitive.usesDefaultClut ? defaultWords >> 16 : primitive.clut);
    }
    return ref;
}

// Every check that can fail comes before the first append, so a failure leaves no half-added
// object in `scenery`.
Outcome addObject(MapScenery& scenery, const ActorModelPlacement& placement, const ActorDefinition& actor,
                  const GteContext& lighting)
{
    const u32 matrixMode = actor.flags.bits() & kMatrixModeBits;
    // The shift brings the light bits down to 0 to 3. Modes 1 and 3 are refused below for their
    // lowest bit, which leaves 0 for unlit setup and 2 for relighting.
    const u32 lightMode = (actor.flags & SlotFlag::LightMode).bits() >> 2;
    if (matrixMode > 1)
        return failure("matrix mode ", matrixMode);
    if (lightMode & kUnusedLightBit)
        return failure("light mode ", lightMode);
    if (actor.flags.has(SlotFlag::AlternateDraw))
        return failure("the kernel's alternate draw mode");

    SceneryObject object;
    object.actor = placement.actor;
    object.model = actor.model;
    object.transform = makeRotationMatrix({actor.angles.x, actor.angles.y, actor.angles.z});
    object.transform.t = {actor.position.x, actor.position.y, actor.position.z};
    // Kept apart from `transform`, which changes from frame to frame, so that `isAtRest` can
    // compare the two.
    object.builtTransform = object.transform;
    object.boundsCentre = placement.centre;
    object.boundsSize = placement.sizeWord;
    // Relighting is tested first, so an actor with both flags is drawn as `Relit` and its
    // farthest-depth flag has no effect.
    object.drawKind = (lightMode & kRelitBit)                    ? SceneryDrawKind::Relit
                      : actor.flags.has(SlotFlag::FarthestDepth) ? SceneryDrawKind::Farthest
                                                                 : SceneryDrawKind::Average;
    object.matrixModeOne = matrixMode == 1;
    object.hidden = actor.flags.has(SlotFlag::Hidden);
    object.backLayer = actor.flags.has(SlotFlag::BackLayer);

    const MdlPart& part = scenery.partOf(object);
    CORVATH_TRY(lights, lightMdlPart(part, lightMode != 0, lighting));
    // Relighting needs room for light data in the part. A part without that room still passes if
    // none of its polygons is lit.
    if (object.drawKind == SceneryDrawKind::Relit && part.lightDataRoom == 0 &&
        std::ranges::any_of(lights, isLitKind, &MdlPrimitiveLight::lightKind))
        return failure("relit without room for its light data");

    // Taken before the loop appends anything, so it is the index of this object's first reference.
    object.firstPrimitive = static_cast<u32>(scenery.primitiveRefs.size());
    object.primitiveCount = static_cast<u32>(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        SceneryPrimitiveRef ref = makePrimitiveRef(part.primitives[i], lights[i], placement.textureWords);
        // The object is pushed only after the loop, so the list's present size is the index it
        // will get.
        ref.object = static_cast<u16>(scenery.objects.size());
        ref.primitive = static_cast<u16>(i);
        scenery.primitiveRefs.push_back(ref);
    }
    scenery.objects.push_back(object);
    return {};
}

struct Extent {
    // The limits start the wrong way round, so the first value added sets both. An extent without
    // values has a negative length.
    s64 lowest = INT16_MAX, highest = INT16_MIN;

    void add(s64 value) { *this = {std::min(lowest, value), std::max(highest, value)}; }
    s64 length() const { return highest - lowest; }
};

/// The length of a quad's side along an axis; 0 unless two corners lie at either end.
s64 rectangleSide(const MdlPart& part, const MdlPrimitive& quad, size_t axis)
{
    std::array<s64, 4> values;
    for (size_t corner = 0; corner < values.size(); ++corner)
        values[corner] = part.vertices[quad.indices[corner]][axis];
    // Sorting pairs up equal corners: 0, 40, 0, 40 becomes 0, 0, 40, 40 and gives 40, while 0, 10,
    // 40, 40 gives 0 because the lower two differ.
    std::ranges::sort(values);
    return values[0] == values[1] && values[2] == values[3] ? values[3] - values[0] : 0;
}

} // namespace

bool SceneryObject::isAtRest() const
{
    // Besides having the built transform, the object may not turn to the camera, ride on a carrier
    // or have its vertices replaced, as each of these moves vertices away from where the welds
    // were worked out. The translation is compared as a short vector.
    return !matrixModeOne && !attached && substituteVertices.empty() && transform.m == builtTransform.m &&
           toShortVector(transform.t) == toShortVector(builtTransform.t);
}

const SceneryVertexEntry* MapScenery::findVertexEntry(u16 object, u16 vertex) const
{
    const auto keyOf = [](const SceneryVertexEntry& entry) { return std::pair{entry.object, entry.vertex}; };
    // The binary search relies on the entries being sorted by object, then vertex. It stops at the
    // first entry not below the key, which may belong to another vertex, so the key is compared
    // again; without a match the result is null.
    const auto found = std::ranges::lower_bound(vertexEntries, std::pair{object, vertex}, {}, keyOf);
    return found != vertexEntries.end() && keyOf(*found) == std::pair{object, vertex} ? &*found : nullptr;
}

std::vector<TextureRef> MapScenery::listTextureRefs() const
{
    std::vector<TextureRef> textures;
    for (const SceneryPrimitiveRef& ref : primitiveRefs) {
        const MdlPrimitive& primitive = primitiveOf(ref);
        const PolygonKindInfo kind = polygonKindInfo(primitive.kind);
        if (!kind.textured)
            continue;
        // Limited to the corners the polygon really has, or a triangle's unused fourth texel could
        // stretch the rectangle.
        const std::span texels(primitive.texels.data(), kind.vertices);
        const auto [left, right] = std::ranges::minmax(texels, {}, &MdlTexel::u);
        const auto [top, bottom] = std::ranges::minmax(texels, {}, &MdlTexel::v);
        textures.push_back(makeTextureRef(encodeTextureFlags(ref.page, ref.clut), left.u, top.v, right.u, bottom.v));
    }
    return mergeTextureRefs(std::move(textures));
}

Result<MapScenery> buildMapScenery(const MapArchive& archive)
{
    MapScenery scenery;
    scenery.models = archive.models;
    scenery.lights = readMapLights(archive.lightVectors);
    GteContext lighting;
    scenery.lights.loadIntoGte(lighting, multiplyMatrix(makeLookAtTransform({}, {}), makeRotationMatrix({})));
    // The actor's number is added to a failure here, since `addObject` names only the reason. The
    // first failure ends the whole build.
    for (const ActorModelPlacement& placement : archive.modelPlacements)
        CORVATH_CHECK(addObject(scenery, placement, archive.actorDefinitions[placement.actor], lighting)
                          .withContext(concat("actor ", placement.actor)));
    // Has to follow the loop: a weld joins edges of different objects, so all of them must be in
    // place.
    scenery.vertexEntries = buildSceneryWelds(scenery);
    return scenery;
}

bool isFourByThreePanel(const MdlPart& part)
{
    // Rejecting an empty part also makes sure that each extent below has received values.
    if (part.primitives.empty() || part.mime)
        return false;
    std::array<Extent, 3> extents;
    s64 area = 0;
    for (const MdlPrimitive& primitive : part.primitives) {
        const PolygonKindInfo kind = polygonKindInfo(primitive.kind);
        if (!kind.textured || kind.vertices != 4)
            return false;
        const s64 quadArea = rectangleSide(part, primitive, 0) * rectangleSide(part, primitive, 1);
        // A side of 0 means that the quad is no rectangle along the x and y axes, or has no area.
        if (quadArea == 0)
            return false;
        area += quadArea;
        for (const u16 index : primitive.indices)
            for (size_t axis = 0; axis < extents.size(); ++axis)
                extents[axis].add(part.vertices[index][axis]);
    }
    const s64 width = extents[0].length(), height = extents[1].length();
    // Multiplying crosswise avoids rounding: 320 by 240 gives 960 on both sides. Comparing the
    // summed area with the bounding box tests the tiling, as a gap makes the sum too small and an
    // overlap makes it too large.
    return extents[2].length() == 0 && 3 * width == 4 * height && area == width * height;
}

void markScenePictures(s32 map, MapScenery& scenery)
{
    constexpr std::array<std::pair<s32, u16>, 8> kMapsAndActors{
        {{4, 14}, {39, 16}, {73, 6}, {81, 2}, {81, 3}, {81, 4}, {514, 26}, {514, 27}}};
    // Being listed isn't enough; the model has to have the panel's shape too. The flag is only set
    // here and never cleared.
    for (SceneryObject& object : scenery.objects)
        if (std::ranges::count(kMapsAndActors, std::pair{map, object.actor}) &&
            isFourByThreePanel(scenery.partOf(object)))
            object.scenePicture = true;
}

} // namespace corvath
