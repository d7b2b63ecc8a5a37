// The straight paths of the camera's target and eye, their four end points, and orbits to place those on.
#include "field/camera/CameraGeometry.h"
#include "fieldscript/run/MoveHelpers.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

/// Setting up a shot takes many of these instructions, so they cost the run nothing.
void nextForFree(const Instruction& in)
{
    in.extendBudget(1);
    in.next();
}

LongVector readCameraPoint(const Instruction& in, size_t firstOperand)
{
    // Path points are held in 16.16 and scripts give whole units, so 5 becomes 327680. Whatever
    // hands a point back to a script shifts it down again.
    return toLongVector(in.point(firstOperand)) << 16;
}

template <CameraPoint Point>
void setPoint(Instruction& in)
{
    in.state.camera.pathPoints[Point] = readCameraPoint(in, 0);
    nextForFree(in);
}

template <CameraPoint Point, LongVector FieldCamera::*Goal>
void setPointToGoal(Instruction& in)
{
    // The goals are already in 16.16, so they are copied without a shift.
    in.state.camera.pathPoints[Point] = in.state.camera.*Goal;
    nextForFree(in);
}

template <CameraPoint Point>
void setPointToActor(Instruction& in)
{
    // The position is copied once, so the end point stays put if the actor walks on. Without an
    // actor the script does not advance.
    if (const FieldActor* const actor = in.state.requireActor(in.actorNumberOrFirstMember(0))) {
        in.state.camera.pathPoints[Point] = actor->position;
        nextForFree(in);
    }
}

void cameraPathFromCurrent(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // Start and end of each path become equal, so neither path has any length until a later
    // instruction moves one of its ends.
    camera.pathPoints = {camera.targetGoal, camera.targetGoal, camera.eyeGoal, camera.eyeGoal};
    nextForFree(in);
}

void getCameraSlot(Instruction& in)
{
    if (in.requireIndex(in.byte(0), kCameraPointCount)) {
        in.storePoint(1, in.state.camera.pathPoints[in.byte(0)] >> 16);
        nextForFree(in);
    }
}

void copyCameraSlot(Instruction& in)
{
    if (!in.requireIndex(in.byte(0), kCameraPointCount))
        return;
    // The two indices are treated differently: a bad source has stopped the instruction above,
    // while a bad destination just copies nothing and the script goes on.
    if (in.byte(1) < kCameraPointCount)
        in.state.camera.pathPoints[in.byte(1)] = in.state.camera.pathPoints[in.byte(0)];
    nextForFree(in);
}

/// From a centre to the point that three operands give as yaw, pitch in degrees and radius; 16.16.
LongVector orbitOffset(const Instruction& in, size_t firstOperand)
{
    // 4096 / 360 in 8.8.
    constexpr s32 kAnglePerDegree = 2912;
    const s16 yaw = in.signedBits(firstOperand);
    // The three quarter turns make pitch 0 level, since the cosine that gives the height is then
    // 0. A pitch of 90 adds 262080 >> 8 = 1023, one short of a quarter turn, which puts the point
    // nearly straight above.
    const s32 pitch = (in.value(firstOperand + 1) * kAnglePerDegree >> 8) + 3 * kQuarterTurn;
    const s32 radius = in.value(firstOperand + 2) * 32;
    // The result reaches twice as far as the operand. With radius 100, a cosine of 4096 and an
    // orbitScale of 4096: 4096 * 3200 >> 16 is 200, and 200 * 4096 << 4 is 200 in 16.16. Height is
    // negative upward.
    const s32 up = (-(rcos(pitch) * radius) >> 16) * in.state.camera.orbitScale << 4;
    const s32 forward = (rsin(pitch) * radius >> 16) * in.state.camera.orbitScale << 4;
    // The matrix turns about the vertical alone, so only x and z are taken from it and the height
    // is returned as it was worked out.
    const LongVector turned = applyMatrixLong(makeRotationMatrix({0, yaw, 0}), {0, -up, -forward});
    return {turned.x, up, turned.z};
}

void orbitPoint(Instruction& in)
{
    const LongVector centre = readCameraPoint(in, 0);
    in.storePoint(7, (centre + orbitOffset(in, 3)) >> 16);
    nextForFree(in);
}

void orbitCameraSlot(Instruction& in)
{
    if (in.requireIndex(in.byte(0), kCameraPointCount)) {
        // The point is only the centre here. The result goes to the script's variables, and the
        // path keeps its ends.
        in.storePoint(5, (in.state.camera.pathPoints[in.byte(0)] + orbitOffset(in, 1)) >> 16);
        nextForFree(in);
    }
}

/// The yaw, pitch and radius that would orbit the eye's end point round the target's.
void getCameraOrbit(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    const LongVector toTarget = camera.pathPoints[kTargetPathEnd] - camera.pathPoints[kEyePathEnd];
    const LongVector toEye = -toTarget >> 16;
    // This precedes all writes, so when no length can be had the camera and the script's variables
    // are left as they were.
    const std::optional<s32> length = vectorLength(in.state, toEye.x, toEye.y, toEye.z);
    if (!length)
        return;
    // The stored radius holds for a scale of one. Under another scale an orbit made from it would
    // come out at a different distance.
    camera.orbitScale = kFixedOne;
    const ArctangentTable& table = *in.state.links.atanTable;
    const s32 fromAbove = ratan2(vectorLength2d(toEye.x, toEye.z), toTarget.y >> 16, table);
    // The mask brings a negative difference back into a single turn.
    in.store(0, (3 * kQuarterTurn - ratan2(toTarget.z, toTarget.x, table)) & kAngleMask);
    // 45 / 512 is 360 / 4096, so the product is in degrees, counted down from above. A quarter
    // turn, 1024, gives -90 and stores 1, and an angle of 0 stores 91.
    in.store(1, (fromAbove * -45 >> 9) + 91);
    // Half the length, because orbitOffset doubles its radius.
    in.store(2, *length / 2);
    nextForFree(in);
}

/// What belongs to one of the two paths.
struct PathParts {
    CameraPath& path;
    CameraPathFlag flag;
    const LongVector& start;
    const LongVector& end;
    LongVector& current;
    s32& easing;
};

// The members refer straight into the camera, so the planners change it even through a const
// PathParts, and the result must not outlive it.
PathParts partsOf(FieldCamera& camera, bool isEye)
{
    const auto& points = camera.pathPoints;
    if (isEye)
        return {camera.eyePath,      CameraPathFlag::Eye, points[kEyePathStart],
                points[kEyePathEnd], camera.eye,          camera.eyeSpeed};
    return {camera.targetPath,      CameraPathFlag::Target, points[kTargetPathStart],
            points[kTargetPathEnd], camera.target,          camera.targetSpeed};
}

void planByFrames(const PathParts& parts, s32 frames)
{
    // Zero frames would be a zero divisor. It becomes a path of one step, with the easing put to 1
    // so that smoothing does not draw it out.
    if (frames == 0)
        frames = parts.easing = 1;
    // Both ends are in 16.16, so the step keeps its fraction: 10 units in 4 frames is 163840, or
    // 2.5 a frame.
    for (size_t axis = 0; axis < 3; ++axis)
        parts.path.step[axis] = divide(parts.end[axis] - parts.start[axis], frames);
    parts.path.frames = wrap16(frames);
}

/// At a speed of 0 the frames come out as -1, and the path stands while they count down through all 16 bits.
bool planBySpeed(FieldState& state, const PathParts& parts, s32 speed)
{
    const LongVector back = (parts.start - parts.end) >> 16;
    const std::optional<s32> length = vectorLength(state, back.x, back.y, back.z);
    if (!length)
        return false;
    const LongVector unit = normalizeVector(back);
    // The vector points from end to start, and the minus sign turns it round. A unit vector has
    // 4096 for one, and 16 times that is one in 16.16, so speed counts units a frame.
    for (size_t axis = 0; axis < 3; ++axis)
        parts.path.step[axis] = unit[axis] * (speed * -16);
    // A length of 100 at speed 8 takes 12 frames.
    parts.path.frames = wrap16(divide(*length, speed));
    return true;
}

void cameraPathMove(Instruction& in)
{
    enum class Mode : u8 { Eye = 0x01, BySpeed = 0x02, Unknown = 0x0C, JumpsToStart = 0x80 };
    const auto mode = Flags<Mode>::fromBits(in.byte(0));
    if (mode.has(Mode::Unknown))
        return in.next();

    const PathParts parts = partsOf(in.state.camera, mode.has(Mode::Eye));
    if (!mode.has(Mode::BySpeed))
        planByFrames(parts, in.value(1));
    else if (!planBySpeed(in.state, parts, in.value(1)))
        return;
    // The path's own position begins at the start in either case. The point in use moves there at
    // once only if the mode asks for it.
    parts.path.position = parts.start;
    in.state.camera.pathFlags.set(parts.flag);
    if (mode.has(Mode::JumpsToStart))
        parts.current = parts.start;
    in.next();
}

void waitCameraPath(Instruction& in)
{
    Flags<CameraPathFlag> busy;
    busy.set(CameraPathFlag::Target, in.state.camera.targetPath.frames != 0);
    busy.set(CameraPathFlag::Eye, in.state.camera.eyePath.frames != 0);
    // The operand picks the paths to wait for, so a path outside the mask does not hold the
    // script, and a mask of 0 passes at once.
    in.waitUntil((busy.bits() & in.bits(0)) == 0);
    in.yield();
}

constexpr HandlerRow kRows[] = {
    {Opcode::CamTargetFrom, setPoint<kTargetPathStart>},
    {Opcode::CamTargetTo, setPoint<kTargetPathEnd>},
    {Opcode::CamEyeFrom, setPoint<kEyePathStart>},
    {Opcode::CameraSetEyeEnd, setPoint<kEyePathEnd>},
    {Opcode::CamTargetFromCurrent, setPointToGoal<kTargetPathStart, &FieldCamera::targetGoal>},
    {Opcode::CamEyeFromCurrent, setPointToGoal<kEyePathStart, &FieldCamera::eyeGoal>},
    {Opcode::CamTargetToActor, setPointToActor<kTargetPathEnd>},
    {Opcode::CamEyeToActor, setPointToActor<kEyePathEnd>},
    {Opcode::CameraPathFromCurrent, cameraPathFromCurrent},
    {Opcode::GetCameraSlot, getCameraSlot},
    {Opcode::CopyCameraSlot, copyCameraSlot},
    {Opcode::OrbitPoint, orbitPoint},
    {Opcode::OrbitCameraSlot, orbitCameraSlot},
    {Opcode::GetCameraOrbit, getCameraOrbit},
    {Opcode::CameraPathMove, cameraPathMove},
    {Opcode::WaitCameraPath, waitCameraPath},
};

} // namespace

HandlerRows cameraPathInstructions()
{
    return kRows;
}

} // namespace corvath
