// Binding the objects to the stage, the point lights, the trail pool's drawing and the hand-over of the packets.
#include "battleview/drawing/ObjectDrawing.h"

#include "battleview/files/StageRecord.h"
#include "battleview/objects/BattleObjects.h"

namespace corvath {
namespace {

/// The stage's light and its colour, in the first row and the first column.
void lightFromStage(BattleObjects& objects, const StageRecord& stage)
{
    const ShortVector direction = stage.lightDirection();
    const ShortVector colour = stage.lightColour();
    // Clearing both matrices first leaves their other rows and columns at zero, so the stage acts
    // as a single directional light whose row 0 pairs with the colour in column 0.
    objects.lightMatrix = {};
    objects.lightMatrix.m[0] = {direction.x, direction.y, direction.z};
    objects.colourMatrix = {};
    objects.colourMatrix.m[0][0] = colour.x;
    objects.colourMatrix.m[1][0] = colour.y;
    objects.colourMatrix.m[2][0] = colour.z;
    if (objects.gte) {
        // The back colour is one word with a byte per component, the lowest byte first. Each byte
        // is scaled by 16, so 128 becomes 2048.
        const u32 back = stage.backColour();
        objects.gte->colorMatrix = objects.colourMatrix;
        objects.gte->backColor = {static_cast<s32>(back & 0xFF) * 16, static_cast<s32>((back >> 8) & 0xFF) * 16,
                                  static_cast<s32>((back >> 16) & 0xFF) * 16};
    }
}

/// A pool that the stage asks to be negative still keeps its scratch record, so that a new segment always has a
/// record to go to.
void makeTrailPool(ObjectDrawState& drawing, s16 lastRecord)
{
    // A last record of 31 gives 32 records. Zero or a negative number gives one, the scratch
    // record alone, which drawTrails passes over.
    const size_t records = static_cast<size_t>(std::max<s32>(lastRecord, 0)) + 1;
    drawing.trailPool.assign(records, TrailSegment{.flag = 1});
    drawing.trailHint = 0;
}

/// The record at the hint when it is free, the hint moving on to the next free one; otherwise the scratch record.
u32 takeTrailSegment(ObjectDrawState& drawing, u8 flag)
{
    std::vector<TrailSegment>& pool = drawing.trailPool;
    // An empty pool would make this subtraction wrap; makeTrailPool leaves at least one record and
    // extendTrail returns before coming here with none.
    const u32 last = static_cast<u32>(pool.size() - 1);
    const u32 hint = drawing.trailHint;
    if (hint >= last || pool[hint].age != TrailSegment::kFree)
        return last;
    pool[hint].flag = flag != 0 ? 1 : 0;
    // The search starts past the hint because the record just taken still counts as free until
    // extendTrail sets its age. In a pool of 4 with record 1 busy, taking 0 moves the hint to 2.
    // With none free the hint stops at the scratch record.
    u32 next = hint + 1;
    while (next < last && pool[next].age != TrailSegment::kFree)
        ++next;
    drawing.trailHint = static_cast<u16>(next);
    return hint;
}

/// Where the trail's two points are this frame: in the model's space, or on the screen.
std::array<LongVector, 2> trailPoints(const BattleObjects& objects, const ObjectSlot& slot, const TrailEmitter& emitter,
                                      const ModelBone& bone, const Matrix& objectMatrix)
{
    if (emitter.mode != 0) {
        const Matrix t = composeMatrix(slot.root().local, bone.world);
        return {rotateTranslate(t, emitter.pointA), rotateTranslate(t, emitter.pointB)};
    }
    // The projection works on a copy, so the shared geometry state keeps its own rotation. The
    // caller has already checked that the state exists.
    GteContext g = *objects.gte;
    g.rotation = composeMatrix(objectMatrix, bone.world);
    const ProjectedVertex a = projectVertex(g, emitter.pointA), b = projectVertex(g, emitter.pointB);
    return {LongVector{a.x, a.y, 0}, LongVector{b.x, b.y, 0}};
}

} // namespace

// Returns false only when the emitter's bone cannot be found; an empty pool or a missing geometry
// state counts as success with nothing stored.
bool extendTrail(BattleObjects& objects, ObjectSlot& slot, TrailEmitter& emitter, const Matrix& objectMatrix)
{
    const ModelBone* const bone = boneForDrawing(objects, slot, emitter.bone);
    if (!bone)
        return false;
    std::vector<TrailSegment>& pool = objects.drawing.trailPool;
    if (pool.empty() || !objects.gte)
        return true;
    // The ring runs backwards, so last frame's place is one higher: index 3 becomes 2, with 3 as
    // the previous place, and 0 wraps to 7. In 3-D the same step writes position 0 and reads 1.
    emitter.ringIndex = static_cast<u16>((emitter.ringIndex - 1) & 7);
    const u32 ring = emitter.ringIndex, parity = ring & 1;
    // In 3-D the two positions alternate by parity; on the screen each frame has its place in the ring of eight.
    const u32 now = emitter.mode != 0 ? parity : ring;
    const u32 before = emitter.mode != 0 ? parity ^ 1 : (ring + 1) & 7;
    const std::array<LongVector, 2> points = trailPoints(objects, slot, emitter, *bone, objectMatrix);
    for (size_t p = 0; p < 2; ++p)
        emitter.positions[p][now] = points[p];

    // A counter that reaches zero here has only stored its positions, which gives the next call a
    // previous point to start a segment from.
    if (++emitter.counter == 0)
        return true;
    // One segment is stretched over several calls before a new one is taken. With an interval of
    // 3, the counter runs 1, 2, 3 on the same segment, and the call that makes it 4 starts another
    // at 1.
    if (emitter.interval < emitter.counter || emitter.currentSegment < 0 ||
        static_cast<size_t>(emitter.currentSegment) >= pool.size()) {
        emitter.counter = 1;
        const u32 taken = takeTrailSegment(objects.drawing, emitter.flag);
        emitter.currentSegment = static_cast<s32>(taken);
        TrailSegment& segment = pool[taken];
        segment.age = 0;
        segment.mode = emitter.mode;
        segment.life = emitter.life;
        segment.colour = emitter.colour;
        for (size_t c = 0; c < 3; ++c)
            segment.fade[c] = static_cast<u16>(emitter.fade[c]);
        // Corners 0 and 2 are fixed at last frame's points, where the preceding segment ended, so
        // neighbouring segments share an edge. Corners 1 and 3 below follow the bone on every
        // call.
        segment.corners[0] = toShortVector(emitter.positions[0][before]);
        segment.corners[2] = toShortVector(emitter.positions[1][before]);
    }
    TrailSegment& segment = pool[static_cast<size_t>(emitter.currentSegment)];
    segment.corners[1] = toShortVector(points[0]);
    segment.corners[3] = toShortVector(points[1]);
    return true;
}

void attachStage(BattleObjects& objects, const StageRecord& stage)
{
    // Only the address is kept, so the stage record must outlive its use by the objects.
    objects.stageRecord = &stage;
    objects.stageScale = static_cast<s16>(stage.modelScale());
    objects.stepCarry = 0;
    objects.highlightPhase = 0;
    objects.signalled = 0;
    objects.highlightValue = 0;
    objects.objectsDrawn = 1;
    objects.shadows = 0;

    // A count of zero or less raises the fault and leaves the channels as they were; the rest of
    // the set-up still runs.
    const s16 tracks = static_cast<s16>(stage.trackPoolSize());
    if (tracks <= 0)
        objects.raiseFault("the stage asks for a track pool of ", tracks);
    else
        objects.channels.reset(static_cast<u16>(tracks), false);
    makeTrailPool(objects.drawing, static_cast<s16>(stage.segmentPoolLast()));

    objects.cameraTracks.letGo();
    for (ObjectSlot& slot : objects.slots)
        slot.inUse = 0;
    for (ObjectPointLight& light : objects.pointLights)
        light.strength = 0;
    lightFromStage(objects, stage);
}

void placePointLights(BattleObjects& objects)
{
    for (ObjectPointLight& light : objects.pointLights) {
        if (light.strength == 0)
            continue;
        if (light.followedSlot < kObjectSlotCount && objects.slots[light.followedSlot].inUse != 0) {
            const ObjectSlot& slot = objects.slots[light.followedSlot];
            const ModelBone* const bone = boneForDrawing(objects, slot, light.followedBone + 1);
            // A bone that cannot be found ends the whole pass, so the packets' copy of the lights
            // is not renewed.
            if (!bone)
                return;
            light.position =
                toShortVector(rotateTranslate(composeMatrix(slot.root().local, bone->world), light.offset));
        } else {
            // With no followed object in use, the offset itself serves as the position.
            light.position = light.offset;
        }
    }
    objects.packets.pointLights = objects.pointLights;
}

void drawTrails(BattleObjects& objects, const Matrix& view, s32 steps)
{
    std::vector<TrailSegment>& pool = objects.drawing.trailPool;
    if (pool.size() < 2 || !objects.gte)
        return;
    GteContext g = *objects.gte;
    g.rotation = view;
    ObjectPackets& packets = objects.packets;
    // The bound stops before the last record, so whatever extendTrail writes to the scratch record
    // is never drawn.
    for (size_t i = 0; i + 1 < pool.size(); ++i) {
        TrailSegment& segment = pool[i];
        if (segment.age == TrailSegment::kFree)
            continue;
        // Age is tested before drawing: with a life of 10 and 2 steps a call, a segment is drawn
        // at ages 0 to 8 and freed on the sixth call. Lowering the hint keeps it on the lowest
        // free record.
        if (segment.age >= static_cast<s16>(segment.life)) {
            segment.age = TrailSegment::kFree;
            objects.drawing.trailHint = std::min<u16>(objects.drawing.trailHint, static_cast<u16>(i));
            continue;
        }
        TrailQuad quad{
            .segment = static_cast<u16>(i), .mode = segment.mode, .corners = segment.corners, .flag = segment.flag};
        for (size_t c = 0; c < 3; ++c)
            quad.colour[c] = static_cast<u8>(segment.colour[c] >> 6);
        // One corner, the second point's older one, stands for the whole quad. A z of 4000 with a
        // depth shift of 2 gives 1000, then 250. Screen quads get depth 0.
        const s32 depth =
            segment.mode != 0 ? (projectVertex(g, segment.corners[2]).z >> 2) >> (objects.depthShift & 31) : 0;
        // The index is the list's size before the quad is added, so this line must precede the
        // next.
        packets.order.push_back({ObjectDrawKind::TrailQuad, static_cast<u32>(packets.trailQuads.size()), depth});
        packets.trailQuads.push_back(quad);
        segment.age = static_cast<s16>(segment.age + steps);
        for (size_t c = 0; c < 3; ++c)
            segment.colour[c] = static_cast<u16>(segment.colour[c] - segment.fade[c] * steps);
    }
}

void takeObjectPackets(BattleObjects& objects, ObjectPackets& taker)
{
    ModelTextureImages& images = objects.packets.textureImages;
    // clearLists leaves the images alone, so they are emptied here before each hand-over.
    images.clear();
    const ModelTextureImages* last = nullptr;
    for (const ObjectSlot& slot : objects.slots) {
        // Only neighbouring slots that share a texture set are merged; the same set met again
        // later is listed twice.
        if (slot.inUse == 0 || !slot.cutTextures || slot.cutTextures.get() == last)
            continue;
        images.insert(images.end(), slot.cutTextures->begin(), slot.cutTextures->end());
        last = slot.cutTextures.get();
    }
    // The swap hands back the taker's former packets with their contents, so the lists need
    // clearLists before they are filled again.
    std::swap(objects.packets, taker);
}

} // namespace corvath
