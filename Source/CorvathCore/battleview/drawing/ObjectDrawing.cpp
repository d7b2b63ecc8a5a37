// The stage model and the objects' parts, shadows and cloth, as they go into the frame's packets.
#include "battleview/drawing/ObjectDrawing.h"

#include "gears/performers/PairedPerformer.h"

#include "battleview/BattleMachine.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/BattleObjects.h"
#include "graphics/model/PrimitiveClassification.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

/// The screen a part's bounds must touch to be drawn, and the depth a projected point must have.
constexpr s32 kScreenRows = 239, kScreenColumns = 320;
// A 16-bit depth saturates at 0 and 65535, and both ends lie outside this range, so a point
// clamped at either end does not count as on screen.
constexpr u32 kNearestZ = 1, kFarthestZ = 65534;
constexpr s32 kStageBackDepth = 4095;
constexpr u32 kStageBackShift = 16;
constexpr EnvironmentMapping kObjectEnvironment{.shiftU = 2, .shiftV = 2, .offsetU = 64, .offsetV = 64};

// How one part is sorted and culled. The stage picks its settings per bone from the drawing word,
// while all bones of an object share one set made in drawBones.
struct DrawSettings {
    DepthMode depthMode = DepthMode::Average;
    u32 depthShift = 0; ///< Its low 5 bits.
    s32 depthBias = 0;
    bool boundsTest = false;
};

// Red is the lowest byte and the top byte is dropped: 0x00332211 gives r 0x11, g 0x22 and b 0x33.
Rgb rgbOf(u32 word)
{
    return {static_cast<u8>(word), static_cast<u8>(word >> 8), static_cast<u8>(word >> 16)};
}

bool landsOnScreen(const GteContext& g, const ShortVector& point)
{
    const ProjectedVertex p = projectVertex(g, point);
    // The casts to u16 fold two tests into one: a coordinate of -1 becomes 65535 and fails the
    // upper limit, so no separate test against 0 is needed.
    return p.z >= kNearestZ && p.z <= kFarthestZ && static_cast<u16>(p.y) < kScreenRows &&
           static_cast<u16>(p.x) < kScreenColumns;
}

/// The bounds' corners, centre first after the two extremes, in the order the game tests them.
bool boundsOnScreen(const GteContext& g, const MdlPart& part)
{
    const ShortVector lo = part.boundsMin, hi = part.boundsMax;
    // The s16 operands are widened to int before the subtraction, so it cannot overflow. The half
    // is truncated towards zero: for -100 and 51 it is 151 / 2 = 75, giving -25.
    const auto mid = [](s16 a, s16 b) { return static_cast<s16>((b - a) / 2 + a); };
    const std::array<ShortVector, 9> points{lo,
                                            hi,
                                            ShortVector{mid(lo.x, hi.x), mid(lo.y, hi.y), mid(lo.z, hi.z)},
                                            ShortVector{hi.x, lo.y, lo.z},
                                            ShortVector{lo.x, hi.y, lo.z},
                                            ShortVector{hi.x, hi.y, lo.z},
                                            ShortVector{lo.x, lo.y, hi.z},
                                            ShortVector{hi.x, lo.y, hi.z},
                                            ShortVector{lo.x, hi.y, hi.z}};
    // The test samples these nine points and not the edges between them; the first one to land
    // ends it.
    for (const ShortVector& point : points)
        if (landsOnScreen(g, point))
            return true;
    return false;
}

// Lays the colours out as r, g, b triples, colour i starting at byte 3 * i, so the third fills
// bytes 6 to 8. Bytes for which the job has no colour stay 0.
std::array<u8, 12> colourBytes(const MdlPrimitiveLight& job)
{
    std::array<u8, 12> bytes{};
    for (size_t i = 0; i < job.colours.size(); ++i) {
        bytes[3 * i] = job.colours[i].r;
        bytes[3 * i + 1] = job.colours[i].g;
        bytes[3 * i + 2] = job.colours[i].b;
    }
    return bytes;
}

/// With depth mode 1 a polygon is lit when its job asks for it or it is shaded by corner.
std::array<u8, 12> primitiveColours(const MdlPrimitiveLight& job, const MdlPrimitive& primitive, const MdlPart& part,
                                    const GteContext& g, DepthMode mode)
{
    const PolygonKindInfo info = polygonKindInfo(primitive.kind);
    // Stage parts end here, since stageSettings hands out no AverageKeepingFlat; they keep the
    // colours stored in their built part, as does an unlit flat primitive of an object.
    if (mode != DepthMode::AverageKeepingFlat || (job.lightKind == MdlLightKind::Never && !info.gouraud))
        return colourBytes(job);
    // The job belongs to the built part, which is const here and is read again whenever that part
    // is drawn, so the lighting is computed into a copy.
    MdlPrimitiveLight lit = job;
    if (lit.lightKind == MdlLightKind::Never)
        lit.lightKind = info.textured ? MdlLightKind::GouraudTextured : MdlLightKind::GouraudColoured;
    // The context must already hold this bone's light matrix and the object's back colour;
    // drawObject and drawBonePart set them before drawPart runs.
    lit.compute(primitive, part, g);
    return colourBytes(lit);
}

// Adds one part record, then a primitive record and an order entry for each primitive that passes
// the culling. The order entry holds the sort depth and an index into the primitive list, and the
// primitive points back to the part record, so the transform is stored once per part.
void drawPart(BattleObjects& objects, const GteContext& g, const PartDraw& draw, const DrawSettings& settings)
{
    const MdlPart& part = *draw.part;
    // A non-zero primitiveSelection switches off this whole-part test as well as the screen
    // culling further down.
    if (objects.primitiveSelection == 0 && settings.boundsTest && !boundsOnScreen(g, part))
        return;
    // The loop below uses one index for both the primitives and their light jobs, so the two
    // counts must match. Checking before anything is appended means a fault leaves no part record
    // behind.
    if (part.primitives.size() != draw.built->lit.size()) {
        objects.raiseFault("object ", draw.slot, "'s bone ", draw.bone, " draws packets built for another part");
        return;
    }
    ObjectPackets& packets = objects.packets;
    // The index is taken before the push, so it names the record about to be added.
    const u32 partIndex = static_cast<u32>(packets.parts.size());
    packets.parts.push_back(draw);
    // This buffer is shared by all parts to reuse its storage, and each part overwrites it. Its
    // contents are good only until the next drawPart call.
    std::vector<ProjectedVertex>& projected = objects.drawing.projected;
    projected.resize(part.vertices.size());
    for (size_t v = 0; v < part.vertices.size(); ++v)
        projected[v] = projectVertex(g, part.vertices[v]);

    // Shifting a 32-bit value by 32 or more is undefined in C++, so only the low five bits are
    // used.
    const u32 shift = settings.depthShift & 31;
    for (size_t n = 0; n < part.primitives.size(); ++n) {
        const MdlPrimitive& primitive = part.primitives[n];
        const PrimitiveClass found =
            classifyProjectedPrimitive(primitive, projected, settings.depthMode, g, shift, kScreenRows, kScreenColumns);
        // Normally any cull flag drops the primitive. With a primitive selection in force only the
        // depth range decides, so primitives flagged for another reason are still put in the
        // packets.
        const bool drawn = objects.primitiveSelection != 0 ? found.inRange : found.cullFlags.none();
        if (!drawn)
            continue;
        PrimitiveDraw out{.partDraw = partIndex, .primitive = static_cast<u16>(n)};
        out.colours = primitiveColours(draw.built->lit[n], primitive, part, g, settings.depthMode);
        if (primitive.kind == kPolygonEnvironmentMapped) {
            const std::array<MdlTexel, 3> uvs = computeEnvironmentUvs(part, primitive, g.rotation, kObjectEnvironment);
            for (size_t i = 0; i < uvs.size(); ++i) {
                out.environmentTexture[2 * i] = uvs[i].u;
                out.environmentTexture[2 * i + 1] = uvs[i].v;
            }
        }
        // The size is read before the push two statements on, so it is the index the new primitive
        // will get: with 5 in the list, the entry says 5. Swapping the two would make every entry
        // point one too far.
        packets.order.push_back({ObjectDrawKind::Primitive, static_cast<u32>(packets.primitives.size()),
                                 static_cast<s32>(found.depth) + settings.depthBias});
        packets.primitives.push_back(out);
    }
}

/// Drawing word 1 keeps the model's vertical axis and turns the others to the screen; 2 and up face it fully.
void billboard(Matrix& modelView, s16 drawWord, s16 scale, const Matrix& upright)
{
    // Words of 0 and below leave the matrix as composed.
    if (drawWord < 1)
        return;
    const bool keepsUp = drawWord == 1;
    const MatrixRow column1{upright.m[0][1], upright.m[1][1], upright.m[2][1]};
    // Only the rotation part is replaced, so the part keeps its translation and turns about its
    // own origin. With scale 4096 and an upright column of (0, 3547, 2048), word 1 gives the rows
    // (4096, 0, 0), (0, 3547, 0) and (0, 2048, 4096); word 2 gives 4096 down the diagonal.
    modelView.m = {};
    modelView.m[0][0] = scale;
    modelView.m[2][2] = scale;
    modelView.m[1][1] = keepsUp ? column1[1] : scale;
    if (keepsUp) {
        modelView.m[0][1] = column1[0];
        modelView.m[2][1] = column1[2];
    }
}

bool drawnInFog(const MdlPart& part)
{
    for (const MdlPrimitive& primitive : part.primitives)
        if (primitive.kind == 1 || primitive.kind == 5 || primitive.kind == 9 || primitive.kind == 13)
            return true;
    return false;
}

// No case asks for the bounds test, so stage parts go straight to culling by primitive. Words
// without a case of their own, 1 and 2 among them, sort by average depth.
DrawSettings stageSettings(s16 drawWord, u32 shift)
{
    switch (drawWord) {
    // A 16-bit depth shifted right by 16 is 0, which leaves the bias of 4095 as the sort depth,
    // whatever the distance.
    case 0: return {DepthMode::Average, kStageBackShift, kStageBackDepth, false};
    case 4: return {DepthMode::Farthest, shift, 0, false};
    case 5: return {DepthMode::Nearest, shift, 0, false};
    default: return {DepthMode::Average, shift, 0, false};
    }
}

void drawStage(BattleObjects& objects, const Matrix& view)
{
    const ObjectSlot& stage = objects.slots[kStageModelSlot];
    if (!stage.model || !stage.builtParts)
        return;
    const std::vector<BuiltModelPart>& built = *stage.builtParts;
    // The cursor lives across the whole loop: bones are visited in rising order and the built list
    // is in bone order, so one pass over the list serves them all.
    size_t cursor = 0;
    for (size_t b = 1; b < stage.bones.size() && !objects.faulted(); ++b) {
        const ModelBone& bone = stage.bones[b];
        if (bone.part == kNoPart || !bone.visible)
            continue;
        const BuiltModelPart* const found = findBuiltPart(objects, built, kStageModelSlot, static_cast<s32>(b), cursor);
        if (!found || static_cast<size_t>(bone.part) >= stage.model->parts.size())
            return;
        const MdlPart& part = stage.model->parts[static_cast<size_t>(bone.part)];
        const s16 drawWord = static_cast<s16>(bone.drawWord);
        if ((drawWord == 6 || drawWord == 7) && drawnInFog(part)) {
            objects.raiseFault("the stage's bone ", b,
                               " is drawn in fog, whose colours the battle's fog state would give: no stage asks "
                               "for it");
            return;
        }
        // The stage's bones go straight from their world matrix to the view, whereas an object's
        // bones pass through its root's local matrix as well.
        PartDraw draw{.modelView = composeMatrix(view, bone.world),
                      .part = &part,
                      .built = found,
                      .slot = static_cast<u8>(kStageModelSlot),
                      .bone = static_cast<s16>(b)};
        // Unlike an object's bones, only the stage's words 1 and 2 face the screen: 4 and 5 pick a depth.
        if (drawWord == 1 || drawWord == 2)
            billboard(draw.modelView, drawWord, kFixedOne, view);
        // Each bone works on its own copy, so the shared context keeps its rotation.
        GteContext g = *objects.gte;
        g.rotation = draw.modelView;
        drawPart(objects, g, draw, stageSettings(drawWord, objects.depthShift));
    }
}

std::array<u8, 3> objectColour(const BattleObjects& objects, u32 slot)
{
    // Each of the slots 0 to 15 has a bit: with 0x0005, slots 0 and 2 take the highlight colour.
    // Testing the number first keeps higher slots on the ambient colour and the shift within
    // range.
    if (slot < 16 && ((objects.ownColourSlots >> slot) & 1) != 0)
        return objects.highlightColour;
    const Rgb ambient = rgbOf(objects.stageRecord ? objects.stageRecord->backColour() : 0);
    return {ambient.r, ambient.g, ambient.b};
}

/// Rows 1 and 2 of the light matrix point from the object towards each point light, weaker with distance.
void aimPointLights(BattleObjects& objects, const ObjectSlot& slot)
{
    const ModelBone& root = slot.root();
    for (size_t k = 0; k < objects.pointLights.size(); ++k) {
        const ObjectPointLight& light = objects.pointLights[k];
        // Row 0 is left as it stands; point light 0 writes row 1 and point light 1 writes row 2.
        MatrixRow& row = objects.lightMatrix.m[k + 1];
        const s32 w = light.strength;
        if (w == 0) {
            // The light matrix is shared by all objects, so the row has to be cleared, or it would
            // keep the direction worked out for an earlier one.
            row = {};
            continue;
        }
        const s32 yref =
            static_cast<s16>((root.translation.y - slot.height * ((root.scale.y * slot.scale) >> 12)) >> 13);
        const LongVector d{static_cast<s16>(light.position.x - root.translation.x),
                           static_cast<s16>(light.position.y - yref),
                           static_cast<s16>(light.position.z - root.translation.z)};
        const s32 length = objects.vectorLength(d);
        for (size_t axis = 0; axis < 3; ++axis) {
            // Scales the offset to a direction in which 4096 is one. The added 1 keeps the divisor
            // above zero when the object stands exactly at the light.
            const s32 towards = objects.checkedDivide(d[axis] << 12, length + 1).quotient;
            // Weakens the direction by w / (length + w + 1). With strength 1000 and an offset of
            // 999 along one axis, the direction is 999 * 4096 / 1000 = 4091 and the row gets 1000
            // * 4091 / 2000 = 2045, about half.
            row[axis] = static_cast<s16>(objects.checkedDivide(w * towards, length + w + 1).quotient);
        }
    }
}

void drawShadow(BattleObjects& objects, ObjectSlot& slot, const GteContext& base, const Matrix& view)
{
    if (slot.bones.size() < 2) {
        objects.raiseFault("object ", slot.ownSlot, "'s shadow reads a bone 1 it does not have");
        return;
    }
    const ModelBone& root = slot.root();
    // Bone 1 gives the shadow its place and heading, while the root gives its height above the
    // floor.
    const Matrix t = composeMatrix(root.local, slot.bones[1].world);
    const LongVector p1 = rotateTranslate(t, {0, 0, kFixedOne});
    const LongVector p0 = rotateTranslate(t, {0, 0, 0});
    // The two points are bone 1's origin and a point one unit along its z axis. Only their x and z
    // differences count, so a tilt up or down does not tip the shadow.
    const s32 heading = objects.arctangent(p1.z - p0.z, p1.x - p0.x);
    // The shadow loses a quarter unit of scale per unit of height: with scale 4096, a floor at 0
    // and a root at -800, it is 4096 - 200 = 3896. The floor of 0 stops a very high object from
    // getting a negative, mirrored size.
    const s32 size = std::max(slot.scale - (slot.floorHeight - root.translation.y) / 4, 0);

    Matrix s = makeRotationY(static_cast<s16>(-heading));
    s.t = {p0.x, slot.floorHeight, p0.z};
    Matrix w = composeMatrix(view, s);
    Matrix diagonal{};
    for (size_t i = 0; i < 3; ++i)
        diagonal.m[i][i] = static_cast<s16>(size);
    // Only the rotation part is taken from the product, so the size scales the corners and not the
    // shadow's position.
    w.m = multiplyMatrix(w, diagonal).m;

    const s16 a = slot.shadowHalfWidth, b = slot.shadowHalfDepth;
    ShadowDraw shadow{.transform = w,
                      .corners = {ShortVector{a, 0, b}, ShortVector{static_cast<s16>(-a), 0, b},
                                  ShortVector{a, 0, static_cast<s16>(-b)},
                                  ShortVector{static_cast<s16>(-a), 0, static_cast<s16>(-b)}},
                      .slot = static_cast<u8>(slot.ownSlot)};
    const Rgb colour = rgbOf(objects.stageRecord ? objects.stageRecord->colour1144() : 0);
    shadow.colour = {colour.r, colour.g, colour.b};

    GteContext g = base;
    g.rotation = w;
    // Starts above any corner's value, which is at most 65535 >> 2 = 16383, so the first corner
    // always replaces it. The shadow is then sorted by its nearest corner.
    u16 nearest = 0xFFFF;
    for (const ShortVector& corner : shadow.corners)
        nearest = std::min(nearest, static_cast<u16>(projectVertex(g, corner).z >> 2));
    const u32 depth = nearest >> (objects.depthShift & 31);
    ObjectPackets& packets = objects.packets;
    packets.order.push_back(
        {ObjectDrawKind::Shadow, static_cast<u32>(packets.shadows.size()), static_cast<s32>(depth)});
    packets.shadows.push_back(shadow);
    // The object's volume comes out of the shadow's depth, so this function leaves it as it was
    // when no shadow is drawn. A depth of 80 gives 107 - 10 = 97.
    slot.loudness = volumeAtDepth(depth);
}

// The parts of the transform and light that are common to all bones of an object: the view with
// the root's local matrix, and the light matrix with the root's world matrix. Each bone's world
// matrix is multiplied on the right of both.
struct ObjectMatrices {
    Matrix model;
    Matrix light;
};

/// The bones, model and built parts that an object is drawn with: its own, or its overlay's.
struct BoneDraw {
    std::span<const ModelBone> bones;
    const GearModelPack* model = nullptr;
    const std::vector<BuiltModelPart>* built = nullptr;
};

void drawBonePart(BattleObjects& objects, const ObjectSlot& slot, GteContext& g, const ObjectMatrices& matrices,
                  PartDraw draw, const ModelBone& bone, const DrawSettings& settings)
{
    g.light = multiplyMatrix(matrices.light, bone.world);
    // The shared context gets the light too, because drawCloths reads it from there: cloth is lit
    // by the matrix of the last bone drawn.
    objects.gte->light = g.light;
    draw.modelView = composeMatrix(matrices.model, bone.world);
    // This must follow the composing, which sets the translation that billboard keeps and the
    // rotation that it replaces.
    billboard(draw.modelView, static_cast<s16>(bone.drawWord), slot.scale, matrices.model);
    g.rotation = draw.modelView;
    drawPart(objects, g, draw, settings);
}

/// A paired performer's own pieces that stay on show, on the slot's own bones.
void drawKeptPieces(BattleObjects& objects, const ObjectSlot& slot, GteContext& g, const ObjectMatrices& matrices,
                    const std::array<u8, 3>& colour, const DrawSettings& settings)
{
    const PairedPerformer& performer = *slot.overlay;
    // Kept pieces are numbered after the overlay's bones so that the two sets do not collide: with
    // 20 overlay bones, kept bone 3 is recorded as 23.
    const u16 overlayBones = static_cast<u16>(slot.overlayBones.size());
    for (const BuiltModelPart& kept : performer.keptParts) {
        if (objects.faulted())
            return;
        if (kept.bone >= slot.bones.size())
            continue;
        const ModelBone& bone = slot.bones[kept.bone];
        if (bone.part == kNoPart || !bone.visible || kept.part >= slot.model->parts.size())
            continue;
        drawBonePart(objects, slot, g, matrices,
                     {.part = &slot.model->parts[kept.part],
                      .built = &kept,
                      .slot = slot.ownSlot,
                      .bone = static_cast<s16>(kept.bone + overlayBones),
                      .colour = colour,
                      .keptPiece = 1},
                     bone, settings);
    }
}

/// False when a bone has no built part, which ends the object's drawing.
bool drawBones(BattleObjects& objects, ObjectSlot& slot, GteContext& g, const ObjectMatrices& matrices,
               const std::array<u8, 3>& colour)
{
    // An object without a model is no failure: true lets drawObject go on to its cloth, palettes
    // and trails.
    if (!slot.model || !slot.builtParts)
        return true;
    BoneDraw source{slot.bones, slot.model.get(), slot.builtParts.get()};
    if (slot.overlay && slot.overlay->overlayPack()) {
        // The posing comes before the span is taken, since a span over the overlay bones would
        // dangle if they were resized afterwards.
        slot.overlay->poseOverlay(slot.bones, slot.overlayBones);
        source = {slot.overlayBones, slot.overlay->overlayPack().get(), &slot.overlay->overlayParts()};
    }
    const DrawSettings settings{DepthMode::AverageKeepingFlat, objects.depthShift, 0,
                                (slot.flags & static_cast<u16>(ObjectFlag::NoBoundsTest)) == 0};
    size_t cursor = 0;
    for (size_t b = 1; source.bones.size() >= 2 && b < source.bones.size() && !objects.faulted(); ++b) {
        const ModelBone& bone = source.bones[b];
        if (bone.part == kNoPart || !bone.visible)
            continue;
        const BuiltModelPart* const found =
            findBuiltPart(objects, *source.built, slot.ownSlot, static_cast<s32>(b), cursor);
        if (!found || static_cast<size_t>(bone.part) >= source.model->parts.size())
            return false;
        drawBonePart(objects, slot, g, matrices,
                     {.part = &source.model->parts[static_cast<size_t>(bone.part)],
                      .built = found,
                      .slot = slot.ownSlot,
                      .bone = static_cast<s16>(b),
                      .colour = colour},
                     bone, settings);
    }
    if (slot.overlay && slot.overlay->overlayPack())
        drawKeptPieces(objects, slot, g, matrices, colour, settings);
    // Also reached when drawPart raised a fault, so drawObject still gets as far as stepping the
    // palettes.
    return true;
}

void drawCloths(BattleObjects& objects, ObjectSlot& slot, const GteContext& base, const Matrix& view)
{
    const ModelBone& root = slot.root();
    // A quarter turn of the 4096-unit circle is added to the root's heading. At heading 0 the
    // cosine is 0 and the sine is one, so the wind is (0, clothLift, windStrength).
    const s32 angle = root.angles.y + 1024;
    const s32 strength = objects.windStrength;
    const ShortVector wind =
        toShortVector({-(rcos(angle) * strength) / kFixedOne, slot.clothLift, (rsin(angle) * strength) / kFixedOne});
    GteContext g = base;
    g.rotation = view;
    for (size_t c = 0; c < slot.cloths.size() && !objects.faulted(); ++c) {
        GearCloth& cloth = slot.cloths[c];
        if (cloth.bone < 0)
            continue;
        const ModelBone* const pinned = boneForDrawing(objects, slot, cloth.bone);
        if (!pinned)
            return;
        const Matrix pinning = composeMatrix(root.local, pinned->world);
        // The first point of each chain is put back on the bone before the step, so the cloth
        // hangs from where the bone is this frame; the spheres are moved for the same reason.
        for (size_t column = 0; column < cloth.fixedPoints.size(); ++column)
            cloth.points[cloth.chainStarts[column]].position =
                toShortVector(rotateTranslate(pinning, cloth.fixedPoints[column]));
        for (ClothSphere& sphere : cloth.spheres) {
            const ModelBone* const bone = boneForDrawing(objects, slot, sphere.bone);
            if (!bone)
                return;
            sphere.centre = toShortVector(rotateTranslate(composeMatrix(root.local, bone->world), sphere.offset));
        }
        if (!cloth.step(wind, slot.scale, slot.floorHeight)) {
            objects.raiseFault("object ", slot.ownSlot,
                               "'s cloth has a point in no triangle, whose normal divides by zero");
            return;
        }
        ObjectPackets& packets = objects.packets;
        // Remembers where this cloth's polygons begin, so that only the new ones get order
        // entries: with 12 in the list and 5 added, entries are made for 12 to 16.
        const size_t first = packets.clothPolygons.size();
        g.light = objects.gte->light;
        cloth.draw(g,
                   {.keepClipped = objects.primitiveSelection != 0,
                    .depthShift = static_cast<s32>(objects.depthShift & 31),
                    .depthLimit = 4095,
                    .order = {slot.ownSlot, static_cast<u8>(c)}},
                   packets.clothPolygons);
        for (size_t i = first; i < packets.clothPolygons.size(); ++i)
            packets.order.push_back(
                {ObjectDrawKind::ClothPolygon, static_cast<u32>(i), packets.clothPolygons[i].depth});
    }
}

} // namespace

void beginObjectPackets(BattleObjects& objects, const Matrix& view, bool drawStageModel)
{
    objects.packets.clearLists();
    objects.packets.view = view;
    if (drawStageModel && objects.slots[kStageModelSlot].inUse == 1 && !objects.faulted() && objects.gte)
        drawStage(objects, view);
}

void drawObject(BattleMachine& machine, u32 slotNumber, const Matrix& view, s32 extraFrames)
{
    BattleObjects& objects = machine.objects;
    ObjectSlot& slot = objects.slots[slotNumber];
    const std::array<u8, 3> colour = objectColour(objects, slotNumber);
    // Brings 8-bit colour to the 12-bit scale: 255 becomes 4080, just under 4096. It is written
    // before the slot is checked, so a slot that draws nothing still changes the shared back
    // colour.
    if (objects.gte)
        objects.gte->backColor = {colour[0] * 16, colour[1] * 16, colour[2] * 16};
    if (slot.active == 0 || !objects.gte || slot.bones.empty())
        return;

    // This rewrites the shared light matrix for this object, so it must come before the product
    // with the root's matrix below.
    aimPointLights(objects, slot);
    GteContext g = *objects.gte;
    const ModelBone& root = slot.root();
    const ObjectMatrices matrices{composeMatrix(view, root.local), multiplyMatrix(objects.lightMatrix, root.world)};
    if ((slot.flags & static_cast<u16>(ObjectFlag::NoShadow)) == 0 && objects.shadows == 1)
        drawShadow(objects, slot, g, view);
    // False skips the cloth, palettes and trails for this frame.
    if (!drawBones(objects, slot, g, matrices, colour))
        return;
    drawCloths(objects, slot, *objects.gte, view);
    // The palettes go on stepping after a fault, the trails do not.
    for (ClutAnimation& animation : slot.clutAnimations)
        stepClutAnimation(machine, slot.clutAnimations, animation, extraFrames);
    for (TrailEmitter& emitter : slot.trails)
        if (emitter.bone >= 0 && (objects.faulted() || !extendTrail(objects, slot, emitter, matrices.model)))
            return;
}

const BuiltModelPart* findBuiltPart(BattleObjects& objects, std::span<const BuiltModelPart> parts, u32 object, s32 bone,
                                    size_t& cursor)
{
    // The cursor stops on the match and not past it, so asking for the same bone again works, but
    // it does not go back. With parts for bones 1, 3 and 4, asking for 3 moves it to index 1;
    // asking for 1 after that raises the fault.
    while (cursor < parts.size() && parts[cursor].bone < bone)
        ++cursor;
    if (cursor < parts.size() && parts[cursor].bone == bone)
        return &parts[cursor];
    objects.raiseFault("object ", object, "'s bone ", bone, " has a part its making built nothing for");
    return nullptr;
}

const ModelBone* boneForDrawing(BattleObjects& objects, const ObjectSlot& slot, s32 number)
{
    // The pointer refers into the slot's own bones and is good only while they are not resized.
    if (number >= 0 && static_cast<size_t>(number) < slot.bones.size())
        return &slot.bones[static_cast<size_t>(number)];
    objects.raiseFault("object ", slot.ownSlot, "'s drawing names bone ", number, ", which it does not have");
    return nullptr;
}

} // namespace corvath
