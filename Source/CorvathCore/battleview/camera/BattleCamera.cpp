/*
 * Moves a current eye and target toward goal points and derives the view matrix from the current
 * pair. aim and setMode choose what drives the goals; step then refreshes them from the guides or
 * by framing the shot's slots again, eases the points and measures distance and angles. updateView
 * has to follow step for the matrix to show that frame's points. While `held` is set, aim, freeze
 * and resume change nothing, but reset, setMode, aimAt and step still act.
 */
#include "battleview/camera/BattleCamera.h"

#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>

namespace corvath {

namespace {

/// Framed slots whose points all lie within this many screen units of the aim point take the nearest shot.
constexpr s32 kNearShotRadius = 120;
constexpr s16 kAimX = 160, kAimY = 164;

bool isFramed(const SlotSnapshotEntry& slot, s32 mask, u32 index)
{
    // Bit n of the mask stands for slot n, so mask 5 takes slots 0 and 2, and the default -1 takes
    // all eleven.
    return (mask >> index & 1) != 0 && slot.hasObject != 0 && slot.excluded == 0;
}

/// `centre` moved back along the pitched view by `offset`: x and z go against it, y with it.
ShortVector backOff(const ShortVector& centre, const LongVector& offset)
{
    return toShortVector(LongVector{centre.x - offset.x, centre.y + offset.y, centre.z - offset.z});
}

s32 screenReach(const GteContext& view, s16 x, s16 y, s16 z)
{
    const ProjectedVertex point = projectVertex(view, {x, y, z});
    // Offsets are scaled by four before squaring, so a point 30 units beside the aim point gives
    // 120 squared, 14400. The caller compares these squares and takes one root at the end.
    const s32 dx = 4 * wrap16(point.x - kAimX);
    const s32 dy = 4 * wrap16(point.y - kAimY);
    return dx * dx + dy * dy;
}

/// Eases one point toward its goal; a step that every axis would take within one unit is taken whole.
void easeToward(ShortVector& current, const ShortVector& goal, s32 ease)
{
    LongVector products{};
    bool snaps = true;
    for (size_t axis = 0; axis < 3; ++axis) {
        products[axis] = wrap16(goal[axis] - current[axis]) * ease;
        // Snapping is needed for small positive gaps: with ease 512 a gap of 7 gives 3584, which
        // shifts down to 0 and would never close. Negative gaps need no such help, since the shift
        // rounds down and a gap of -1 still moves by -1.
        snaps = snaps && products[axis] >= 0 && products[axis] <= 4095;
    }
    if (snaps) {
        current = goal;
        return;
    }
    // At ease 512 an axis covers an eighth of its gap: 80 * 512 >> 12 is 10.
    for (size_t axis = 0; axis < 3; ++axis)
        current[axis] = wrap16(current[axis] + saturate<s16>(products[axis] >> 12));
}

} // namespace

void BattleCamera::tell(s32 newMode)
{
    if (listener)
        listener->cameraModeChanged(newMode);
}

void BattleCamera::reset()
{
    // The points, the goals and the hold are left as they are; the default shot of -1 stands for
    // all slots.
    mode = BattleCameraMode::Still;
    moveMode = kEasing;
    ease = 512;
    shotSlots = -1;
    tell(mode);
}

void BattleCamera::setMode(s32 newMode)
{
    moveMode = kEasing;
    mode = newMode;
    if (newMode == BattleCameraMode::Frozen)
        moveMode = kHeld;
    // The guides start at the present goals in 16.16, so step gives back the same goals until
    // something moves a guide. This branch returns without telling the listener.
    if (newMode == BattleCameraMode::Guided) {
        guideEye = toLongVector(goalEye) << 16;
        guideTarget = toLongVector(goalTarget) << 16;
        return;
    }
    tell(newMode);
}

u16 BattleCamera::aim(s32 mask, const SlotSnapshot& slots, const GteContext& geometry)
{
    if (held)
        return shotValue;
    mode = BattleCameraMode::Framing;
    moveMode = kEasing;
    tell(mode);
    aimAt(mask, slots, geometry);
    // If no slot could be framed, distance still holds the earlier shot's value, and that is what
    // is answered.
    shotValue = static_cast<u16>(distance);
    return shotValue;
}

void BattleCamera::aimAt(s32 mask, const SlotSnapshot& slots, const GteContext& geometry)
{
    shotSlots = mask;
    LongVector sum{};
    s32 count = 0;
    for (u32 index = 0; index < slots.size(); ++index) {
        const SlotSnapshotEntry& slot = slots[index];
        if (!isFramed(slot, mask, index))
            continue;
        // Halving before the sum and doubling after the division gives the 16.16 total one more
        // bit of room.
        sum += LongVector{slot.x >> 1, slot.y >> 1, slot.z >> 1};
        ++count;
    }
    // With nothing to frame, the goals and distance stay as they were, and the division below is
    // never by zero.
    if (count == 0)
        return;

    // The average only seeds the bounding box; the shot centres on the box's middle. Slots at x 0,
    // 0 and 300 average 100, yet the centre is 150.
    const LongVector average{sum.x / count * 2, sum.y / count * 2, sum.z / count * 2};
    LongVector low = average, high = average;
    for (u32 index = 0; index < slots.size(); ++index) {
        const SlotSnapshotEntry& slot = slots[index];
        if (!isFramed(slot, mask, index))
            continue;
        const LongVector at{slot.x, slot.y, slot.z};
        for (size_t axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], at[axis]);
            high[axis] = std::max(high[axis], at[axis]);
        }
    }
    ShortVector centre{};
    for (size_t axis = 0; axis < 3; ++axis)
        centre[axis] = static_cast<s16>(signExtend(static_cast<u32>(((low[axis] + high[axis]) / 2) >> 16), 15));

    const Matrix pitched = makeRotationMatrixZyx({pitch, 0, 0});
    // A trial eye stands eight projection lengths back, and how far the slots spread on screen
    // from there sets the real distance. The view is a copy, so the caller's geometry keeps its
    // rotation.
    const ShortVector probe = backOff(centre, applyMatrixLong(pitched, {0, 0, 8 * s32{geometry.projection}}));
    GteContext view = geometry;
    view.rotation = lookAtMatrix(probe, centre, {0, kFixedOne, 0});
    s32 reach = 0;
    for (u32 index = 0; index < slots.size(); ++index) {
        const SlotSnapshotEntry& slot = slots[index];
        if (!isFramed(slot, mask, index))
            continue;
        const s16 x = wrap16(slot.x >> 16), y = wrap16(slot.y >> 16), z = wrap16(slot.z >> 16);
        reach = std::max(reach, screenReach(view, x, y, z));
        if (slot.hasTop != 0 && !ignoreTops)
            reach = std::max(reach, screenReach(view, x, wrap16(y - slot.height), z));
    }

    const s32 radius = squareRoot(reach);
    const s32 projection = geometry.projection;
    // Beyond the near radius the distance grows in proportion: projection 256 and radius 240 give
    // 1024, four projection lengths. At radius 120 the formula gives two, so it meets the near
    // shot without a jump.
    distance = radius < kNearShotRadius
                   ? 2 * projection
                   : static_cast<s32>(bitField(static_cast<u32>((projection * ((radius * 16384) / 120)) >> 13), 0, 18));
    goalEye = backOff(centre, applyMatrix(pitched, {0, 0, wrap16(distance)}));
    goalTarget = centre;
}

void BattleCamera::freeze()
{
    if (held)
        return;
    // The listener is not told here, whereas setMode with the same mode does tell it.
    mode = BattleCameraMode::Frozen;
    moveMode = kHeld;
}

void BattleCamera::resume()
{
    if (held)
        return;
    mode = BattleCameraMode::Framing;
    moveMode = kEasing;
    tell(mode);
}

void BattleCamera::step(const SlotSnapshot& slots, const GteContext& geometry, const ArctangentTable& arctangents)
{
    if (mode == BattleCameraMode::Guided) {
        goalEye = toShortVector(guideEye >> 16);
        goalTarget = toShortVector(guideTarget >> 16);
    } else if (mode == BattleCameraMode::Framing) {
        aimAt(shotSlots, slots, geometry);
    }
    if (moveMode == kEasing) {
        easeToward(eye, goalEye, ease);
        easeToward(target, goalTarget, ease);
    }
    // Measured from the eased points, not the goals, and refreshed even when the move mode leaves
    // the points alone.
    const s32 dx = wrap16(target.x - eye.x), dy = wrap16(target.y - eye.y), dz = wrap16(target.z - eye.z);
    eyeDistance = wrap16(squareRoot(dx * dx + dz * dz + dy * dy));
    yawAngle = wrap16(-ratan2(dz, dx, arctangents));
    pitchAngle = wrap16(-ratan2(dy, squareRoot(dx * dx + dz * dz), arctangents));
}

void BattleCamera::updateView(const ShortVector& shake)
{
    view = lookAtMatrix(eye, target, {0, kFixedOne, 0});
    // The shake goes into the matrix alone, so the eye and target do not drift with it.
    view.t += toLongVector(shake);
}

Matrix lookAtMatrix(const ShortVector& eye, const ShortVector& target, const LongVector& up)
{
    const LongVector forward = normalizeVector(toLongVector(target) - toLongVector(eye));
    // The upward row is worked out again from the other two, so the three are perpendicular even
    // when `up` is not square to the view. The view must not run parallel to `up`, or this product
    // is zero.
    const LongVector side = normalizeVector(crossProductFixed(up, forward));
    const LongVector upward = normalizeVector(crossProductFixed(forward, side));
    Matrix look{};
    look.m[0] = {wrap16(side.x), wrap16(side.y), wrap16(side.z)};
    look.m[1] = {wrap16(upward.x), wrap16(upward.y), wrap16(upward.z)};
    look.m[2] = {wrap16(forward.x), wrap16(forward.y), wrap16(forward.z)};
    look.t = -applyMatrix(look, eye);
    return look;
}

} // namespace corvath
