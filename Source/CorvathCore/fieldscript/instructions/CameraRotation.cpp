// Turning, tilting and shaking the camera, and the view that is remembered for scripts.
#include "fieldscript/instructions/CameraSetUp.h"

namespace corvath {

namespace {

// Gives scripts the camera's heading, angles and shake. A turn goes through startTurn, which
// leaves a step and a frame count in the camera, and both turning instructions hold the script
// while that count is not 0. A shake is likewise left as steps and a count. The script's heading,
// tilt and distance are registers apart from the live values, so writing one here does not itself
// turn or move the camera.
template <CameraFlag Flag, bool On>
void switchCameraFlag(Instruction& in)
{
    in.state.camera.flags.set(Flag, On);
    in.next();
}

void getCameraDirection(Instruction& in)
{
    in.store(0, in.state.camera.octant());
    in.next();
}

void getCameraZoom(Instruction& in)
{
    in.store(0, in.state.camera.distance);
    in.next();
}

void startTurn(FieldCamera& camera, s32 eighths, s32 askedFrames)
{
    const s32 frames = framesOrSnap(camera, askedFrames);
    camera.turnFrames = wrap16(frames);
    camera.turnByButton = false;
    // The step is in 16.16: one eighth, 512, over 8 frames is 64 << 16. The frames come from
    // framesOrSnap because they are the divisor.
    camera.headingStep = divide(eighths * kEighthTurn << 16, frames);
}

void turnBeforeFirstFrame(FieldState& state, s32 code)
{
    FieldCamera& camera = state.camera;
    // Heading and target are set together, so no turn is left to run.
    camera.headingTarget = camera.heading = headingOfCode(code);
    // headingTotal is the heading in 16.16, and it follows here only when the option is on.
    if (state.options.fixes.initTurnTurnsWhole)
        camera.headingTotal = camera.heading << 16;
}

/// Waits for a running turn, and then takes the way of -3 to +4 eighths.
void cameraRotate(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // Asked for ahead of the branches, so the run gives way whether the camera turns, waits or is
    // set outright.
    in.yield();
    // Until initialisation is done the camera is simply put at the heading, and the frames operand
    // is not read.
    if (!in.state.run.initDone) {
        turnBeforeFirstFrame(in.state, in.value(0));
        return in.next();
    }
    if (camera.turnFrames != 0)
        return;
    // The game looks the way up in a table that has a row of eight codes for each of the camera's octants.
    constexpr s32 kTurnTableSize = kOctants * kOctants;
    const s32 code = in.value(0);
    // The check is on the place in the table, not on the code: code 8 passes at octant 0 as place
    // 8, but at octant 7 it is place 64 and is refused.
    if (!in.requireIndex(code + kOctants * camera.octant(), kTurnTableSize))
        return;
    // Adding 3 before the mask and taking it off after gives the short way. From octant 1 to code
    // 7, (7 - 1 + 3) & 7 is 1, so the turn is -2 eighths and not 6. A half turn comes out as +4.
    startTurn(camera, ((code - camera.octant() + 3) & kOctantMask) - 3, in.value(1));
    camera.headingTarget = headingOfCode(code);
    in.next();
}

void cameraTurnStep(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    in.yield();
    if (camera.turnFrames != 0)
        return;
    startTurn(camera, 1, in.value(0));
    // Counts on from the target and not from the heading, so rounding in the step does not build
    // up over several turns.
    camera.headingTarget += kEighthTurn;
    in.next();
}

/// The word is the value to set, or else the variable to read into.
template <auto Register>
void exchangeRegister(Instruction& in)
{
    // Operand 1 chooses the direction: anything but 0 writes the register, and 0 reads it into the
    // script's variable.
    if (in.byte(1) != 0)
        in.state.camera.*Register = in.word(0);
    else
        in.store(0, in.state.camera.*Register);
    in.extendBudget(1);
    in.next();
}

void getCameraParams(Instruction& in)
{
    in.store(0, in.state.camera.scriptHeading);
    in.store(1, in.state.camera.scriptTilt);
    in.store(2, in.state.camera.scriptDistance);
    in.extendBudget(1);
    in.next();
}

template <ShortVector FieldCamera::*Angles>
void setAngles(Instruction& in)
{
    in.state.camera.*Angles = in.point(0);
    in.next();
}

void cameraShake(Instruction& in)
{
    CameraShake& shake = in.state.camera.shake;
    const LongVector goal = toLongVector(in.point(0)) << 16;
    // The frame count is a divisor below, so 0 is taken as 1.
    const s32 frames = in.value(3) != 0 ? in.value(3) : 1;

    // The game as released works the depth's step out from the height's amplitude.
    LongVector from = shake.amplitudes;
    if (!in.state.options.fixes.shakeDepthFromItsOwn)
        from.z = from.y;
    // Steps run from the present amplitudes, so a shake begun while another is changing carries on
    // from where that one stands.
    for (size_t axis = 0; axis < 3; ++axis)
        shake.steps[axis] = divide(goal[axis] - from[axis], frames);
    shake.shakeOn = true;
    // A goal of zero on all three axes means the shake is to die out. It then gets two frames more
    // than asked: 10 become 12.
    shake.shakeEnd = goal == LongVector{};
    shake.shakeFrames = wrap16(shake.shakeEnd ? frames + 2 : frames);
    in.next();
}

constexpr HandlerRow kRows[] = {
    {Opcode::EnableCameraRotation, switchCameraFlag<CameraFlag::NoTurning, false>},
    {Opcode::DisableCameraRotation, switchCameraFlag<CameraFlag::NoTurning, true>},
    {Opcode::CameraGroundClampOff, switchCameraFlag<CameraFlag::NoGroundClamp, true>},
    {Opcode::CameraGroundClampOn, switchCameraFlag<CameraFlag::NoGroundClamp, false>},
    {Opcode::GetCameraDirection, getCameraDirection},
    {Opcode::GetCameraZoom, getCameraZoom},
    {Opcode::CameraRotate, cameraRotate},
    {Opcode::CameraTurnStep, cameraTurnStep},
    {Opcode::CameraTurnStep2, cameraTurnStep},
    {Opcode::CameraYawReg, exchangeRegister<&FieldCamera::scriptHeading>},
    {Opcode::CameraPitchReg, exchangeRegister<&FieldCamera::scriptTilt>},
    {Opcode::CameraDistanceReg, exchangeRegister<&FieldCamera::scriptDistance>},
    {Opcode::GetCameraParams, getCameraParams},
    {Opcode::SetCameraTilt, setAngles<&FieldCamera::extraAngles>},
    {Opcode::SetSceneRotation, setAngles<&FieldCamera::viewAngles>},
    {Opcode::CameraShake, cameraShake},
};

} // namespace

HandlerRows cameraRotationInstructions()
{
    return kRows;
}

} // namespace corvath
