// The sprite dispatcher, the point and model emitters and the target markers' model.
#include "battleview/frame/SpriteEmitters.h"

#include "battleview/BattleMachine.h"
#include "battleview/effects/EffectTasks.h"
#include "battleview/files/MarkerModel.h"
#include "battleview/frame/BattleDrawOrder.h"
#include "battleview/show/TargetMarkers.h"
#include "battleview/slots/BattleObjectExtras.h"
#include "battleview/slots/BattleSlots.h"
#include "kernel/geometry/Trigonometry.h"

#include <optional>

namespace corvath {

namespace {

// Both limits are themselves drawn.
bool drawnDepth(s32 depth)
{
    return depth >= kNearestSpriteDepth && depth <= kFarthestSpriteDepth;
}

// An object without a node counts as shown.
bool hidden(const SpriteObject& object)
{
    return object.node && !object.node->visible;
}

/// The overflow that drops a marker triangle: the geometry unit's bit 14.
constexpr u32 kMarkerOverflow = 1u << 14;
// Averages from here on are dropped. The largest that passes, 16383, becomes 16383 >> 2 = 4095,
// the stage's own depth.
constexpr s32 kMarkerFarDepth = 16384;
constexpr s32 kMarkerNearestDepth = 5;

/// The battle's display-mode byte of an object, which the slot codes set.
constexpr u8 kDisplayStreak = 1, kDisplayLineToParent = 2, kDisplayModel = 3;

/// The program's weights: the first point's four, seven rows over the first four points and eight over the last.
constexpr size_t kFirstWeights = 0;
// Rows are four weights long, so the seven front rows take entries 4 to 31 and the eight back rows
// 128 to 159, the end of the table.
constexpr size_t kFrontRows = 4;  // entry 325
constexpr size_t kBackRows = 128; // entry 449
constexpr s32 kTrailFarthest = 4093;
constexpr s32 kTrailNearest = -1;

// A product in which 4096 stands for 1.0, held to the range of 16 bits: q = 100 and w = 4096 give
// 100, and anything from 0x7FFF000 up gives 32767.
s32 weightedTerm(s32 q, s16 w)
{
    const s32 product = q * w;
    const s32 term = product >= 0x7FFF000 ? 32767 : product >> 12;
    return term < -32767 ? -32768 : term;
}

// Blends four control points by one row of weights. The sum is divided by 4, so a row adds up to
// 16384 when it keeps the scale: four points at 100 with weights of 4096 give 400 >> 2 = 100.
// Since each term fits 16 bits, so does the result.
ShortVector weightedPoint(std::span<const ShortVector> q, std::span<const u16, 160> weights, size_t first)
{
    const auto axis = [&](auto pick) {
        s32 sum = 0;
        for (size_t i = 0; i < 4; ++i)
            sum += weightedTerm(pick(q[i]), static_cast<s16>(weights[first + i]));
        return static_cast<s16>(sum >> 2);
    };
    return {axis([](const ShortVector& v) { return s32{v.x}; }), axis([](const ShortVector& v) { return s32{v.y}; }),
            axis([](const ShortVector& v) { return s32{v.z}; })};
}

} // namespace

// Leaves `object` at 0, as emitDrawObject sets it once the header has its index. The drawn rows go
// to top and bottom, and the part's full rows to top2 and bottom2.
BattleDrawQuad frameQuadOf(const SpritePartQuad& part)
{
    BattleDrawQuad quad;
    quad.transform = part.transform;
    for (size_t i = 0; i < 4; ++i)
        quad.corners[i] = {part.corners[i].x, part.corners[i].y, part.corners[i].z};
    quad.left = part.uRange[0];
    quad.right = part.uRange[1];
    quad.top = part.drawnVRange[0];
    quad.bottom = part.drawnVRange[1];
    quad.top2 = part.fullVRange[0];
    quad.bottom2 = part.fullVRange[1];
    quad.texture = u32{part.texturePage} | u32{part.clut} << 16;
    quad.colour = part.colour;
    quad.depth = part.key;
    return quad;
}

// Gives 0 for an object whose depth has not been kept, so whatever reads a depth here depends on
// that object having been emitted first.
s32 SpriteDrawEmitter::keptDepth(const SpriteObject& object) const
{
    const auto found = keptDepths_.find(&object);
    return found == keptDepths_.end() ? 0 : found->second;
}

/// Where the camera sees the object's anchor, as a depth key; 0 behind the eye. The battle's sprites keep no depth
/// bias of their own, so the key is the projected depth alone.
s32 SpriteDrawEmitter::anchorDepth(const SpriteEmitTarget& target, const SpriteObject& object)
{
    const ProjectedVertex point = projectVertex(target.camera, object.wholePosition());
    const s32 depth = point.view.z <= 0 ? 0 : point.z / 16;
    // Kept even when the sprite then turns out not to be drawn, because children and trails read
    // it through keptDepth.
    keptDepths_[&object] = depth;
    return depth;
}

// Turns whatever `scratch_` holds into quads under one header, so callers clear and fill it first.
// With no parts in it, not even the header is added.
void SpriteDrawEmitter::emitPartQuads(const SpriteEmitTarget& target, const BattleDrawObject& header)
{
    quads_.clear();
    for (const SpritePartQuad& part : scratch_)
        quads_.push_back(frameQuadOf(part));
    emitDrawObject(target.frame, target.order, header, quads_);
}

// Emits the object's parts through its screen transform and, when CastsShadow is set, a second set
// built from the view itself. The two headers share an owner and a position but differ in tag and
// kind, so their keys stay apart.
void SpriteDrawEmitter::emitParts(const SpriteEmitTarget& target, SpriteObject& object, s32 depth)
{
    object.flags.clear(SpriteFlag::TransformChanged);
    const Matrix& view = target.camera.rotation;
    const Matrix screen = spriteScreenTransform(object, spriteBaseTransform(object), view);
    const ShortVector at = object.wholePosition();
    scratch_.clear();
    spritePartGroupTransform(object, screen, depth, &scratch_);
    emitPartQuads(target, {BattleDrawTag::Sprite + object.ownerId(), BattleObjectKind::SpriteParts, at.x, at.y, at.z});
    if (!object.flags.has(SpriteFlag::CastsShadow))
        return;
    // Without this the first set's parts would be emitted again under the second header.
    scratch_.clear();
    emitSpriteParts3d(object, view, depth, scratch_);
    emitPartQuads(target,
                  {BattleDrawTag::SpritePartSet + object.ownerId(), BattleObjectKind::SpritePartSet, at.x, at.y, at.z});
}

void SpriteDrawEmitter::emitPoint(const SpriteEmitTarget& target, const SpriteObject& object, s32 depth)
{
    // A plain point has size 0; the other kind sent here, Rectangle, takes its size from
    // `heightA`.
    const bool plain = object.kind == SpriteKind::Point;
    const ShortVector at = object.wholePosition();
    // Read before the push, so that it is the new header's index.
    const u16 header = static_cast<u16>(target.frame.objects.size());
    target.frame.objects.push_back(
        {BattleDrawTag::Sprite + object.ownerId(), BattleObjectKind::Point, at.x, at.y, at.z});
    target.order.push_back({BattleDrawKind::Point, static_cast<s32>(target.frame.points.size()), depth});
    target.frame.points.push_back({.x = at.x,
                                   .y = at.y,
                                   .z = at.z,
                                   .size = plain ? s16{0} : object.heightA,
                                   .plain = u8{plain},
                                   .colour = object.colourWord(),
                                   .blend = static_cast<u8>(object.blend & 3),
                                   .object = header});
}

/// A line from the object to where it was a moment ago (display mode 1) or to its parent (display mode 2), drawn
/// through the camera, or as it stands for a streak placed in the camera's space.
StopCode SpriteDrawEmitter::emitLine(const SpriteEmitTarget& target, const SpriteObject& object, u8 displayMode)
{
    const bool streak = displayMode == kDisplayStreak;
    const ShortVector first = object.wholePosition();
    ShortVector second{};
    if (streak) {
        // Steps are finer than whole coordinates by this many bits. With a coordinateShift of 4
        // the shift is 12, so a stepX of 0x3000 is 3 units and a streak at x = 100 starts from 97.
        const u32 shift = object.coordinateShift + 8u;
        second = {wrap16(first.x - (object.stepX >> shift)), wrap16(first.y - (object.fallSpeed >> shift)),
                  wrap16(first.z - (object.stepZ >> shift))};
    } else if (object.parent) {
        second = object.parent->wholePosition();
    } else {
        // Returns before anything is pushed, so a line without a parent leaves no header or order
        // entry behind.
        return StopCode::MissingSlotObject;
    }
    GteContext geometry = target.camera;
    // Such a streak's position is already in camera space, and turning it through the camera again
    // would misplace it.
    if (streak && object.flags.has(SpriteFlag::ThroughCamera))
        geometry.rotation = kIdentityMatrix;
    // The whole line sorts by its first end.
    const s32 depth = projectVertex(geometry, first).z >> 4;
    const u16 header = static_cast<u16>(target.frame.objects.size());
    target.frame.objects.push_back(
        {BattleDrawTag::Sprite + object.ownerId(), BattleObjectKind::Line, first.x, first.y, first.z});
    target.order.push_back({BattleDrawKind::Line, static_cast<s32>(target.frame.lines.size()), depth});
    // The object's blend of 0 becomes -1, and 1 to 4 become 0 to 3.
    target.frame.lines.push_back({.transform = geometry.rotation,
                                  .first = {first.x, first.y, first.z},
                                  .second = {second.x, second.y, second.z},
                                  .colour = object.colourWord(),
                                  .blend = static_cast<s8>(object.blend == 0 ? -1 : (object.blend - 1) & 3),
                                  .object = header});
    return StopCode::None;
}

/// A TMD model shown in place of parts, drawn by the objects world's model drawer.
StopCode SpriteDrawEmitter::drawModel(const SpriteEmitTarget& target, SpriteObject& object, bool screenAligned)
{
    object.flags.clear(SpriteFlag::TransformChanged);
    // Without a machine nothing is drawn and no error is reported.
    return target.machine ? target.machine->drawSpritePerformer(object, screenAligned) : StopCode::None;
}

// Chooses how an object is drawn in three steps: by its handler class, then by the display mode in
// its extras, and last by its kind in emitByDrawMode. A stop code other than None is passed back
// to the caller.
StopCode SpriteDrawEmitter::emitSprite(const SpriteEmitTarget& target, const BattleSlots& slots, SpriteObject& object)
{
    switch (slots.handlerClassOf(object)) {
    case SlotDrawClass::Foreign: return StopCode::None;
    case SlotDrawClass::SlotModel:
        // The object slot set draws the slot's model; the sprite only keeps its depth.
        anchorDepth(target, object);
        return StopCode::None;
    case SlotDrawClass::Plain:
        // While the slots are paused, a plain sprite is not drawn and its kept depth is not
        // renewed.
        if (slots.paused == 0)
            if (const s32 depth = anchorDepth(target, object); drawnDepth(depth))
                emitParts(target, object, depth);
        return StopCode::None;
    case SlotDrawClass::Scripted: break;
    }
    const BattleObjectExtras* extras = slots.findExtras(object);
    // An object without extras has display mode 0 and falls through to its kind.
    switch (extras ? extras->displayMode : u8{0}) {
    case kDisplayStreak:
    case kDisplayLineToParent: return hidden(object) ? StopCode::None : emitLine(target, object, extras->displayMode);
    case kDisplayModel: return drawModel(target, object, true);
    default: break;
    }
    return emitByDrawMode(target, object, extras && extras->hasModel());
}

// Draws by kind, once no display mode has claimed the object. Sprites settle on a depth first:
// their own anchor's, a fixed one when they are placed in camera space, or their parent's.
StopCode SpriteDrawEmitter::emitByDrawMode(const SpriteEmitTarget& target, SpriteObject& object, bool holdsModel)
{
    switch (object.kind) {
    case SpriteKind::Sprite:
    case SpriteKind::HostSprite:
    case SpriteKind::SecondHostSprite:
    case SpriteKind::SharedCells: {
        s32 depth = anchorDepth(target, object);
        if (object.flags.has(SpriteFlag::ThroughCamera)) {
            object.flags.clear(SpriteFlag::TransformChanged);
            // There is no world position to project here, so the sprite goes to the farthest drawn
            // depth or to 0.
            depth = object.flags.has(SpriteFlag::AtTheBack) ? kFarthestSpriteDepth : 0;
            keptDepths_[&object] = depth;
            if (!drawnDepth(depth))
                return StopCode::None;
            // Its position is already the camera's: the parts are placed by the object's own transform alone.
            const ShortVector at = object.wholePosition();
            scratch_.clear();
            spritePartGroupTransform(object, spriteBaseTransform(object), depth, &scratch_);
            emitPartQuads(target,
                          {BattleDrawTag::Sprite + object.ownerId(), BattleObjectKind::SpriteParts, at.x, at.y, at.z});
            return StopCode::None;
        }
        if (object.flags.has(SpriteFlag::TakesParentDepth)) {
            if (!object.parent)
                return StopCode::MissingSlotObject;
            // Reads the depth kept for the parent by this moment, or 0 if there is none, so the
            // parent needs to be emitted before the child.
            depth = keptDepth(*object.parent);
            // Replaces the child's own depth, so that a child of this child inherits the same one.
            keptDepths_[&object] = depth;
        }
        if (drawnDepth(depth))
            emitParts(target, object, depth);
        return StopCode::None;
    }
    case SpriteKind::Model:
    case SpriteKind::CountedModel:
        // These kinds draw no model of their own; one that holds a model is refused.
        object.flags.clear(SpriteFlag::TransformChanged);
        return holdsModel ? StopCode::DrawingRefused : StopCode::None;
    case SpriteKind::Point:
    case SpriteKind::Rectangle:
        if (!hidden(object)) {
            // The depth goes straight to emitPoint: it is neither held to the sprites' range nor
            // kept.
            const ProjectedVertex point = projectVertex(target.camera, object.wholePosition());
            emitPoint(target, object, point.z >> 4);
        }
        return StopCode::None;
    case SpriteKind::ColouredModel: return drawModel(target, object, false);
    default: return StopCode::None;
    }
}

// Draws a trail as up to 16 textured segments through 17 points blended from its control points.
// It takes its depth from the one kept for the object, so the object's sprite has to be emitted
// before its trail.
void SpriteDrawEmitter::emitTrail(const SpriteEmitTarget& target, const TrailDrawRecord& trail,
                                  std::span<const u16, 160> weights, const ArctangentTable& arctangents, u8 renderState)
{
    if (!trail.object)
        return;
    const SpriteObject& object = *trail.object;
    const_cast<SpriteObject&>(object).flags.clear(SpriteFlag::TransformChanged);
    // The points are the sprite's own anchors, so they turn and scale with it as its parts do.
    GteContext geometry = target.camera;
    geometry.rotation = spriteScreenTransform(object, spriteBaseTransform(object), target.camera.rotation);

    std::array<ShortVector, 17> points{};
    const std::span<const ShortVector> control = trail.points;
    // Point 0 and points 1 to 7 blend control points 0 to 3, points 8 to 15 blend control points 1
    // to 4, and the last point is control point 4 itself. The trail therefore needs five control
    // points.
    points[0] = weightedPoint(control, weights, kFirstWeights);
    for (size_t i = 0; i < 7; ++i)
        points[1 + i] = weightedPoint(control, weights, kFrontRows + 4 * i);
    for (size_t i = 0; i < 8; ++i)
        points[8 + i] = weightedPoint(control.subspan(1), weights, kBackRows + 4 * i);
    points[16] = control[4];

    // A blend of 1 to 4 puts 0 to 3 in bits 5 and 6 above 0x1F, so 3 gives 0x5F. A blend of 0
    // gives the same word as 1.
    const u16 clut = trail.blend == 0 ? u16{0x1F} : static_cast<u16>((((trail.blend << 5) + 0x60) & 0x60) | 0x1F);
    const u32 colour = 0x2DF0F0F0u | u32(renderState & 0x7F) << 25;
    const s32 depth = keptDepth(object);
    const ShortVector at = object.wholePosition();
    std::optional<u16> header;
    std::array<s16, 4> previousEdge{};
    u32 segment = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // Two equal points have no direction to set an edge across. Skipping them leaves `segment`
        // as it was, so it counts drawn segments and not points.
        if (points[i] == points[i - 1])
            continue;
        const ProjectedVertex from = projectVertex(geometry, points[i - 1]);
        const ProjectedVertex to = projectVertex(geometry, points[i]);
        // The record's two-byte colour word has a byte for each eight segments; where it is 0 they stand 4 nearer.
        const u8 groupFlag = static_cast<u8>(segment < 8 ? trail.colour : trail.colour >> 8);
        const s32 v = groupFlag == 0 ? depth - 4 : depth;
        // With a group byte of 0, a depth of 3 gives -1 and is drawn, while 2 gives -2 and is not.
        if (v < kTrailNearest || v > kTrailFarthest)
            continue;
        // A full turn is 4096, so adding 1024 turns the segment's screen direction by a quarter
        // and lays the edge across it.
        const s32 angle = ratan2(to.y - from.y, to.x - from.x, arctangents) + 1024;
        // Dividing by 8192, twice the 4096 that stands for 1.0, gives half the width on each side:
        // a horizontal segment with a scale of 16 reaches 8 above and 8 below its points.
        const s32 j = rcos(angle) * trail.scale / 8192, k = rsin(angle) * trail.scale / 8192;
        const auto edge = [&](const ProjectedVertex& p) {
            return std::array<s16, 4>{static_cast<s16>(p.x - j), static_cast<s16>(p.y - k), static_cast<s16>(p.x + j),
                                      static_cast<s16>(p.y + k)};
        };
        // The header waits for the first segment that is drawn, so a trail with none leaves no
        // header. That segment also sets the starting edge, turned by its own angle.
        if (!header) {
            header = static_cast<u16>(target.frame.objects.size());
            const u32 parent = object.parent ? object.parent->ownerId() : 0;
            target.frame.objects.push_back(
                {BattleDrawTag::Channel + parent, BattleObjectKind::Trail, at.x, at.y, at.z});
            previousEdge = edge(from);
        }
        const std::array<s16, 4> newEdge = edge(to);
        // Lies 2 behind the tested depth, which takes the farthest, 4093, to 4095.
        target.order.push_back({BattleDrawKind::Trail, static_cast<s32>(target.frame.trails.size()), v + 2});
        // Texture columns step by one per segment from 192 and start again after eight, so
        // segments 0 and 8 both use 192 to 193.
        target.frame.trails.push_back({.previousEdge = previousEdge,
                                       .newEdge = newEdge,
                                       .previousDepth = from.z,
                                       .newDepth = to.z,
                                       .u0 = static_cast<u8>(192 + (segment & 7)),
                                       .u1 = static_cast<u8>(193 + (segment & 7)),
                                       .clut = clut,
                                       .colour = colour,
                                       .object = *header});
        // The next segment starts on this very edge, which leaves no gap where the trail bends.
        previousEdge = newEdge;
        ++segment;
    }
}

// Places the marker's model at its world position, turned by its spin and scaled against its
// distance, then keeps the triangles that face the camera and lie within the depth range.
StopCode SpriteDrawEmitter::emitMarker(const SpriteEmitTarget& target, const MarkerModel* model,
                                       const SlotMarker& marker)
{
    if (!model)
        return StopCode::BattleFileMissing;
    const Matrix& view = target.camera.rotation;
    const ShortVector at{static_cast<s16>(marker.x), static_cast<s16>(marker.y), static_cast<s16>(marker.z)};
    Matrix placed = multiplyMatrix(view, makeRotationY(marker.spin));
    // The marker's position is turned by the view and the view's translation added by hand, as the
    // product above serves for the rotation.
    placed.t = view.t + applyMatrix(view, at);
    const s64 distance = s64{target.camera.projection} * 4096;
    // The projection's scale at the marker's depth, with 4096 for 1.0; a depth of 0 would divide
    // by zero and uses the undivided distance.
    const s64 c = placed.t.z != 0 ? distance / placed.t.z : distance;
    // Happens when the depth is so large that the division comes to 0, which the next division
    // could not take. Nothing has been pushed yet.
    if (c == 0)
        return StopCode::SpriteScaleZero;
    // Grows with distance, so the marker keeps about the same size on screen. With a projection of
    // 512, a depth of 1024 gives c = 2048 and a factor of 4096, or 1.0, and a depth of 2048 gives
    // 8192, or 2.0.
    const s32 factor = static_cast<s32>((0x1000000 / c) / 2);
    placed = scaleMatrix(placed, {factor, factor, factor});
    GteContext geometry = target.camera;
    geometry.rotation = placed;

    const u16 header = static_cast<u16>(target.frame.objects.size());
    target.frame.objects.push_back({BattleDrawTag::Marker + marker.serial, BattleObjectKind::Marker, at.x, at.y, at.z});
    for (const MarkerTriangle& triangle : model->triangles) {
        std::array<BattleDrawVertex, 3> vertices{};
        std::array<ProjectedVertex, 3> projected{};
        bool overflowed = false;
        for (size_t i = 0; i < 3; ++i) {
            const u16 index = triangle.vertices[i];
            // A vertex index outside the model ends the marker here; the triangles already added
            // stay.
            if (index >= model->vertices.size())
                return StopCode::None;
            const auto& v = model->vertices[index];
            vertices[i] = {v[0], v[1], v[2]};
            projected[i] = projectVertex(geometry, {v[0], v[1], v[2]});
            overflowed = overflowed || (projected[i].flags & kMarkerOverflow) != 0;
        }
        // One overflowed corner drops the whole triangle, since its screen position can't be
        // relied on.
        if (overflowed)
            continue;
        // The signed area on screen: triangles turned away from the camera, or seen edge-on, come
        // out below 1 and are skipped.
        if (normalClip(projected[0].x, projected[0].y, projected[1].x, projected[1].y, projected[2].x, projected[2].y) <
            1)
            continue;
        const s32 average = averageZ3(geometry, projected[0].z, projected[1].z, projected[2].z);
        if (average >= kMarkerFarDepth)
            continue;
        // A quarter of the average, but at least 5: averages of 2000 and 24 give 500 and 6, and
        // any below 24 gives 5.
        const s32 depth = average >> 2 < 6 ? kMarkerNearestDepth : average >> 2;
        BattleDrawTriangle drawn{.transform = placed, .vertices = vertices, .object = header};
        for (size_t i = 0; i < 3; ++i) {
            const auto& rgb = triangle.colours[i];
            drawn.colours[i] = u32{rgb[0]} | u32{rgb[1]} << 8 | u32{rgb[2]} << 16;
        }
        // Only the first colour carries the mode, with its lowest bit set in every case.
        drawn.colours[0] |= u32(triangle.mode | 1) << 24;
        target.order.push_back({BattleDrawKind::Triangle, static_cast<s32>(target.frame.triangles.size()), depth});
        target.frame.triangles.push_back(drawn);
    }
    return StopCode::None;
}

} // namespace corvath
