/*
 * Turns gear models into the polygons, transforms and draw order entries of one frame. For each
 * module, `drawGearModule` first lays out a run of polygons for every shadow and part, then goes
 * through the runs model by model while a single `ModelDrawing` fills them in: shadow, parts, then
 * cloths. That object carries its GTE context, tint and placement along, so each step sets the
 * rotation it projects with. `drawFieldGears` empties the frame's gear lists, picks the lights,
 * and draws the field's own module before those of the scene, whose runs follow in the same lists.
 */
#include "fielddraw/gears/GearDrawing.h"

#include "field/FieldLights.h"
#include "field/map/MapLights.h"
#include "field/state/FieldState.h"
#include "fielddraw/FieldFrameRecord.h"
#include "fielddraw/gears/GearTextureUses.h"
#include "gears/module/GearModule.h"
#include "gears/scene/GearScene.h"
#include "graphics/primitives/GpuPrimitive.h"

#include <algorithm>

namespace corvath {

namespace {

/// A grey quad that darkens the ground it lies on.
constexpr u8 kShadowGrey = 0x40;
constexpr u8 kShadowKind = kPolygonQuad | kPolygonUnlit;
// Bits 5 and 6 of a texture page word choose the blend mode, and mode 2 subtracts the polygon's
// colour from what lies behind it.
constexpr u16 kSubtractingPage = 2 << 5;
/// Mixes a gear scene's changes into the frame's key.
constexpr u32 kSceneChangeMix = 0x9E3779B1;
constexpr s32 kFirstSceneModel = 10;

/// Draws a module's models, each into its own runs of the frame's polygons.
class ModelDrawing {
public:
    ModelDrawing(const GearDrawOptions& options, GearFrame& frame, std::vector<GearPartEntry>& order)
        : options_(options), frame_(frame), order_(order), gte_(makeFieldGteContext(*options.view))
    {
        // Without a light matrix from the earlier drawing, the parts fall back on the one in
        // `colours`. Cloths do not: `drawCloths` looks at `options_.light` itself.
        gte_.light = options.light.value_or(options.colours.light);
        gte_.colorMatrix = options.colours.colorMatrix;
        gte_.backColor = options.colours.backColor;
    }

    /// `uses` are the model's shadow and then its parts, whose transforms follow from `firstTransform` on.
    Outcome drawGearModel(const GearSlotDrawing& drawing, std::span<GearTextureUse> uses, size_t firstTransform)
    {
        // The first use must be the model's shadow, since the part loop below counts from the
        // second.
        const GearTextureUse& shadowUse = uses.front();
        tint_ = shadowUse.model < std::ssize(options_.tints) ? options_.tints[shadowUse.model] : kNoTint;
        // A slot left here keeps its run of polygons as the resize made them and its uses'
        // `transform` at -1, so later steps can tell that the model was not placed in this frame.
        if (!drawing.filled || !drawing.shown)
            return {};
        placement_ = drawing.placement ? std::optional(gearFloatToGteMatrix(*drawing.placement)) : std::nullopt;
        if (options_.shadows && drawing.shadow)
            drawShadow(*drawing.shadow, shadowUse);
        // Attachment n belongs to use n + 1, because use 0 is the shadow. The loop ends with the
        // shorter of the two lists.
        for (size_t part = 0; part < drawing.attachments.size() && part + 1 < uses.size(); ++part) {
            const size_t transform = firstTransform + part;
            // Noting the index here is what lets the particle effects find this part's points in
            // the same frame.
            uses[part + 1].transform = static_cast<s32>(transform);
            drawPart(drawing.rootLocal, drawing.attachments[part], uses[part + 1], frame_.models.transforms[transform],
                     static_cast<s32>(transform));
        }
        return drawCloths(drawing, shadowUse.model);
    }

private:
    void drawShadow(const GearShadow& shadow, const GearTextureUse& use)
    {
        const s16 sizeX = use.shadowHalfSizes[0], sizeZ = use.shadowHalfSizes[1];
        // `place` takes the shadow from its own flat space to the world: turned about the vertical
        // axis, scaled evenly and moved to the ground point. The camera is composed on top of it
        // only for the projection.
        Matrix place = makeRotationMatrix({0, shadow.shadowAngle, 0});
        place = scaleMatrix(place, {shadow.shadowSize, shadow.shadowSize, shadow.shadowSize});
        place.t = shadow.ground;
        gte_.rotation = composeMatrix(options_.view->camera, place);

        SpriteModelPrimitive& polygon = frame_.models.primitives[use.firstPolygon];
        polygon.transform = SpriteModelPrimitive::kInWorld;
        polygon.key = static_cast<s32>(use.firstPolygon);
        polygon.kind = kShadowKind;
        polygon.vertexCount = 4;
        // The corners go row by row, not around the edge, as the GPU takes a quad: its two
        // triangles share the middle two corners.
        const std::array<ShortVector, 4> corners{{{static_cast<s16>(-sizeX), 0, sizeZ},
                                                  {sizeX, 0, sizeZ},
                                                  {static_cast<s16>(-sizeX), 0, static_cast<s16>(-sizeZ)},
                                                  {sizeX, 0, static_cast<s16>(-sizeZ)}}};
        // The shadow is sorted by its nearest corner, unlike the parts' primitives, which use an
        // average. The start value is the greatest a 16-bit depth can have, so that any corner
        // replaces it or equals it.
        u32 nearest = UINT16_MAX;
        for (size_t corner = 0; corner < 4; ++corner) {
            const ProjectedVertex projected = projectVertex(gte_, corners[corner]);
            polygon.screenX[corner] = projected.x;
            polygon.screenY[corner] = projected.y;
            nearest = std::min<u32>(nearest, projected.z);
            // Stored with `place` alone and not with the camera, which is what `kInWorld` promises
            // to whoever reads the vertices.
            polygon.vertices[corner] = rotateTranslateShort(place, corners[corner]);
        }
        polygon.gpuCode = gpu::kSemiTransparent;
        polygon.texturePage = kSubtractingPage;
        polygon.colours.fill(Rgb::grey(kShadowGrey));
        // The division comes before the shift: a nearest z of 4000 becomes 1000, which is then
        // shifted down by `kFieldDepthShift`.
        polygon.depth = static_cast<u16>(nearest / 4 >> kFieldDepthShift);
        // A shadow exactly at the limit is still drawn. The culling option has no say here.
        polygon.cullFlags.set(CullFlag::TooFar, polygon.depth > options_.depthLimit);
        polygon.drawn = !polygon.cullFlags.has(CullFlag::TooFar);
        if (polygon.drawn)
            order_.push_back({static_cast<u8>(GearPartKind::Polygon), use.firstPolygon, polygon.depth});
    }

    void drawPart(const Matrix& rootLocal, const GearAttachment& attachment, const GearTextureUse& use,
                  SpriteModelTransform& transform, s32 transformIndex)
    {
        const MdlPart& part = *use.part;
        const BuiltModelPart& built = *use.textureUse;
        // The matrices are composed from the inside out: the part in its model, the model's root,
        // then the owner's placement if there is one, and last the camera.
        const Matrix inModel = composeMatrix(rootLocal, attachment.world);
        const Matrix world = placement_ ? composeMatrix(*placement_, inModel) : inModel;
        gte_.rotation = composeMatrix(options_.view->camera, world);
        // Written before the visibility test, so a hidden part has a valid transform too.
        transform = {gte_.rotation, world.t};
        if (!attachment.visible)
            return;

        // One buffer in the frame serves all parts in turn. It must be refilled for each part,
        // because the primitives refer to vertices by their index within the part.
        std::vector<ProjectedVertex>& projected = frame_.models.projected;
        projected.clear();
        for (const ShortVector& vertex : part.vertices)
            projected.push_back(projectVertex(gte_, vertex));
        for (size_t i = 0; i < part.primitives.size(); ++i) {
            const MdlPrimitive& source = part.primitives[i];
            // A copy, so that the light computed for this frame does not change the built model. A
            // primitive of the kind `Never` keeps the light stored with it.
            MdlPrimitiveLight light = built.lit[i];
            if (light.lightKind != MdlLightKind::Never)
                light.compute(source, part, gte_);

            const u32 index = use.firstPolygon + static_cast<u32>(i);
            SpriteModelPrimitive& polygon = frame_.models.primitives[index];
            // This replaces the whole polygon, so the transform, key and texture words have to be
            // set after it.
            polygon = describeModelPrimitive(part, light, i, projected);
            polygon.transform = transformIndex;
            polygon.key = static_cast<s32>(index);
            polygon.texturePage = built.textureWords[i].page;
            polygon.clut = built.textureWords[i].clut;
            // The tint goes over the lit colours, so it scales the light's result and not the
            // material that the light falls on.
            for (Rgb& colour : polygon.colours)
                colour = tintColour(colour, tint_);
            cullModelPrimitive(polygon,
                               classifyProjectedPrimitive(source, projected, DepthMode::Average, gte_, kFieldDepthShift,
                                                          kFieldRowLimit, kFieldColumnLimit),
                               options_.depthLimit, options_.culling);
            // A culled polygon stays in its place in the list and is only left out of the draw
            // order.
            if (polygon.drawn)
                order_.push_back({static_cast<u8>(GearPartKind::Polygon), index, polygon.depth});
        }
    }

    /// The slot's step hangs a cloth's points where its bone is once the root has placed the model, which is where
    /// a part's matrix would take the part's own points: so the cloth's matrix is the view's alone, and a part's
    /// would place it twice.
    Outcome drawCloths(const GearSlotDrawing& drawing, s32 model)
    {
        gte_.rotation = placement_ ? composeMatrix(options_.view->camera, *placement_) : options_.view->camera;
        for (size_t cloth = 0; cloth < drawing.cloths.size(); ++cloth) {
            // A cloth without a bone hangs on nothing and is passed over before the light is asked
            // for, so a model with no hung cloth draws without a light matrix.
            if (drawing.cloths[cloth].bone < 0)
                continue;
            if (!options_.light) {
                return failure("the gears' drawing: a cloth is lit by the light matrix the drawing before the gears "
                               "left, which is not known");
            }
            // The cloth appends its triangles to the list shared by all models; those from `first`
            // on are the ones to tint, place and enter in the order.
            const size_t first = frame_.cloths.size();
            drawing.cloths[cloth].draw(gte_,
                                       {.depthShift = kFieldDepthShift,
                                        .depthLimit = options_.depthLimit,
                                        .order = {static_cast<u8>(model), static_cast<u8>(cloth)}},
                                       frame_.cloths);
            for (size_t index = first; index < frame_.cloths.size(); ++index) {
                ClothPolygon& polygon = frame_.cloths[index];
                for (Rgb& colour : polygon.colours)
                    colour = tintColour(colour, tint_);
                // The frame's cloths lie in the world: a placed model's are taken there from its own space.
                if (placement_)
                    for (ShortVector& position : polygon.positions)
                        position = rotateTranslateShort(*placement_, position);
                order_.push_back({static_cast<u8>(GearPartKind::Cloth), static_cast<u32>(index), polygon.depth});
            }
        }
        return {};
    }

    const GearDrawOptions& options_;
    GearFrame& frame_;
    std::vector<GearPartEntry>& order_;
    GteContext gte_;
    Rgb tint_ = kNoTint;
    /// Of the model being drawn, when its owner places it more finely than its root can.
    std::optional<Matrix> placement_;
};

} // namespace

// With a tint channel of 64 a colour of 100 becomes 100 * 64 >> 7 = 50; with 192 a colour of 200
// would become 300 and is held at 255.
Rgb tintColour(Rgb colour, Rgb tint)
{
    // A shortcut only: a tint channel of 128 gives each colour back unchanged.
    if (tint == kNoTint)
        return colour;
    const auto channel = [](u8 c, u8 t) { return static_cast<u8>(std::min((c * t) >> 7, 255)); };
    return {channel(colour.r, tint.r), channel(colour.g, tint.g), channel(colour.b, tint.b)};
}

Outcome drawGearModule(const GearModule& module, s32 base, const GearDrawOptions& options, GearFrame& frame,
                       std::vector<GearPartEntry>& order)
{
    // Both counts are taken before anything is appended, so that this module's runs begin where
    // the former module's end.
    const size_t firstUse = frame.textureUses.size();
    const u32 firstPolygon = static_cast<u32>(frame.models.primitives.size());
    // The list counts its polygons from 0, so each run is moved up by the polygons already in the
    // frame.
    for (GearTextureUse use : listGearTextureUses(module, base)) {
        use.firstPolygon += firstPolygon;
        frame.textureUses.push_back(use);
    }
    if (frame.textureUses.size() == firstUse)
        return {};
    const std::span<GearTextureUse> uses = std::span(frame.textureUses).subspan(firstUse);
    appendModelTextures(module, uses, base, frame.resources);
    const GearTextureUse& last = uses.back();
    // The last run's end is the new size: with 100 polygons before, a shadow and parts of 12 and 8
    // primitives, the last run starts at 113 and the size is 121. Sizing the lists before the
    // drawing also keeps references into them valid while it runs.
    frame.models.primitives.resize(last.firstPolygon + last.polygonCount);
    size_t transform = frame.models.transforms.size();
    frame.models.transforms.resize(transform + static_cast<size_t>(std::ranges::count_if(
                                                   uses, [](const GearTextureUse& use) { return !use.isShadow(); })));

    ModelDrawing drawing(options, frame, order);
    frame.worldView = options.view->camera;
    // A shadow opens each model, so a model's uses reach up to the next shadow or the end of the
    // list.
    for (size_t first = 0; first < uses.size();) {
        size_t end = first + 1;
        while (end < uses.size() && !uses[end].isShadow())
            ++end;
        const u32 slot = static_cast<u32>(uses[first].model - base);
        // Bit n hides slot n: a value of 5 hides slots 0 and 2. A hidden model's runs are laid out
        // all the same.
        if ((options.hiddenSlots >> slot & 1) == 0)
            CORVATH_CHECK(drawing.drawGearModel(module.drawings[slot], uses.subspan(first, end - first), transform));
        // Moved on for hidden models too, or the parts of the next model would write into the
        // wrong transforms. The shadow is not counted, as it has none.
        transform += end - first - 1;
        first = end;
    }
    return {};
}

namespace {

// `options` is taken by value, so the tints and the cleared slot bits set here do not reach the
// caller.
Outcome drawSceneModules(const GearScene& scene, GearDrawOptions options, GearFrame& frame,
                         std::vector<GearPartEntry>& order)
{
    // Indexed by model number. The entries before the first scene model only fill the gap and stay
    // without a tint.
    std::vector<Rgb> tints(kFirstSceneModel + GearModule::kSlotCount * scene.modules().size(), kNoTint);
    for (size_t n = 0; n < scene.modules().size(); ++n)
        for (size_t slot = 0; slot < GearModule::kSlotCount; ++slot) {
            const std::array<u8, 3>& colour = scene.modules()[n].colours[slot];
            // With ten slots to a module, slot 3 of the second module is model 10 + 10 + 3 = 23.
            tints[kFirstSceneModel + GearModule::kSlotCount * n + slot] = {colour[0], colour[1], colour[2]};
        }
    options.tints = tints;
    // The hidden slots are those of the field's own module and would otherwise hide the same slots
    // in every scene module.
    options.hiddenSlots = 0;
    for (size_t n = 0; n < scene.modules().size(); ++n)
        CORVATH_CHECK(drawGearModule(scene.modules()[n].module,
                                     kFirstSceneModel + static_cast<s32>(GearModule::kSlotCount * n), options, frame,
                                     order));
    return {};
}

} // namespace

Outcome drawFieldGears(const FieldState& state, const FieldLights& lights, const MapLightVectors& mapLights,
                       FieldCulling culling, FieldFrameRecord& record, const GearScene* scene)
{
    GearFrame& frame = record.gears;
    // The lists are emptied before the early return, so a frame without gears does not show those
    // of the last one.
    frame.clear();
    record.gearParts.clear();
    frame.changeKey = gearChangeKey(state, scene ? scene->changeCount() : 0);
    const GearModule* const module = state.gearModels.gearModule.get();
    if (!module && !scene)
        return {};

    // The depth limit is summed in 64 bits and then clamped, so a large negative bias gives 0
    // instead of wrapping around to a far limit.
    GearDrawOptions options{.view = &record.view.geometry,
                            .depthLimit = saturate<u16>(s64{state.look.backdropDepth} + record.view.depthBias),
                            .culling = culling,
                            .hiddenSlots = state.gearModels.hiddenGearSlots};
    // Without a valid light record the default colours stay and `light` stays empty, which a hung
    // cloth answers with a failure.
    if (lights.lightValid) {
        options.light = lights.lightRecord;
        if (lights.gearLightValid) {
            options.colours = {lights.lightRecord, lights.gearLight.colourMatrix, lights.gearLight.backColour};
        } else {
            const FlatLights map = readMapLights(mapLights);
            options.colours = {lights.lightRecord, map.colourMatrix, map.ambient};
        }
    }
    if (module)
        CORVATH_CHECK(drawGearModule(*module, 0, options, frame, record.gearParts));
    if (scene)
        CORVATH_CHECK(drawSceneModules(*scene, options, frame, record.gearParts));
    return {};
}

std::optional<Matrix> gearSceneLightMatrix(const GearModule&, const GearLighting&)
{
    return std::nullopt;
}

// The field's count fills the upper half and the module's counter sits below it: 3 and 5 give
// 0x30005. Without a module the lower part is 0.
u32 gearChangeKey(const FieldState& state)
{
    const GearModule* const module = state.gearModels.gearModule.get();
    return state.gears.gearChangeCount << 16 | (module ? module->changeCounter : 0);
}

// The product is taken before the exclusive or, so with no scene changes the key equals the
// field's own.
u32 gearChangeKey(const FieldState& state, u32 sceneChanges)
{
    return sceneChanges * kSceneChangeMix ^ gearChangeKey(state);
}

} // namespace corvath
