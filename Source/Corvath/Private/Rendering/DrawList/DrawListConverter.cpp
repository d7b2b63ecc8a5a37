/*
 * Turns one recorded frame into the corners, polygons, colours and transforms of `Data`, blended
 * with the previous frame by `Fraction`. `AppendGeometry` sets the order of the steps, which
 * matters because they share growing arrays and refer to each other's results by index. A step
 * typically finds an element's match by key, builds a shape between the two places and hands it to
 * `AppendPolygon`, which keeps corners, polygons and colours in step. Most shapes here are already
 * in view space and use the identity object; a sprite that isn't clipped hangs on a transform from
 * `AppendSpriteAnchors` instead.
 */
#include "Rendering/DrawList/DrawListConverter.h"

#include "Rendering/Interpolation.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/scenery/MapScenery.h"
#include "graphics/screen/PictureSize.h"

#include <cmath>

namespace corvath {
namespace {

// The backdrop is laid out for the widest window, on a plane behind everything.
constexpr s32 kBackdropLeft = -kPictureWidth;
// With the left edge this spans three picture widths: the picture itself and one more on either
// side.
constexpr s32 kBackdropRight = 2 * kPictureWidth;
constexpr float kBackdropDepth = 65536;

// Packs a depth key into a polygon's flags as 1 to 0xFFFFFF, so that zero is left to mean a
// polygon without a key. Key 0 gives 1, a negative key also gives 1, and anything from 0xFFFFFE up
// gives 0xFFFFFF, which still fits 24 bits.
u32 DepthKeyFlags(s32 key)
{
    constexpr s32 kDeepest = 0xFFFFFE;
    return static_cast<u32>(std::clamp(key, 0, kDeepest) + 1) << FFieldPolygon::kDepthKeyShift;
}

FFieldColors FlatColors(Rgb colour)
{
    return PackColors({colour, colour, colour, colour});
}

Rgb BlendColour(Rgb from, Rgb to, float fraction)
{
    // Adding a half before the floor rounds to the nearest value: a channel that blends to 11.5
    // becomes 12, where a bare cast would cut it to 11.
    const auto channel = [&](u8 a, u8 b) { return static_cast<u8>(std::floor(Blend(a, b, fraction) + 0.5f)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

using Positions = std::array<FloatVector, 4>;

// The matrix is converted to floats once and the corners go through it unrounded, so that blended
// positions keep their fractions.
Positions Placed(const Matrix& matrix, const std::array<ShortVector, 4>& corners)
{
    const FloatMatrix transform = toFloatMatrix(matrix);
    Positions positions;
    std::ranges::transform(corners, positions.begin(),
                           [&](const ShortVector& corner) { return transform.apply(toFloatVector(corner)); });
    return positions;
}

void SetPositions(FPolygonShape& shape, const Positions& from, const Positions& to, float fraction)
{
    for (size_t corner = 0; corner < to.size(); ++corner)
        shape.Corners[corner].Position = lerp(from[corner], to[corner], fraction);
}

// Lays the two ranges over the corners in the order top left, top right, bottom left, bottom
// right: the low bit of the corner picks from `u` and the next bit from `v`, so corner 2 takes
// `u[0]` and `v[1]`.
void SetTexels(FPolygonShape& shape, const std::array<s16, 2>& u, const std::array<s16, 2>& v)
{
    for (size_t corner = 0; corner < shape.Corners.size(); ++corner) {
        shape.Corners[corner].U = u[corner & 1];
        shape.Corners[corner].V = v[corner >> 1];
    }
}

/// The first element of the previous frame with a key.
template <class Element>
class FPreviousByKey {
public:
    FPreviousByKey(const std::vector<Element>* elements, KeyIndex& index) : elements_(elements), index_(index)
    {
        // The index is shared: every lookup in this file rebuilds `Data.PreviousKeys`, so an older
        // lookup must not be used once another has been made. Without elements the index keeps its
        // old contents, which is why `Find` tests `elements_` first.
        if (elements)
            index.rebuild(*elements);
    }

    const Element* Find(u32 key) const
    {
        const s32 found = elements_ ? index_.find(key) : kNoMatch;
        return found == kNoMatch ? nullptr : &(*elements_)[found];
    }

private:
    const std::vector<Element>* elements_;
    const KeyIndex& index_;
};

} // namespace

void FDrawListConverter::AppendGeometry()
{
    // Both flags must be known before the steps run: `AppendPolygon` reads `WideScene`, and the
    // scene's colours, actors and shadows are left out unless `SceneMatches`.
    Data.WideScene = std::ranges::any_of(Scenery.objects, &SceneryObject::scenePicture);
    Data.SceneMatches =
        Record.sceneNumber == SceneNumber && std::ssize(Record.modelPolygonColours) == Scene.ModelPolygonCount();
    // Transforms are found by position: the scenery's come first, then the actors', the camera's
    // and the attached ones, and the sprites' own follow. Moving a step that adds objects would
    // shift the indices that `CameraObject` and `ShadowObject` work out.
    AppendSceneryTransforms();
    AppendSceneryColors();
    // This writes into slots counted from the start of `Data.Colors`, so it must come before the
    // dynamic polygons add theirs at the end.
    AppendSceneColors();
    AppendActorTransforms();
    AppendSpriteAnchors();
    AppendSprites();
    AppendWorldQuads();
    AppendMovingPolygons();
    AppendGearPolygons();
    AppendAnimatedScenery();
    AppendUnweldedScenery();
    AppendBackdrop();
    AppendShadows();
    if (Data.WideScene)
        FillTransformSlots();
}

void FDrawListConverter::AppendPolygon(const FPolygonShape& shape, const FFieldPolygon& polygon,
                                       const FFieldColors& colors, const std::optional<FloatVector>& place)
{
    // The corners name their colour by the index it is about to get, so this must run before the
    // colour is pushed.
    shape.AppendTriangles(static_cast<u32>(Data.Colors.size()), Data.DynamicCorners);
    Data.DynamicPolygons.push_back(polygon);
    Data.Colors.push_back(colors);
    if (Data.WideScene) {
        // Resizing gives the value only to the corners just added; those of earlier polygons keep
        // theirs. A polygon without a place still gets a zero entry, so that both arrays stay
        // parallel to the corners.
        Data.CornerPositions.resize(Data.DynamicCorners.size(), place.value_or(FloatVector{}));
        Data.CornerHasPosition.resize(Data.DynamicCorners.size(), place.has_value());
    }
}

/// An upright sprite hangs on a transform of its own, so that it faces the screen from any camera.
void FDrawListConverter::AppendSpriteAnchors()
{
    // Counts the rows of the transforms present so far, so it has to be taken before the loop adds
    // the sprites' own.
    Data.FullTransformRows = static_cast<s32>(Data.Objects.size()) * FScreenDrawListData::kRowsPerTransform;
    const FPreviousByKey before(Previous ? &Previous->transforms : nullptr, Data.PreviousKeys);
    for (const FrameTransform& anchor : Record.transforms) {
        const FrameTransform* match = before.Find(anchor.key);
        const bool blends = match && IsWithin(match->position, anchor.position, kLongestBlendedMove);
        // The offset leads from the current place back towards the earlier one. With x going from
        // 100 to 120 at a fraction of 0.25 it is -20 * 0.75 = -15, which puts the sprite at 105.
        const FloatVector offset = blends ? (match->translation - anchor.translation) * (1 - Fraction) : FloatVector{};
        const FloatVector place = anchor.translation + offset;
        if (anchor.clipped) {
            // A clipped sprite stays on the identity object and its corners are moved by the
            // offset alone.
            Data.SpriteAnchors.push_back({IdentityObject(), offset, place});
        } else {
            // Here the corners are made relative to the anchor and the new object puts them back
            // at the blended place, so they end up where the offset alone would have moved them.
            Data.SpriteAnchors.push_back({static_cast<u32>(Data.Objects.size()), -anchor.translation, {}});
            Data.Objects.push_back(FloatMatrix{.t = place}.toTransform());
        }
    }
}

void FDrawListConverter::AppendSprites()
{
    for (const PartQuad& part : Record.partQuads) {
        // `transformIndex` serves both lists, because `AppendSpriteAnchors` adds exactly one
        // anchor for each recorded transform, in order.
        const FSpriteAnchor& anchor = Data.SpriteAnchors[part.transformIndex];
        FPolygonShape shape;
        const Positions positions = Placed(part.transform, part.corners);
        for (size_t corner = 0; corner < positions.size(); ++corner)
            shape.Corners[corner].Position = positions[corner] + anchor.CornerOffset;
        shape.SetObject(anchor.Object);
        SetTexels(shape, part.uRange, part.drawnVRange);

        FFieldPolygon polygon{
            encodeTextureFlags(decodeTexturePageExtended(part.texturePage), decodeClutWordExtended(part.clut)),
            FFieldPolygon::kSprite};
        if (part.colour >> 24 & gpu::kRawTexture)
            polygon.Flags |= FFieldPolygon::kRawTexture;
        if (!Record.transforms[part.transformIndex].clipped)
            polygon.Flags |= DepthKeyFlags(part.key);
        // Taken while the shape still has the drawn range; the full range may replace it below,
        // after the corners have been copied out.
        polygon.SetWindow(shape.EnclosedTexels());
        AppendPolygon(shape, polygon, FlatColors(Rgb::fromWord(part.colour)), anchor.Place);

        // A texture pack knows the whole part, however much of it is cut off.
        if (part.fullVRange[1] > part.fullVRange[0])
            SetTexels(shape, part.uRange, part.fullVRange);
        const auto [left, top, right, bottom] = shape.EnclosedTexels();
        Data.TextureRefs.push_back(makeTextureRef(polygon.Texture, left, top, right, bottom));
    }
}

void FDrawListConverter::AppendWorldQuads()
{
    Data.FirstObjectCorner = NextCorner();
    const FPreviousByKey before(Previous ? &Previous->particles : nullptr, Data.PreviousKeys);
    for (const ParticleDraw& quad : Record.particles) {
        const ParticleDraw* match = before.Find(quad.key);
        // A particle's life counts down by one a frame, so a match must have one more: life 9 now
        // needs 10 before. A key that has passed to another particle usually fails this and is not
        // blended.
        const bool blends =
            match && match->life == quad.life + 1 && IsWithin(match->position, quad.position, kLongestBlendedMove);
        // Without a blend both ends are the current quad, so positions and colour come out as they
        // are at any fraction. Texels and depth key are always the current frame's.
        const ParticleDraw& from = blends ? *match : quad;

        FPolygonShape shape;
        SetPositions(shape, Placed(from.matrix, from.corners), Placed(quad.matrix, quad.corners), Fraction);
        shape.SetObject(IdentityObject());
        for (size_t corner = 0; corner < shape.Corners.size(); ++corner) {
            shape.Corners[corner].U = quad.texture[corner].u;
            shape.Corners[corner].V = quad.texture[corner].v;
        }
        FFieldPolygon polygon{encodeTextureFlags(decodeTexturePage(quad.texturePage), decodeClutWord(quad.clut)),
                              FFieldPolygon::kSprite | DepthKeyFlags(quad.depth)};
        polygon.SetWindow(shape.EnclosedTexels());

        // The mean of its two triangles' corners, of which they share two.
        const auto& [a, b, c, d] = shape.Corners;
        const FloatVector centre = (a.Position + (b.Position + c.Position) * 2 + d.Position) * (1.0f / 6);
        AppendPolygon(shape, polygon, FlatColors(BlendColour(from.colour, quad.colour, Fraction)), centre);
    }
}

void FDrawListConverter::AppendMovingPolygons()
{
    AppendModelPrimitives({&Record.spriteModels}, {Previous ? &Previous->spriteModels : nullptr},
                          Data.MovingPolygonCorners);
}

/// The gears move between frames only while they keep the same models.
void FDrawListConverter::AppendGearPolygons()
{
    // If the models differ, the earlier frame is passed with null models, so no primitive finds a
    // match even where keys happen to be equal.
    const bool sameModels = Previous && Previous->gears.changeKey == Record.gears.changeKey;
    AppendModelPrimitives({&Record.gears.models, Record.gears.worldView},
                          sameModels ? FModelFrame{&Previous->gears.models, Previous->gears.worldView} : FModelFrame{},
                          Data.GearPolygonCorners, true);
    AppendGearCloths();
}

void FDrawListConverter::AppendGearCloths()
{
    // Joins model, cloth and triangle into one key: model 2, cloth 3, triangle 5 gives 0x02030005.
    // The triangle has the low 16 bits to itself.
    const auto keyOf = [](const ClothPolygon& polygon) {
        return u32{polygon.order.model} << 24 | u32{polygon.order.cloth} << 16 | polygon.triangle;
    };
    const bool sameModels = Previous && Previous->gears.changeKey == Record.gears.changeKey;
    const std::vector<ClothPolygon>* earlier = sameModels ? &Previous->gears.cloths : nullptr;
    Data.ClothKeys.clear();
    // The keys are listed in the order of the earlier cloths, so a key's position is also its
    // triangle's index.
    if (earlier)
        std::ranges::transform(*earlier, std::back_inserter(Data.ClothKeys),
                               [&](const ClothPolygon& polygon) { return FClothKey{keyOf(polygon)}; });
    const FPreviousByKey before(earlier ? &Data.ClothKeys : nullptr, Data.PreviousKeys);

    const FloatMatrix view = toFloatMatrix(Record.gears.worldView);
    const FloatMatrix viewBefore = earlier ? toFloatMatrix(Previous->gears.worldView) : view;
    for (const ClothPolygon& triangle : Record.gears.cloths) {
        Data.GearClothCorners.push_back(NextCorner());
        const FClothKey* const match = before.Find(keyOf(triangle));
        // The match points into `ClothKeys`; its distance from the start picks the triangle in
        // `earlier`, which cannot be null when there is a match.
        const ClothPolygon& from = match ? (*earlier)[match - Data.ClothKeys.data()] : triangle;
        FPolygonShape shape{.CornerCount = 3};
        std::array<Rgb, 4> colours{};
        for (size_t corner = 0; corner < 3; ++corner) {
            // Each end is seen through its own frame's view before blending, so the camera's
            // motion is blended along with the cloth's. Without a match both ends use the current
            // view and coincide.
            shape.Corners[corner].Position =
                lerp((match ? viewBefore : view).apply(toFloatVector(from.positions[corner])),
                     view.apply(toFloatVector(triangle.positions[corner])), Fraction);
            shape.Corners[corner].U = triangle.texels[corner].u;
            shape.Corners[corner].V = triangle.texels[corner].v;
            colours[corner] = triangle.colours[corner];
        }
        shape.ShadeSmoothly();
        shape.SetObject(IdentityObject());
        const FFieldPolygon polygon =
            ModelPolygon(shape, kPolygonTextured | kPolygonGouraud, 0, decodeTexturePage(triangle.textureWord.page),
                         decodeClutWord(triangle.textureWord.clut));
        AppendPolygon(shape, polygon, PackColors(colours), toFloatVector(view.t));
    }
}

namespace {

/// Where a primitive is seen from, and where the world has it for telling a move from a jump.
struct FPrimitivePlace {
    const Matrix& View;
    LongVector World;
};

// The result refers to a matrix of `models` or to `worldView` itself, so both must outlive it. A
// primitive in the world is located by its first vertex, before any view is applied.
FPrimitivePlace PlaceOf(const SpriteModelPrimitive& primitive, const SpriteModelFrame& models, const Matrix& worldView)
{
    if (primitive.transform == SpriteModelPrimitive::kInWorld)
        return {worldView, toLongVector(primitive.vertices[0])};
    const SpriteModelTransform& transform = models.transforms[static_cast<size_t>(primitive.transform)];
    return {transform.view, transform.world};
}

} // namespace

void FDrawListConverter::AppendModelPrimitives(const FModelFrame& frame, const FModelFrame& earlier,
                                               std::vector<s32>& corners, bool extendedWords)
{
    const FPreviousByKey before(earlier.Models ? &earlier.Models->primitives : nullptr, Data.PreviousKeys);
    for (const SpriteModelPrimitive& primitive : frame.Models->primitives) {
        // Primitives that are not drawn get an entry too, so that `corners` can be indexed like
        // the frame's primitives.
        corners.push_back(primitive.drawn ? NextCorner() : FScreenDrawListData::kNone);
        if (!primitive.drawn)
            continue;
        const FPrimitivePlace place = PlaceOf(primitive, *frame.Models, frame.WorldView);
        const Positions to = Placed(place.View, primitive.vertices);
        Positions from = to;
        // The kind must agree as well as the key, since vertices are blended corner by corner.
        if (const SpriteModelPrimitive* match = before.Find(primitive.key); match && match->kind == primitive.kind) {
            const FPrimitivePlace previous = PlaceOf(*match, *earlier.Models, earlier.WorldView);
            // The distance is measured in the world, not in the view, so a quick turn of the
            // camera is not taken for a jump of the model.
            if (IsWithin(previous.World, place.World, kLongestBlendedMove))
                from = Placed(previous.View, match->vertices);
        }

        FPolygonShape shape = ShapeOfPrimitive(primitive.kind, primitive.texels);
        SetPositions(shape, from, to, Fraction);
        shape.SetObject(IdentityObject());
        const FFieldPolygon polygon =
            extendedWords
                ? ModelPolygon(shape, primitive.kind, primitive.gpuCode,
                               decodeTexturePageExtended(primitive.texturePage), decodeClutWordExtended(primitive.clut))
                : ModelPolygon(shape, primitive.kind, primitive.gpuCode, decodeTexturePage(primitive.texturePage),
                               decodeClutWord(primitive.clut));
        // A primitive in the world stands where its middle is; a part stands where its model's origin is.
        const FloatVector stands = primitive.transform == SpriteModelPrimitive::kInWorld
                                       ? (to[0] + to[primitive.vertexCount - 1]) * 0.5f
                                       : toFloatVector(place.View.t);
        AppendPolygon(shape, polygon, PackColors(primitive.colours, primitive.cullFlags.bits()), stands);
    }
}

void FDrawListConverter::AppendBackdrop()
{
    Data.FirstBackdropCorner = NextCorner();
    if (!Record.backdrop.valid)
        return;
    const Backdrop backdrop =
        Previous ? interpolateBackdrop(Previous->backdrop, Record.backdrop, Fraction) : Record.backdrop;
    Data.BackdropTextureRefs = listImageTextureRegions(backdrop.description);
    backdrop.draw(kBackdropLeft, kBackdropRight, Data.BackdropPrimitives);

    // Projection scales by distance over depth, and this undoes it. At a distance of 512 a pixel
    // is 128 units, so a vertex 10 pixels right of the centre lies at 1280 and is projected back
    // to 10. The lower limit of 1 keeps a zero distance from dividing.
    const float unitsPerPixel = kBackdropDepth / std::max(Data.ProjectionDistance, 1.0f);
    for (const BackdropPrimitive& primitive : Data.BackdropPrimitives) {
        FPolygonShape shape;
        std::array<Rgb, 4> colours;
        for (size_t corner = 0; corner < shape.Corners.size(); ++corner) {
            const GpuVertex& vertex = primitive.corners[corner];
            shape.Corners[corner] = {.Position = {float(vertex.x - kPictureCentreX) * unitsPerPixel,
                                                  float(vertex.y - kPictureCentreY) * unitsPerPixel, kBackdropDepth},
                                     .U = float(vertex.u),
                                     .V = float(vertex.v),
                                     .Object = IdentityObject()};
            colours[corner] = vertex.colour;
        }
        FFieldPolygon polygon;
        // Only strips have a texture; other kinds keep the default polygon and take their look
        // from the corner colours.
        if (primitive.kind == BackdropPrimitive::Kind::Strip) {
            polygon = {encodeTextureFlags(decodeTexturePage(primitive.texturePage), decodeClutWord(primitive.clut)),
                       FFieldPolygon::kRawTexture};
            polygon.SetWindow(shape.NamedTexels());
        } else {
            shape.ShadeSmoothly();
        }
        // No place is given, so widening the scene leaves the backdrop where it is.
        AppendPolygon(shape, polygon, PackColors(colours));
    }
    // The count is a difference of corner positions, so nothing else may add corners between the
    // start of this step and here.
    Data.BackdropCornerCount = NextCorner() - Data.FirstBackdropCorner;
}

} // namespace corvath
