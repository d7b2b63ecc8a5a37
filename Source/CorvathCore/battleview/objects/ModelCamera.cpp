/*
 * Drives the battle camera from up to nine tracks, each holding a channel with a start, a goal and
 * a duration. A step moves the running tracks in number order: most outputs are plain parameters
 * such as angles and distances, and the target and the eye are built from those parameters, so a
 * lower track's new value is seen by a higher one in the same step. Goals can be fixed points or
 * follow objects, and the eye is also kept out of objects and above the floor. A fault stops the
 * whole step, so helpers return none or leave the fault to be tested by their caller.
 */
#include "battleview/objects/ModelCamera.h"

#include "battleview/BattleMachine.h"
#include "battleview/files/StageRecord.h"
#include "battleview/objects/ObjectOperations.h"
#include "battleview/objects/RulesReads.h"
#include "battleview/stage/StageFloor.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

// Slots 0 to 10 are the ones that can push the eye; keepEyeClear looks at no others.
constexpr u32 kCombatantSlots = 11;
/// How far outside an object's radius the eye is kept.
constexpr s32 kEyeClearance = 128;
constexpr s32 kFloorSearchDepth = 5;

bool isFixedGoal(u8 mode)
{
    return (mode & static_cast<u8>(CameraTrackMode::FixedGoal)) != 0;
}

// Wraps instead of clamping: 40000 becomes -25536.
s16 low16(s32 value)
{
    return static_cast<s16>(value);
}

ShortVector rootPlace(const ObjectSlot& slot)
{
    const LongVector& t = slot.root().translation;
    return {low16(t.x), low16(t.y), low16(t.z)};
}

// The quotient is returned even after a fault, so callers test faulted() before the result reaches
// the camera.
s32 divide(BattleObjects& objects, s32 a, s32 b)
{
    return objects.checkedDivide(a, b).quotient;
}

/// Where the track's goal is this step; none when a fault ends the step.
std::optional<ShortVector> trackGoal(BattleMachine& machine, const AnimationChannel& channel)
{
    // For a fixed goal b is the point itself. Otherwise b.x is a slot, b.y a height above it and
    // b.z a second slot, negative for none.
    if (isFixedGoal(channel.mode))
        return channel.b;
    const std::optional<ShortVector> place = cameraSlotPlace(machine, channel.b.x);
    if (!place)
        return std::nullopt;
    const s16 height = channel.b.y;
    s32 x = place->x, y = place->y - height, z = place->z;
    if (const s16 second = channel.b.z; second >= 0) {
        ShortVector other{};
        // An object in use gives its root; otherwise the slot's place is read, and a zero vector
        // is used if there is none. A fault is caught below.
        const ObjectSlot* held = slotRecord(machine, static_cast<u32>(second));
        if (held && held->inUse != 0)
            other = rootPlace(*held);
        else if (!machine.objects.faulted())
            other = cameraSlotPlace(machine, second).value_or(ShortVector{});
        x = (x + other.x) / 2;
        // The height is taken off both places before halving, so the full height remains: -100 and
        // -300 with a height of 50 give -250.
        y = (y + other.y - height) / 2;
        z = (z + other.z) / 2;
    }
    if (machine.objects.faulted())
        return std::nullopt;
    return ShortVector{low16(x), low16(y), low16(z)};
}

// Lifts the goal by the target height and moves it back along the offset angle: at angle 0 with a
// reach of 500, z falls by 500 and x stays.
ShortVector offsetTarget(const ModelCameraTracks& tracks, ShortVector goal)
{
    const s32 angle = tracks.parameters[static_cast<size_t>(CameraTrack::TargetOffsetAngle)];
    const s32 reach = tracks.parameters[static_cast<size_t>(CameraTrack::TargetOffsetDistance)];
    goal.y = low16(goal.y - tracks.parameters[static_cast<size_t>(CameraTrack::TargetHeight)]);
    goal.x = low16(goal.x + (-(rsin(angle) * reach) / 4096));
    goal.z = low16(goal.z + (-(rcos(angle) * reach) / 4096));
    return goal;
}

/// The eye pushed out of the biggest object it stands inside, whose top is above it.
void keepEyeClear(BattleMachine& machine, ShortVector& eye, s32 towardX, s32 towardZ)
{
    BattleObjects& objects = machine.objects;
    std::optional<s16> chosen;
    // Every object is tested against the unmoved eye, so pushes do not add up; the one with the
    // largest clearance wins.
    ShortVector pushed = eye;
    for (u32 k = 0; k < kCombatantSlots; ++k) {
        const s32 radius = objectRadius(machine, k);
        const ObjectSlot& slot = objects.slots[k];
        if (slot.inUse == 0 || slot.active == 0 || slot.bones.empty())
            continue;
        const ShortVector root = rootPlace(slot);
        // y grows downward, so the top is root.y minus the height: with a root at 0 and a height
        // of 300, an eye at -400 is above it and is left alone.
        if (!(root.y - objectHeight(machine, k) < eye.y))
            continue;
        const s16 clearance = low16(radius + kEyeClearance);
        if (chosen && !(clearance > *chosen))
            continue;
        // The circle's centre is shifted away from the target by the caller's offset, not placed
        // on the root.
        const s32 cx = root.x - towardX, cz = root.z - towardZ;
        const s16 ox = low16(eye.x - cx), oz = low16(eye.z - cz);
        // The added 1 keeps the divisor above zero when the eye is exactly on the centre.
        const s32 distance = objects.vectorLength({ox, 0, oz}) + 1;
        if (distance < clearance) {
            chosen = clearance;
            // Stretches the offset to the clearance: 100 at distance 101 with a clearance of 328
            // becomes 324.
            pushed.x = low16(cx + divide(objects, ox * clearance, distance));
            pushed.z = low16(cz + divide(objects, oz * clearance, distance));
        }
    }
    eye.x = pushed.x;
    eye.z = pushed.z;
}

/// The floor under the point the eye looks at, found again once for each frame value while the point is on the
/// stage.
s16 floorUnderLook(BattleMachine& machine, u16 frameValue)
{
    BattleObjects& objects = machine.objects;
    ModelCameraTracks& tracks = objects.cameraTracks;
    const ShortVector& eye = machine.camera.eye;
    const ShortVector& target = machine.camera.target;
    // The look point lies about 512 units from the eye toward the target, with the vertical part
    // cut to a quarter so that it stays flatter than the real line of sight.
    const s32 gx = target.x - eye.x, gy = (target.y - eye.y) / 4, gz = target.z - eye.z;
    const s32 length = objects.vectorLength({gx, gy, gz}) + 1;
    ShortVector look{low16(eye.x + divide(objects, gx << 9, length)), low16(eye.y + divide(objects, gy << 9, length)),
                     low16(eye.z + divide(objects, gz << 9, length))};
    if (!objects.stageRecord || !objects.floor)
        return tracks.floorHeight;
    // Four signed 16-bit limits are packed in one word: 0 is the upper x, 1 the lower x, 2 the
    // lower z and 3 the upper z.
    const u64 bounds = objects.stageRecord->floorBounds();
    const auto bound = [&](u32 n) { return static_cast<s16>(bounds >> (16 * n)); };
    const bool onStage = bound(1) < look.x && look.x < bound(0) && bound(2) < look.z && look.z < bound(3);
    if (!onStage || frameValue == tracks.floorFrame)
        return tracks.floorHeight;
    // Stored before the search, so a search that finds nothing is not repeated for this frame
    // value and the last height stays in use.
    tracks.floorFrame = frameValue;
    StageFloor& floor = *objects.floor;
    // Searches near the last triangle found, then goes through the floor linearly if that fails.
    s32 triangle = floor.findCellNear(look, tracks.floorHint, kFloorSearchDepth).value_or(-1);
    if (triangle < 0)
        triangle = floor.findCellLinear(look);
    if (triangle >= 0) {
        tracks.floorHint = static_cast<s16>(triangle);
        floor.heightAt(look, triangle);
        tracks.floorHeight = look.y;
    }
    return tracks.floorHeight;
}

ShortVector orbitEye(BattleMachine& machine, ShortVector goal, u16 frameValue)
{
    BattleObjects& objects = machine.objects;
    const ModelCameraTracks& tracks = objects.cameraTracks;
    const auto parameter = [&](CameraTrack track) { return s32{tracks.parameters[static_cast<size_t>(track)]}; };
    const s32 pitch = parameter(CameraTrack::EyePitch), yaw = parameter(CameraTrack::EyeYaw);
    const s32 distance = parameter(CameraTrack::EyeDistance);
    // Pitch splits the distance into a rise and a level part, and yaw turns the level part: at
    // pitch 0, yaw 0 and distance 1000 the eye is 1000 below the goal in z.
    const s32 rise = (rsin(pitch) * distance) / 4096;
    const s32 across = -((rcos(pitch) * distance) / 4096);
    ShortVector eye{low16(goal.x + (rsin(yaw) * across) / 4096),
                    low16(goal.y - (parameter(CameraTrack::EyeHeight) + rise)),
                    low16(goal.z + (rcos(yaw) * across) / 4096)};

    const ShortVector& target = machine.camera.target;
    const s16 dx = low16(target.x - eye.x), dz = low16(target.z - eye.z);
    const s32 length = objects.vectorLength({dx, 0, dz}) + 1;
    // About 85 units toward the target (512 / 6), which keepEyeClear uses to shift its circles.
    const s32 towardX = divide(objects, dx << 9, length) / 6, towardZ = divide(objects, dz << 9, length) / 6;
    keepEyeClear(machine, eye, towardX, towardZ);
    // With y growing downward, the smaller value keeps the eye from sinking under the floor. The
    // floor is looked up from the camera's previous eye, as the new one is not stored yet.
    eye.y = std::min(eye.y, floorUnderLook(machine, frameValue));
    return eye;
}

/// Moves the track one step toward its goal; none when a fault ends the step.
std::optional<ShortVector> moveTrack(BattleObjects& objects, AnimationChannel& channel, const ShortVector& goal)
{
    ShortVector result = channel.a;
    // A chase moves the start itself by a share of what is left, so it slows down: 100 away over 8
    // frames moves 12, then 11. It ends when no axis moves, which truncation brings about once
    // less than `frames` is left.
    if ((channel.mode & static_cast<u8>(CameraTrackMode::Chase)) != 0) {
        bool moved = false;
        for (size_t axis = 0; axis < 3; ++axis) {
            const s16 step = low16(divide(objects, goal[axis] - channel.a[axis], channel.frames));
            result[axis] = low16(channel.a[axis] + step);
            moved = moved || step != 0;
        }
        if (moved) {
            channel.a = result;
            channel.frame = 0;
        } else {
            channel.frame = channel.frames;
        }
    } else {
        // Otherwise the start stays put and the share is (frame + 1) / frames, so the last step
        // lands on the goal: 0 to 100 over 4 frames gives 25, 50, 75, 100.
        const s32 t = static_cast<s16>(channel.frame + 1);
        for (size_t axis = 0; axis < 3; ++axis)
            result[axis] = low16(channel.a[axis] + divide(objects, (goal[axis] - channel.a[axis]) * t, channel.frames));
    }
    if (objects.faulted())
        return std::nullopt;
    return result;
}

void outputTrack(BattleMachine& machine, u32 track, const ShortVector& value)
{
    if (track == static_cast<u32>(CameraTrack::Target))
        machine.camera.target = value;
    else if (track == static_cast<u32>(CameraTrack::Eye))
        machine.camera.eye = value;
    else
        machine.objects.cameraTracks.parameters[track] = value.x;
}

/// One step of one track; false when a fault ends the camera's step.
bool stepTrack(BattleMachine& machine, u32 track, u16 frameValue)
{
    BattleObjects& objects = machine.objects;
    ModelCameraTracks& tracks = objects.cameraTracks;
    const bool aims = track >= static_cast<u32>(CameraTrack::Target);
    std::optional<ShortVector> goal = trackGoal(machine, objects.channels[tracks.channels[track]]);
    if (!goal)
        return false;
    if (track == static_cast<u32>(CameraTrack::Target))
        goal = offsetTarget(tracks, *goal);
    else if (track == static_cast<u32>(CameraTrack::Eye))
        goal = orbitEye(machine, *goal, frameValue);
    if (objects.faulted())
        return false;

    AnimationChannel& channel = objects.channels[tracks.channels[track]];
    // On a cut the start becomes the goal, so either kind of move gives the goal at once.
    // Parameter tracks are not cut.
    if (aims && objects.cameraCut != 0)
        channel.a = *goal;
    const std::optional<ShortVector> result = moveTrack(objects, channel, *goal);
    if (!result)
        return false;
    channel.frame = static_cast<s16>(channel.frame + 1);
    const bool watched = channel.owner == objects.watchedCameraTag;
    if (channel.frame < channel.frames) {
        if (watched)
            objects.cameraStatus |= 1;
    } else if (!aims) {
        // Bit 1 reports a watched parameter track that ended, bit 0 a watched track still running.
        if (watched)
            objects.cameraStatus |= 2;
        objects.releaseChannel(tracks.channels[track]);
    } else {
        // Target and eye keep their channel and repeat their last frame, so they go on following a
        // goal that moves.
        channel.frame = static_cast<s16>(channel.frames - 1);
    }
    outputTrack(machine, track, *result);
    return true;
}

} // namespace

void startCameraTrack(BattleMachine& machine, u32 track, u8 mode, u8 tag, const CameraTrackKey& key, s16 duration)
{
    if (machine.camera.held)
        return;
    BattleObjects& objects = machine.objects;
    if (track >= ModelCameraTracks::kTrackCount) {
        objects.raiseFault("the model camera starts track ", track, ", past its nine");
        return;
    }
    // A track that already has a channel reuses it, so a new key replaces the move under way. With
    // no channel to be had, the key is dropped.
    s32& channel = objects.cameraTracks.channels[track];
    if (channel == kNoChannel)
        channel = objects.channels.take();
    if (channel == kNoChannel)
        return;
    objects.channels[channel] = {
        .inUse = true, .mode = mode, .owner = tag, .a = key.start, .b = key.end, .frame = 0, .frames = duration};
}

void releaseCameraTracks(BattleMachine& machine)
{
    for (s32& channel : machine.objects.cameraTracks.channels)
        if (channel != kNoChannel)
            machine.objects.releaseChannel(channel);
}

void stepModelCamera(BattleMachine& machine, s32 steps, u16 frameValue)
{
    BattleObjects& objects = machine.objects;
    // Cleared once per call, so the bits gather over all its steps.
    objects.cameraStatus = 0;
    for (s32 step = 0; step < steps; ++step)
        for (u32 track = 0; track < ModelCameraTracks::kTrackCount; ++track) {
            if (objects.faulted())
                return;
            if (objects.cameraTracks.channels[track] != kNoChannel && !stepTrack(machine, track, frameValue))
                return;
        }
    // The cut lasts through every step of the call, and stays set if a fault ends it early.
    if (!objects.faulted())
        objects.cameraCut = 0;
}

std::optional<ShortVector> cameraSlotPlace(BattleMachine& machine, s32 slot)
{
    // The unsigned cast turns a negative slot into a large number, so one test covers both ends.
    if (static_cast<u32>(slot) >= kObjectSlotCount) {
        machine.objects.raiseFault("the model camera follows slot ", slot, ", past the objects' slots");
        return std::nullopt;
    }
    const ObjectSlot& held = machine.objects.slots[static_cast<size_t>(slot)];
    if (held.inUse == 1 && !held.bones.empty())
        return rootPlace(held);
    return readSlotPlace(machine, slot);
}

} // namespace corvath
