// Handing the camera to scripts and back, its tilt, zoom and bounds, and what it sees.
#include "fieldscript/instructions/CameraSetUp.h"

#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"

namespace corvath {

namespace {

// Passes the camera between following and script control, and sets its zoom, tilt, distance,
// bounds and followed actor. cameraScriptMode takes it over, and cameraFollowMode gives it back,
// either at once or through the Returning mode. Gradual changes are tweens made here and each is
// paired with a flag on the camera, while changes without frames also set or extend snapFrames.
// The last handlers only look: they read out a camera point or test whether an actor is in the
// picture.
CameraTween makeTween(s32 from, s32 to, s32 frames)
{
    // Start and step are in 16.16: from 100 to 140 in 8 frames the step is 5 << 16. The frames are
    // the divisor, so callers must not pass 0.
    return {wrap16(frames), from << 16, divide((to - from) << 16, frames)};
}

void cameraScriptMode(Instruction& in)
{
    constexpr s32 kScriptedEasing = 12;
    FieldCamera& camera = in.state.camera;
    camera.mode = CameraMode::Scripted;
    camera.flags.set(CameraFlag::NoTurning);
    camera.orbitScale = kFixedOne;
    camera.targetSpeed = camera.eyeSpeed = kScriptedEasing;
    // The script's registers begin at the present view, so a script that reads them and changes
    // them a little starts from what is on screen.
    camera.scriptHeading = camera.heading;
    camera.scriptTilt = camera.tilt;
    // The zoom is folded into the distance: at half scale, 600 is handed over as 300.
    camera.scriptDistance = camera.distanceScale * camera.distance >> kFixedShift;
    in.extendBudget(4);
    in.next();
}

void handCameraBack(const Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // With an easing the script goes on while the camera travels. NoTurning stays set, and a later
    // cameraFollowMode waits for the arrival and clears it.
    if (const s32 easing = in.value(0); easing != 0) {
        camera.mode = CameraMode::Returning;
        camera.targetSpeed = camera.eyeSpeed = easing;
        return in.next();
    }
    camera.mode = CameraMode::Follow;
    camera.flags.clear(CameraFlag::NoTurning);
    camera.snapFrames = kSnapFrames;
    // The game advances twice here, and its scripts may count on the three bytes being passed over.
    in.actor.pc = in.nextPc() + in.length();
}

/// While the camera is on its way back, this is run again until it has arrived.
void cameraFollowMode(Instruction& in)
{
    switch (in.state.camera.mode) {
    // This is also where turning is allowed again after a return with easing, as handCameraBack
    // clears the flag only when it switches at once.
    case CameraMode::Follow: in.state.camera.flags.clear(CameraFlag::NoTurning); return in.next();
    case CameraMode::Scripted: return handCameraBack(in);
    // Without next() the script stays on this instruction until the mode has changed.
    case CameraMode::Returning: return;
    }
}

void cameraSetSmoothing(Instruction& in)
{
    // The speeds are used as divisors, so 0 is replaced by 1, the quickest.
    const auto neverZero = [](s32 divisor) { return divisor != 0 ? divisor : 1; };
    in.state.camera.targetSpeed = neverZero(in.value(0));
    in.state.camera.eyeSpeed = neverZero(in.value(1));
    in.extendBudget(1);
    in.next();
}

void cameraZoom(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // Starts from the present scale, so a zoom begun during another one does not jump.
    camera.distanceScaleTween = makeTween(camera.distanceScale, in.value(0), framesOrSnap(camera, in.byte(1)));
    camera.flags.set(CameraFlag::ZoomTween);
    in.next();
}

/// The frames are the flags byte's spare bits.
void cameraPitch(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // Seven bits leave room for 127 frames at most.
    const s32 frames = in.flagsByte() & 0x7F;
    // Zero frames still goes through the tween, as a single step, and asks for a snap so that the
    // view does not lag behind.
    if (frames == 0)
        camera.snapFrames = kSnapFrames;
    camera.tiltTween = makeTween(camera.tilt, in.value(0), frames != 0 ? frames : 1);
    camera.flags.set(CameraFlag::TiltTween);
    in.next();
}

void cameraScreenDistance(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    const s32 goal = in.value(0);
    if (const s32 frames = in.value(1); frames != 0) {
        camera.distanceTween = makeTween(camera.distance, goal, frames);
        camera.flags.set(CameraFlag::DistanceTween);
    } else {
        // Stops a tween that is still running, which would otherwise overwrite the distance set
        // below.
        camera.distanceTween.frames = 0;
        // Added to the snap frames still to come, where the other handlers here set the count.
        camera.snapFrames += kSnapFrames;
        camera.distance = goal;
    }
    camera.flags.clear(CameraFlag::Bit13);
    in.next();
}

void cameraSet(Instruction& in)
{
    FieldCamera& camera = in.state.camera;
    // Heading, target and total are set as one, so no part of an earlier turn is left between
    // them.
    camera.headingTarget = camera.heading = headingOfCode(in.value(0));
    camera.headingTotal = camera.heading << 16;
    camera.tilt = in.signedBits(1);
    camera.distance = in.value(2);
    // The projection takes its distance from here, and ifActorOnScreen measures with it, so the
    // two are set together.
    in.state.projection.projectionDistance = wrap16(camera.distance);
    in.next();
}

void setCameraFollowY(Instruction& in)
{
    in.state.camera.keepTargetHeight = in.byte(0) != 0;
    in.next();
}

void setCameraFollowActor(Instruction& in)
{
    in.state.camera.cameraActor = static_cast<u8>(in.actorNumber(0));
    in.next();
}

void setCameraBounds(Instruction& in)
{
    // The fourth edge is given with its sign reversed: 100 is kept as -100.
    in.state.camera.region = {wrap16(in.word(0)), wrap16(in.word(1)), wrap16(in.word(2)), wrap16(-in.word(3))};
    in.next();
}

void setCameraLockMask(Instruction& in)
{
    in.state.camera.sectorsBlocked = static_cast<u8>(in.value(0));
    in.next();
}

void waitCameraFlags(Instruction& in)
{
    // The mask is one byte, so only the lowest eight camera flags can be waited for.
    in.waitUntil((in.state.camera.flags.bits() & in.byte(0)) == 0);
}

template <LongVector FieldCamera::*Point>
void getCameraPoint(Instruction& in)
{
    // The shift drops the fraction and rounds down, so -1.5 is read as -2.
    in.storePoint(0, in.state.camera.*Point >> 16);
    in.extendBudget(1);
    in.next();
}

/// Whether the actor's origin lies more than `Margin` pixels inside the picture. While a map settles it always does.
template <s32 Margin>
void ifActorOnScreen(Instruction& in)
{
    if (in.state.input.inputBlocked != 0)
        return in.next();
    const u32 number = in.actorNumberOrFirstMember(0);
    const ActorSlot* const slot = in.state.findSlot(number);
    if (!slot)
        return in.fault(FieldFault::NoSuchActor, number);

    // Joining the camera's matrix with the slot's lets the zero vertex below stand for the actor's
    // own origin. The offsets move the result from the optical axis to picture coordinates.
    const GteContext context{.rotation = composeMatrix(in.state.projection.cameraGte, slot->current),
                             .offsetX = kPictureCentreX << 16,
                             .offsetY = kPictureCentreY << 16,
                             .projection = static_cast<u16>(in.state.projection.projectionDistance)};
    const ProjectedVertex origin = projectVertex(context, {});
    // Both comparisons are strict: with a margin of 32, x runs from 33 to kPictureWidth - 33.
    // branch() settles where the script goes on, so there is no next().
    in.branch(origin.x > Margin && origin.x < kPictureWidth - Margin && origin.y > Margin &&
              origin.y < kPictureHeight - Margin);
    in.yield();
}

constexpr HandlerRow kRows[] = {
    {Opcode::CameraScriptMode, cameraScriptMode},
    {Opcode::CameraFollowMode, cameraFollowMode},
    {Opcode::CameraSetSmoothing, cameraSetSmoothing},
    {Opcode::CameraZoom, cameraZoom},
    {Opcode::CameraPitch, cameraPitch},
    {Opcode::CameraScreenDistance, cameraScreenDistance},
    {Opcode::CameraSet, cameraSet},
    {Opcode::SetCameraFollowY, setCameraFollowY},
    {Opcode::SetCameraFollowActor, setCameraFollowActor},
    {Opcode::SetCameraBounds, setCameraBounds},
    {Opcode::SetCameraLockMask, setCameraLockMask},
    {Opcode::WaitCameraFlags, waitCameraFlags},
    {Opcode::GetCameraTarget, getCameraPoint<&FieldCamera::targetGoal>},
    {Opcode::GetCameraEye, getCameraPoint<&FieldCamera::eyeGoal>},
    {Opcode::GetCameraTargetNow, getCameraPoint<&FieldCamera::target>},
    {Opcode::GetCameraEyeNow, getCameraPoint<&FieldCamera::eye>},
    {Opcode::IfActorOnScreen, ifActorOnScreen<0>},
    {Opcode::IfActorInScreenMargin, ifActorOnScreen<32>},
};

} // namespace

HandlerRows cameraSetUpInstructions()
{
    return kRows;
}

} // namespace corvath
