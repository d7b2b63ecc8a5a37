// The battle's effect tasks: starting them from their pools, their steps, and how they end.
#include "battleview/effects/EffectTasks.h"

#include "battleview/slots/BattleSlots.h"
#include "battleview/stage/StageFloor.h"
#include "graphics/sprite/SpriteEngine.h"
#include "kernel/geometry/SquareRoot.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr u32 kAttachFault = 0xC303;
constexpr std::array<size_t, 5> kTrailAnchors = {1, 2, 3, 5, 6};
constexpr u8 kDefaultTrailCount = 4;

// Hands out the first idle task of the pool, or a new one when all are busy. A reused task keeps
// the field values of its last use, so the starter has to set them again. The pool holds pointers,
// so the reference stays good when the pool grows.
template <typename Task>
Task& takeIdle(BattleSlots& slots, std::vector<std::unique_ptr<Task>>& pool, SpriteObject* object)
{
    auto idle = std::ranges::find_if(pool, [](const auto& task) { return !task->inUse; });
    Task& task = idle != pool.end() ? **idle : *pool.emplace_back(std::make_unique<Task>(slots));
    task.inUse = true;
    task.object = object;
    slots.engine->addTask(task, object);
    return task;
}

// Tasks remember the animation they were started under; another animation, or an end state other
// than Running, ends them.
bool stillPlays(const SpriteObject& object, s8 animation)
{
    return object.animation == animation && object.state.endState == SpriteEndState::Running;
}

/// Anchor `index`'s offset in the world, its x mirrored with the object; `shift` 12 for places, 13 for trails.
ShortVector anchorOffset(const BattleObjectExtras& extras, const SpriteObject& object, size_t index, s32 divisor)
{
    const auto& anchor = extras.anchors[index];
    const s32 x = object.mirroredByDirection() ? -static_cast<s8>(anchor[0]) : static_cast<s8>(anchor[0]);
    const s32 y = static_cast<s8>(anchor[1]);
    // The division rounds toward zero, unlike a shift: anchor -3 at scale 4096 with divisor 8192
    // gives -1, not -2.
    return {static_cast<s16>(x * object.scale / divisor), static_cast<s16>(y * object.scale / divisor), 0};
}

// Has to hold before an object's anchors are indexed, as trailPoints() and AttachTask::run() do.
bool hasAnchors(BattleSlots& slots, const SpriteObject& object)
{
    return object.transformable && object.type == SpriteType::Parts && slots.extrasOf(object).anchorTable != 0;
}

/// The floor's height under the goal point, near the object's floor hint first.
s16 floorUnderGoal(BattleSlots& slots, const SpriteObject& object)
{
    ShortVector goal = object.variables.targetPoint();
    StageFloor* floor = slots.stageFloor;
    if (!floor)
        return goal.y;
    std::optional<s32> cell = floor->findCellNear(goal, object.hostGround, 4);
    // The near search can come back empty or with a negative cell; the linear search then decides.
    const s32 triangle = cell && *cell >= 0 ? *cell : floor->findCellLinear(goal);
    ShortVector point = goal;
    floor->heightAt(point, triangle);
    return point.y;
}

/// Facing and the sideways speeds for a move of speed `s` along `yaw`.
void headAlong(SpriteObject& object, s32 yaw, s32 s)
{
    // The shifts by 3, 1 and 8 divide by 4096 in all, split so that the product stays smaller.
    // Speed 65536 with a cosine of 4096 gives 8192 * 2048 >> 8 = 65536, the full speed.
    object.facing = static_cast<s16>(-yaw);
    object.stepX = ((s >> 3) * (rcos(-yaw) >> 1)) >> 8;
    object.stepZ = -((s >> 3) * (rsin(-yaw) >> 1)) >> 8;
}

// Wraps an angle into -2048 to 2047, so that a difference turns the short way round: 4000 becomes
// -96.
s16 signed12(s32 angle)
{
    return static_cast<s16>(signExtend(static_cast<u32>(angle) & 4095, 12));
}

} // namespace

void EffectTask::finish()
{
    slots_.engine->removeTask(*this);
    inUse = false;
}

s32 distanceToGoal(const SpriteObject& object)
{
    const ShortVector goal = object.variables.targetPoint();
    const ShortVector at = object.wholePosition();
    const s32 dx = at.x - goal.x, dy = at.y - goal.y, dz = at.z - goal.z;
    return squareRoot(dx * dx + dy * dy + dz * dz);
}

void trailPoints(const BattleSlots& slots, const SpriteObject& object, TrailPoints& points)
{
    BattleSlots& host = const_cast<BattleSlots&>(slots);
    // Without anchors `points` keeps what the caller had in it.
    if (!hasAnchors(host, object))
        return;
    const BattleObjectExtras& extras = host.extrasOf(object);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = anchorOffset(extras, object, kTrailAnchors[i], 8192);
}

void ApproachTask::run()
{
    const s32 d = distanceToGoal(*object);
    // A growing distance means that the closest point is behind, so an object too fast to be seen
    // inside the minimum still triggers. With a minimum of 10, the distances 40, 15, 20 jump at
    // 20.
    if (d > lastDistance || d < minimumDistance) {
        object->variables.setDelay(1);
        object->pc = jumpPosition;
        return finish();
    }
    // Watches on only while the script still waits under the same animation; once it has moved on
    // by itself, the task ends without the jump.
    if (object->variables.delay() != 0 && object->animation == animation) {
        lastDistance = d;
        return;
    }
    finish();
}

void ArrivalTask::run()
{
    const s32 d = distanceToGoal(*object);
    // Stores the new distance and keeps the old one for the test. An equal distance goes on
    // waiting, so an object that pauses outside the minimum has not arrived.
    const s32 previous = std::exchange(lastDistance, d);
    if (d <= previous && d >= minimumDistance)
        return;
    slots_.engine->startAnimation(*object, object->chainedAnimation < 0 ? 1 : object->chainedAnimation);
    finish();
}

void AttachTask::run()
{
    SpriteObject* target = object->target;
    const bool targetAnchors = target && hasAnchors(slots_, *target);
    // The object itself must have anchors. A target without them is held by its origin, and
    // `targetAnchor` is then not checked.
    if (!hasAnchors(slots_, *object) || !target || ownAnchor >= 8 || (targetAnchors && targetAnchor >= 8))
        return slots_.engine->setFault(SpriteFault::Unsupported, kAttachFault);
    const ShortVector own = anchorOffset(slots_.extrasOf(*object), *object, size_t(ownAnchor), 4096);
    const ShortVector theirs =
        targetAnchors ? anchorOffset(slots_.extrasOf(*target), *target, size_t(targetAnchor), 4096) : ShortVector{};
    // Adds the whole-pixel gap between the two anchor points, so the target keeps its fraction.
    // With the object at 100 and its anchor at 10, a target at 90 with its anchor at 4 moves by
    // 110 - 94 = 16 to 106. Its z is left alone.
    target->x += ((object->x >> 16) + own.x - ((target->x >> 16) + theirs.x)) << 16;
    target->y += ((object->y >> 16) + own.y - ((target->y >> 16) + theirs.y)) << 16;
    if (!stillPlays(*object, animation))
        finish();
}

void TrailTask::run()
{
    // Each running trail overwrites the one snapshot, so with several trails the last to run sets
    // the scale, count, blend and colour that trailDrawRecord() gives for all of them.
    slots_.trailSnapshot = {object->scales.y, count, blend, this};
    // The anchors are read again only when the object's frame changes; the trailing points keep
    // moving in between.
    if (object->frame != frameSeen) {
        frameSeen = object->frame;
        trailPoints(slots_, *object, current);
    }
    // The first point sits on its anchor and the others close half the gap in each step. The
    // division can leave them one unit short: from 0 toward 9 a point goes 4, 6, 7, 8 and stays at
    // 8.
    trailing[0] = current[0];
    for (size_t i = 1; i < trailing.size(); ++i) {
        trailing[i] = {static_cast<s16>(trailing[i].x + (current[i].x - trailing[i].x) / 2),
                       static_cast<s16>(trailing[i].y + (current[i].y - trailing[i].y) / 2),
                       static_cast<s16>(trailing[i].z + (current[i].z - trailing[i].z) / 2)};
    }
    if (!stillPlays(*object, animation))
        finish();
}

// Has no end of its own: the task stays on the engine's list until it is removed from outside.
void ShatterTask::run()
{
    stepShatterPieces(pieces, slots_.drawBuffer);
}

void watchApproach(BattleSlots& slots, SpriteObject& object, s32 minimum, u32 jumpPosition)
{
    ApproachTask& task = takeIdle(slots, slots.approachTasks, &object);
    task.lastDistance = distanceToGoal(object);
    task.minimumDistance = minimum;
    task.jumpPosition = jumpPosition;
    task.animation = object.animation;
    object.paceFlags.set(SpritePaceFlag::ChildrenDieWithIt);
}

s32 watchArrival(BattleSlots& slots, SpriteObject& object, s32 minimum)
{
    ArrivalTask& task = takeIdle(slots, slots.distanceTasks, &object);
    task.lastDistance = distanceToGoal(object);
    task.minimumDistance = minimum;
    task.animation = object.animation;
    object.paceFlags.set(SpritePaceFlag::ChildrenDieWithIt);
    return task.lastDistance;
}

void startAttach(BattleSlots& slots, SpriteObject& object, s32 ownAnchor, s32 targetAnchor)
{
    AttachTask& task = takeIdle(slots, slots.attachTasks, &object);
    task.ownAnchor = ownAnchor;
    task.targetAnchor = targetAnchor;
    task.animation = object.animation;
    // Runs once right away, so the target is in place before the engine's next step; this run can
    // already raise the fault or finish the task.
    task.run();
}

void startTrail(BattleSlots& slots, SpriteObject& object, u8 operand)
{
    // Read before a task is taken, so a failed read leaves the pool and the engine's list
    // untouched.
    const std::optional<u32> read = slots.engine->readOperand24(object, operand);
    if (!read)
        return;
    TrailTask& task = takeIdle(slots, slots.trailTasks, &object);
    task.frameSeen = object.frame;
    task.animation = object.animation;
    task.blend = object.blend;
    // Only the operand's low byte counts here, and zero stands for the default of 4. The operand's
    // number is kept because trailDrawRecord() reads it again for the colour.
    task.count = (*read & 0xFF) != 0 ? static_cast<s32>(*read & 0xFF) : kDefaultTrailCount;
    task.operand = operand;
    trailPoints(slots, object, task.current);
    task.trailing = task.current;
}

void startShatter(BattleSlots& slots)
{
    // Takes a new task each time instead of an idle one, so the pieces start from their defaults.
    ShatterTask& task = *slots.shatterTasks.emplace_back(std::make_unique<ShatterTask>(slots));
    task.inUse = true;
    if (slots.randomSeed && slots.arctangents)
        buildShatterPieces(task.pieces, *slots.randomSeed, *slots.arctangents);
    slots.engine->addTask(task, nullptr);
}

void endTrail(BattleSlots& slots, const SpriteObject& object)
{
    for (const SpriteTask& entry : slots.engine->tasks) {
        auto* trail = dynamic_cast<TrailTask*>(entry.callback);
        // The id is compared as well as the pointer, so an entry made for an earlier object at the
        // same address does not match.
        if (trail && entry.object == &object && entry.objectId == object.ownerId()) {
            slots.engine->removeTask(*trail);
            trail->removed();
            // The removal changes the list being walked, so the loop must not go on; one call ends
            // one trail.
            return;
        }
    }
}

void endAttaches(BattleSlots& slots)
{
    // Searches from the start after each removal, because `found` may no longer be valid once the
    // list has changed.
    for (;;) {
        const auto found = std::ranges::find_if(
            slots.engine->tasks, [](const SpriteTask& entry) { return dynamic_cast<AttachTask*>(entry.callback); });
        if (found == slots.engine->tasks.end())
            return;
        auto* attach = static_cast<AttachTask*>(found->callback);
        slots.engine->removeTask(*attach);
        attach->removed();
    }
}

TrailDrawRecord trailDrawRecord(BattleSlots& slots, const SpriteTaskCallback& callback)
{
    const auto* trail = dynamic_cast<const TrailTask*>(&callback);
    if (!trail)
        return {};
    const TrailSnapshot& snapshot = slots.trailSnapshot;
    // The colour is read again only while the snapshot's task is in use; otherwise, or when the
    // read fails, the last colour stays.
    if (snapshot.task && snapshot.task->inUse) {
        if (const std::optional<u32> colour =
                slots.engine->readOperand24(*snapshot.task->object, snapshot.task->operand))
            slots.trailColour = static_cast<u16>(*colour);
    }
    return {trail->object, trail->trailing, snapshot.scale, snapshot.count, snapshot.blend, slots.trailColour, true};
}

void leapToGoal(BattleSlots& slots, SpriteObject& object)
{
    const ShortVector goal = object.variables.targetPoint();
    // Y grows downward, so the smaller value is the higher place: a goal below the floor is raised
    // to it.
    const s32 top = std::min<s32>(goal.y, floorUnderGoal(slots, object));
    const s32 dx = goal.x - (object.x >> 16), dz = goal.z - (object.z >> 16);
    const s32 yaw = ratan2(dz, dx, *slots.arctangents);
    const s32 dist = squareRoot(dx * dx + dz * dz);
    // Works out the fall speed for a given pace. The flight takes dist * 65536 / s frames, and `l`
    // is minus gravity times half of that. For dist 100, s 131072 and gravity 4096 that is 50
    // frames: -6553600 / 64 = -102400. The second term below spreads the height difference over
    // the same frames.
    const s32 a = -(object.gravity * dist * 16);
    const s32 s = object.moveSpeed;
    const s32 l = static_cast<u32>(s) <= 2047 ? divide(a, 0) : divide(a, s >> 11);
    object.fallSpeed = l + divide((((top << 16) - object.y) >> 16) * s, dist);
    headAlong(object, yaw, s);
}

void jumpToGoal(BattleSlots& slots, SpriteObject& object)
{
    object.x &= ~0xFFFF, object.y &= ~0xFFFF, object.z &= ~0xFFFF;
    const ShortVector goal = object.variables.targetPoint();
    const s32 dx = goal.x - (object.x >> 16), dz = goal.z - (object.z >> 16);
    // The reverse of leapToGoal(): the fall speed is given and the pace follows from the flight
    // time n. Fall speed -65536 and gravity 8192 give t = -16, so n = 16, and a goal 160 away
    // needs 10 pixels a frame.
    const s32 t = divide(2 * object.fallSpeed, object.gravity);
    const s32 n = -t;
    const s32 yaw = ratan2(dz, dx, *slots.arctangents);
    const s32 dist = squareRoot(dx * dx + dz * dz);
    object.moveSpeed = t == 0 ? 0 : divide(dist << 16, n);
    if (t != 0) {
        const s32 top = std::min<s32>(goal.y, floorUnderGoal(slots, object));
        // Spreads the height difference evenly over the n frames, on top of the given fall speed.
        object.fallSpeed += divide((top << 16) - object.y, n);
    }
    headAlong(object, yaw, object.moveSpeed);
    slots.engine->advanceVertical(object);
}

void aimArc(BattleSlots& slots, SpriteObject& object, s32 n)
{
    const ArctangentTable& atan = *slots.arctangents;
    const s32 step = 4 * n;
    const ShortVector goal = object.variables.targetPoint();
    const ShortVector at = object.wholePosition();
    const s32 dx = goal.x - at.x, dz = goal.z - at.z, dy = goal.y - at.y;
    const s32 g = ratan2(dz, dx, atan);
    const s32 p = ratan2(dy, squareRoot(dx * dx + dz * dz), atan);
    // Seven bits are dropped to keep the squares small, and put back when the velocity is set.
    const s32 sx = object.stepX >> 7, sy = object.fallSpeed >> 7, sz = object.stepZ >> 7;
    const s32 length = squareRoot(sx * sx + sy * sy + sz * sz);
    const s32 u = ratan2(sz, sx, atan);
    const s32 w = ratan2(sy, squareRoot(sx * sx + sz * sz), atan);
    // Turns by at most `step` toward the goal. With u 100, g 40 and step 32, b is 32, and the yaw
    // b - u = -68 stands for a heading of 68. The pitch is limited likewise, and the length of the
    // velocity is kept.
    const s32 b = std::clamp<s32>(signed12(u - g), -step, step);
    const s32 c = std::clamp<s32>(signed12(p - w), -step, step);
    const Matrix turn = makeRotationMatrix({0, static_cast<s16>(b - u), static_cast<s16>(w + c)});
    object.setVelocity(applyMatrix(turn, ShortVector{static_cast<s16>(length), 0, 0}) << 7);
}

void stepOrbit(BattleSlots& slots, SpriteObject& object)
{
    slots.engine->stepScriptDelay(object);
    // The speed fields serve as two angles and a radius here, each with 13 fraction bits, so the
    // object must not also be moved by them.
    const ShortVector angles{0, static_cast<s16>(object.fallSpeed >> 13), static_cast<s16>(object.stepZ >> 13)};
    s32 radius = object.stepX >> 13;
    // A scale of 1024 leaves the radius as it is, and 0 means no scaling: radius 200 at 512
    // becomes 100.
    if (object.stepScale != 0)
        radius = radius * object.stepScale / 1024;
    const LongVector v = applyMatrix(makeRotationMatrix(angles), ShortVector{static_cast<s16>(radius), 0, 0});
    object.setPosition((toLongVector(object.variables.targetPoint()) + v) << 16);
    // Comes last, as the object must not be touched once it is destroyed.
    if (object.pc == 0)
        slots.engine->destroyObject(object);
}

} // namespace corvath
