/*
 * Adds up the moves that the floor, a ridden actor and a gear's root motion give an actor.
 * `applyPushes` puts them into `actor.push`, which `walkActor` later joins to the actor's own step
 * and then clears. It relies on `floorWord`, so `readFloorWord` must run before it in the tick.
 */
#include "field/actors/ActorPushes.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/gears/FieldGears.h"
#include "field/map/LayerResults.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr std::array<s32, 4> kConveyorSpeeds{4, 8, 16, 32};
// One entry an octant, an eighth of a turn (512) apart: octant 0 points to 3072, and octant 2 has
// wrapped round to 0.
constexpr std::array<s32, 8> kConveyorDirections{3072, 3584, 0, 512, 1024, 1536, 2048, 2560};

/// In whole units a tick.
constexpr s32 kSlipperySlideLimit = 12;
constexpr s32 kSteepSlideLimit = 24;

LongVector conveyorStep(const MovementRules& rules, FloorWord floor)
{
    return floorPushStep(rules, kConveyorSpeeds[floorPushSpeed(floor)],
                         kConveyorDirections[floorOctant(floor)] + rules.floorPushAngle);
}

/// This tick's move down the slope, which also gains speed for the next.
LongVector slideDownhill(FieldActor& actor, SpriteObject& sprite, bool steep)
{
    const auto neverZero = [](s32 value) { return value == 0 ? 1 : value; };
    const LongVector& normal = actor.floorNormal;
    const LongVector downhill =
        normalizeVector({neverZero(-(normal.x * normal.y) >> 15), 1, neverZero(-(normal.z * normal.y) >> 15)});
    // Taken before the gain below, so the slide lags by a tick. Speeds come in steps of 16: a
    // `fallSpeed` of one unit, 0x10000, gives 8, which the mask turns to 0, while two units give
    // 16 and the slippery limit of 12 units gives 96.
    const s32 speed = actor.fallSpeed >> 13 & ~15;

    const s32 limit = steep ? kSteepSlideLimit : kSlipperySlideLimit;
    actor.fallSpeed = actor.fallSpeed >> 16 < limit ? actor.fallSpeed + sprite.gravity : limit << 16;
    sprite.fallSpeed = actor.fallSpeed / 2;
    return {neverZero(downhill.x) * speed, 0, neverZero(downhill.z) * speed};
}

void applyFloorPushes(const FieldState& state, FieldActor& actor, SpriteObject& sprite)
{
    const FloorWord floor =
        floorAttributesApply(state, actor, static_cast<u32>(actor.walkmeshLayer)) ? actor.floorWord : FloorWord{};
    if (actor.flags.hasAny(kInTheAirFlags | ActorFlag::HeightByScript)) {
        if (floor.has(FloorFlag::PushesInAir))
            actor.push += conveyorStep(state.movement, floor);
        return;
    }

    const bool steep = floor.has(FloorFlag::Steep);
    const LongVector slide = floor.hasAny(kSlidingFloor) ? slideDownhill(actor, sprite, steep) : LongVector{};
    if (steep) {
        actor.push += slide;
        // Keeps `walkActor` from adding the actor's own step, so it cannot walk up against the
        // slide.
        actor.requestedDirection |= kStandStill;
    }
    if (actor.standingOnActor != kNoActor)
        return;
    if (floor.has(FloorFlag::Slippery))
        actor.push += slide;
    if (floor.has(FloorFlag::Pushes))
        actor.push += conveyorStep(state.movement, floor);
}

/// Swings the rider round the ridden actor by as much as that one's model has turned.
void turnWithRidden(const FieldState& state, FieldActor& rider, const FieldActor& ridden, const ActorSlot& riddenSlot)
{
    RidingState& riding = rider.riding;
    const s32 turned = riddenSlot.rotation.y - riding.rotation.y;
    riding.mark = true;
    riding.rotation.y = riddenSlot.rotation.y;
    // The distance is measured anew only while the rider has a direction, so rounding cannot draw
    // a standing rider in or out.
    if (!(rider.requestedDirection & kStandStill))
        riding.distance = wrap16(actorDistance(rider, ridden));

    const LongVector toRidden = ridden.position - rider.position;
    // The push goes to the ridden actor's middle and back out by `distance` at the turned angle.
    // If nothing has turned, the two parts nearly cancel.
    const s32 angle = ratan2(toRidden.z, toRidden.x, *state.links.atanTable) - turned + kHalfTurn;
    rider.push.x += toRidden.x + rcos(angle) * riding.distance * 16;
    rider.push.z += toRidden.z + rsin(angle) * riding.distance * 16;
}

} // namespace

LongVector floorPushStep(const MovementRules& rules, s32 speed, s32 angle)
{
    // With a `kFixedShift` of 12, a speed of 4 and a scale of 4096 give a length of 64.
    const s32 length = speed * rules.walkSpeedScale * 16 >> kFixedShift;
    return {length * rcos(angle), 0, -(length * rsin(angle))};
}

bool applyPushes(FieldState& state, u32 index)
{
    SpriteObject* sprite = actorSpriteObject(state, index);
    if (!sprite)
        return state.raiseFault(FieldFault::NoSpriteSystem, index);
    FieldActor& actor = state.actors[index];
    applyFloorPushes(state, actor, *sprite);

    if (actor.standingOnActor != kNoActor) {
        const FieldActor* ridden = state.requireActor(actor.standingOnActor);
        if (!ridden)
            return false;
        if (ridden->flags.hasAll({ActorFlag::TurnsRiders, ActorFlag::SolidModel}))
            turnWithRidden(state, actor, *ridden, state.actorSlots[actor.standingOnActor]);
    }
    if (actor.flags.hasAll({ActorFlag::Gear, ActorFlag::RootMotion})) {
        const std::optional<LongVector> moved = takeGearRootMotion(state, index);
        if (!moved)
            return false;
        actor.push += *moved;
    }
    return true;
}

} // namespace corvath
