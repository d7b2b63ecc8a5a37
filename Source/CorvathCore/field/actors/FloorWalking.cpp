/*
 * Fits a wanted move to the walkmesh before the actor makes it. Both walk functions first feel
 * ahead with three whiskers, which may turn the move along an edge, and then trace the fitted move
 * itself. For an actor on the floor, the move is also tilted to the slope and traced once more.
 * One MoveProbe is passed through all the traces of a walk, so the last edge that stopped one
 * outlives the traces that succeed. On success, the move's y becomes the climb to the floor at its
 * end.
 */
#include "field/actors/FloorWalking.h"

#include "field/camera/CameraGeometry.h"
#include "field/map/LayerResults.h"
#include "field/state/FieldState.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// The angle between the heading and each outer whisker, in the unit that rcos takes.
constexpr s32 kWhiskerSpread = 256;
constexpr s32 kHeadOnTolerance = 128;
/// A floor this far below the feet is no slope but a drop.
constexpr s32 kLeastDrop = 64;

bool followsSlope(const FieldActor& actor, const MoveProbe& probe)
{
    if (probe.floorHeight < actor.y() || probe.attribute.has(FloorFlag::Ladder))
        return true;
    // Sliding floor below the feet is followed only from floor that slides as well.
    if (probe.attribute.hasAny(kSlidingFloor))
        return actor.floorWord.hasAny(kSlidingFloor);
    // Feet at 100 follow a floor at 163, but not one at 164.
    return probe.floorHeight < actor.y() + kLeastDrop;
}

/// Keeps the move's length, so that a climb covers less ground.
LongVector tiltMove(const LongVector& move, s32 climb)
{
    // A move of 3 units in x with a climb of -4, which is upward, becomes about 1.8 in x and -2.4
    // in y, again 3 units long.
    const LongVector back = normalizeVector({-move.x >> 8, climb >> 8, -move.z >> 8});
    const s32 length = vectorLength2d(move.x >> 8, move.z >> 8);
    return {-(back.x * length) >> 4, back.y * length >> 4, -(back.z * length) >> 4};
}

s32 climbTo(const FieldActor& actor, s16 height)
{
    // Gives 16.16, negative for a way up: a height of 90 with the feet at 100 gives -10 units.
    return (height << 16) - actor.position.y;
}

bool endOnFloor(FieldActor& actor, const LongVector& fitted, s16 height, LongVector& move)
{
    move = {fitted.x, climbTo(actor, height), fitted.z};
    actor.drawnHeight = height;
    return true;
}

} // namespace

bool traceActorMove(const FieldState& state, const FieldActor& actor, const LongVector& move, bool checkHeights,
                    bool skipFloor, MoveProbe& probe)
{
    const Walkmesh& walkmesh = *state.map.walkmesh;
    const auto layer = static_cast<u32>(actor.walkmeshLayer);
    const s16 start = actor.layerTriangles[layer];
    if (start == kNoTriangle)
        return false;

    const LongVector end = actor.position + move;
    probe.x = wrap16(end.x >> 16);
    probe.z = wrap16(end.z >> 16);
    probe.floorHeight = 0;

    const WalkmeshLayer& mesh = walkmesh.layers[layer];
    const bool attributesApply = floorAttributesApply(state, actor, layer);
    const auto attributeOf = [&](s32 triangle) {
        return attributesApply ? walkmesh.attributeOf(layer, triangle).value_or(FloorWord{}) : FloorWord{};
    };
    const bool startsOnSteep = attributeOf(start).has(FloorFlag::Steep);
    const auto allows = [&](s32 triangle) {
        const FloorWord floor = attributeOf(triangle);
        if (checkHeights)
            probe.attribute = floor;
        // Blocking floor stops the trace on layer 0 only. On the other layers it is Settling::run
        // that turns the step back.
        if (barsSpriteKind(floor, actor.spriteKind()) || (layer == 0 && floor.has(FloorFlag::Blocking)))
            return false;
        if (!checkHeights)
            return !barsJumpOf(floor, actor.spriteKind());
        if (startsOnSteep || !floor.has(FloorFlag::Steep))
            return true;
        // From floor that is not steep, steep floor may be entered only with the feet level with
        // it or above it, measured at the end of the move.
        probe.floorHeight = mesh.floorAt(triangle, probe.x, probe.z).height;
        return actor.y() <= probe.floorHeight;
    };

    const TriangleWalk walk =
        walkTriangles(mesh, start, PackedPoint::ofPosition(end), PackedPoint::ofPosition(actor.position), allows);
    if (walk.outcome != WalkOutcome::Inside) {
        // Without a usable edge, the one from an earlier trace stays in place.
        if (walk.edge && walk.outcome != WalkOutcome::Degenerate)
            probe.edge = *walk.edge;
        return false;
    }
    if (!skipFloor)
        probe.floorHeight = mesh.floorAt(walk.triangle, probe.x, probe.z).height;
    return true;
}

LongVector probeMove(const FieldState& state, const FieldActor& actor, const LongVector& move, s32 angle,
                     const std::array<s32, 3>& angles, bool checkHeights, MoveProbe& probe)
{
    LongVector result = move;
    for (const s32 whisker : angles) {
        // rcos gives 4096 for one, so the shift by 6 makes 4 units in 16.16. z runs against the
        // sine.
        const LongVector reach{move.x + (rcos(whisker) << 6), 0, move.z - (rsin(whisker) << 6)};
        // The first whisker to be stopped decides the slide and the rest are not tried, so the
        // order of the angles matters.
        if (!traceActorMove(state, actor, reach, checkHeights, true, probe)) {
            slideAlongEdge(state, angle, probe.edge, result);
            break;
        }
    }
    return result;
}

void slideAlongEdge(const FieldState& state, s32 angle, const FloorEdge& edge, LongVector& move)
{
    const LongVector along{edge.second.x - edge.first.x, 0, edge.second.z - edge.first.z};
    // For an edge along +x, a heading of three quarter turns, which is +z, gives 0 and stops the
    // move. A heading of 0 gives three quarters and slides to +x; a half turn gives one quarter
    // and slides to -x.
    const s32 offHeadOn = (3 * kQuarterTurn - (ratan2(along.z, along.x, *state.links.atanTable) + angle)) & kAngleMask;
    if (offHeadOn < kHeadOnTolerance || offHeadOn > kFullTurn - kHeadOnTolerance) {
        move = {};
        return;
    }
    const LongVector direction = normalizeVector(offHeadOn < kHalfTurn ? -along : along);
    // The slide keeps the whole horizontal length of the move, whatever the angle at which it met
    // the edge.
    const s32 length = vectorLength2d(move.x >> kFixedShift, move.z >> kFixedShift);
    move = {direction.x * length, 0, direction.z * length};
}

bool walkActorOnFloor(const FieldState& state, FieldActor& actor, LongVector& move, s32 angle, FloorEdge& edge)
{
    MoveProbe probe;
    probe.edge = edge;
    LongVector fitted =
        probeMove(state, actor, move, angle, {angle - kWhiskerSpread, angle + kWhiskerSpread, angle}, true, probe);
    bool possible = traceActorMove(state, actor, fitted, true, false, probe);
    if (possible && followsSlope(actor, probe)) {
        fitted = tiltMove(fitted, climbTo(actor, probe.floorHeight));
        // The tilted move covers less ground and may end on another triangle, so the height must
        // come from a new trace.
        possible = traceActorMove(state, actor, fitted, true, false, probe);
        if (possible)
            actor.flags.set(ActorFlag::OnSlope);
    }
    // Handed back even when the move fails. If no trace was stopped, it is the edge that came in.
    edge = probe.edge;
    return possible && endOnFloor(actor, fitted, probe.floorHeight, move);
}

bool walkActorLevel(const FieldState& state, FieldActor& actor, LongVector& move, s32 angle, FloorEdge& edge)
{
    MoveProbe probe;
    probe.edge = edge;
    const LongVector fitted =
        probeMove(state, actor, move, angle, {angle, angle - kWhiskerSpread, angle + kWhiskerSpread}, false, probe);
    const bool possible = traceActorMove(state, actor, fitted, false, false, probe);
    edge = probe.edge;
    if (!possible)
        return false;
    const s16 height = actor.flags.has(ActorFlag::HeightByScript) ? actor.heightWord : probe.floorHeight;
    // The actor may stay level or come down, but is not lifted: with the feet at 100, a height of
    // 120 is accepted and one of 90 refused.
    return height << 16 >= actor.position.y && endOnFloor(actor, fitted, height, move);
}

} // namespace corvath
