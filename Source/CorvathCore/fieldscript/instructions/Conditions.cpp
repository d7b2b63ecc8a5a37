// Branches on the pad, on the leader's place in the map's zones, and on the floor under an actor.
#include "field/control/FieldPad.h"
#include "field/map/Walkmesh.h"
#include "fieldscript/instructions/Flow.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

// One common button is enough, and a mask of 0 never holds.
void ifButtonHeld(Instruction& in)
{
    in.branch((scriptButtons(in.state).bits() & in.word(0)) != 0);
}

// Tests the gathered buttons. The test does not use them up, so a later one can find the same
// press again until clearButtonLatch or other code empties them.
void ifButtonLatched(Instruction& in)
{
    in.branch((in.state.input.padHeldGathered.bits() & in.word(0)) != 0);
}

// An exact match: one more button held makes it fail, and an operand of 0 asks that none be held.
void ifButtonsEqual(Instruction& in)
{
    in.branch(in.state.input.padHeld.bits() == in.word(0));
}

void ifLatchedButtonsEqual(Instruction& in)
{
    in.branch(in.state.input.padHeldGathered.bits() == in.word(0));
}

void clearButtonLatch(Instruction& in)
{
    in.state.input.padHeldGathered = {};
    in.next();
}

/// The game packs a zone's point into one word by adding x to z, so a negative x borrows one from z.
GroundPoint zonePoint(s16 x, s16 z)
{
    // For x -1 and z 10 the packed word is 0x0009FFFF, whose halves read back as -1 and 9. With x
    // at 0 or above, z stays the same.
    return {x, wrap16(z - (x < 0))};
}

// The point must not lie on the negative side of any edge, so a point on an edge is inside. This
// relies on corners that run around a convex zone in one direction. For (0,0), (10,0), (10,10),
// (0,10) the point (5,5) gives 50 on the first edge, and (5,-1) gives -10 and is outside.
bool zoneContains(const MapZone& zone, GroundPoint point)
{
    for (size_t corner = 0; corner < zone.size(); ++corner) {
        // The remainder joins the last corner to the first, which closes the outline.
        const MapPoint& next = zone[(corner + 1) % zone.size()];
        const GroundPoint a = zonePoint(zone[corner].x, zone[corner].z);
        const GroundPoint b = zonePoint(next.x, next.z);
        if (normalClip(a.x, a.z, b.x, b.z, point.x, point.z) < 0)
            return false;
    }
    return true;
}

enum class ZoneTest { Plan, PlanAndHeight };

/// None after a fault.
std::optional<bool> leaderInZone(const Instruction& in, ZoneTest test)
{
    const FieldActor* const leader = in.state.requireActor(in.state.party.leader);
    if (!leader)
        return std::nullopt;
    if (in.byte(0) >= in.state.map.zones.size()) {
        in.fault(FieldFault::NoSuchZone, in.byte(0));
        return std::nullopt;
    }
    const MapZone& zone = in.state.map.zones[in.byte(0)];
    // Only the height of the zone's first corner counts, and it must lie strictly between y minus
    // height and y. For a leader at y 0 with height 100, a line at -50 is crossed, but one at 0 is
    // not.
    const bool spansHeightLine = leader->y() - leader->collisionSizes.height < zone[0].y && zone[0].y < leader->y();
    return (test == ZoneTest::Plan || spansHeightLine) && zoneContains(zone, zonePoint(leader->x(), leader->z()));
}

/// A test that fails costs the run nothing, so that one loop can watch many zones.
template <ZoneTest Test>
void ifLeaderInArea(Instruction& in)
{
    if (const std::optional<bool> inside = leaderInZone(in, Test)) {
        in.extendBudget(*inside ? 0 : 1);
        in.branch(*inside);
    }
}

template <ZoneTest Test>
void callIfLeaderInArea(Instruction& in)
{
    const std::optional<bool> inside = leaderInZone(in, Test);
    // When the call stack is full, tryCall changes nothing and the script goes on below as if the
    // leader were outside. After a fault it neither calls nor advances.
    if (!inside || (*inside && tryCall(in)))
        return;
    in.extendBudget(1);
    in.next();
}

void ifActorWalkmesh(Instruction& in)
{
    if (const FieldActor* const actor = in.actorOrJump(0))
        in.branch(actor->walkmeshLayer == in.value(1));
}

void ifActorFloorAttr(Instruction& in)
{
    const FieldActor* const actor = in.actorOrJump(0);
    if (!actor)
        return;
    const Walkmesh* const walkmesh = in.state.map.walkmesh;
    // Made unsigned so that the size tests also catch a negative layer: -1 becomes 65535.
    const size_t layer = static_cast<u16>(actor->walkmeshLayer);
    if (!walkmesh || layer >= actor->layerTriangles.size() || layer >= walkmesh->layers.size())
        return in.fault(FieldFault::NoFloor, static_cast<u16>(kNoTriangle));
    const s16 triangle = actor->layerTriangles[layer];
    const std::vector<WalkmeshTriangle>& triangles = walkmesh->layers[layer].triangles;
    // The number stays signed here, so that an actor with no triangle on this layer is caught
    // before it is used as an index.
    if (triangle < 0 || triangle >= std::ssize(triangles))
        return in.fault(FieldFault::NoFloor, static_cast<u16>(triangle));
    // The whole attribute is compared; this is not a test of single bits.
    in.branch(triangles[triangle].attribute == in.value(1));
}

constexpr HandlerRow kRows[] = {
    {Opcode::IfButtonHeld, ifButtonHeld},
    {Opcode::IfButtonLatched, ifButtonLatched},
    {Opcode::IfButtonsEqual, ifButtonsEqual},
    {Opcode::IfLatchedButtonsEqual, ifLatchedButtonsEqual},
    {Opcode::ClearButtonLatch, clearButtonLatch},
    {Opcode::IfLeaderInArea, ifLeaderInArea<ZoneTest::Plan>},
    {Opcode::IfLeaderInAreaHeight, ifLeaderInArea<ZoneTest::PlanAndHeight>},
    {Opcode::CallIfLeaderInArea, callIfLeaderInArea<ZoneTest::Plan>},
    {Opcode::CallIfLeaderInAreaHeight, callIfLeaderInArea<ZoneTest::PlanAndHeight>},
    {Opcode::IfActorWalkmesh, ifActorWalkmesh},
    {Opcode::IfActorFloorAttr, ifActorFloorAttr},
};

} // namespace

HandlerRows conditionInstructions()
{
    return kRows;
}

} // namespace corvath
