#include "field/camera/CameraTurn.h"

#include "field/state/FieldCamera.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {

namespace {

constexpr s16 kTurnFrames = 8;
constexpr s32 kTurnStep = (kEighthTurn / kTurnFrames) << 16;

/// Whether the sector that lies `offset` from the camera's own is in the mask.
bool holdsSector(u8 mask, const FieldCamera& camera, s32 offset)
{
    return mask & facingBit((camera.heading >> kOctantShift) + offset);
}

void startTurn(FieldCamera& camera, s32 direction, bool byButton)
{
    camera.headingStep = direction * kTurnStep;
    camera.headingTarget += direction * kEighthTurn;
    camera.turnFrames = kTurnFrames;
    camera.turnByButton = byButton;
}

s32 towardNearerFreeSector(const FieldCamera& camera)
{
    for (s32 distance = 1; distance < kOctants; ++distance)
        for (const s32 direction : {1, -1})
            if (!holdsSector(camera.sectorsBlocked, camera, direction * distance))
                return direction;
    return 1;
}

void advanceTurn(FieldCamera& camera)
{
    camera.headingTotal += camera.headingStep;
    camera.heading = wrap16(--camera.turnFrames == 0 ? camera.headingTarget : camera.headingTotal >> 16);
}

/// A turn starts moving on the next tick, except that of R1, which takes its first step at once.
void chooseTurn(FieldCamera& camera, GameButtons buttons)
{
    // The camera may pass through a forced sector but not rest in it.
    if (holdsSector(camera.sectorsForced, camera, 0))
        return startTurn(camera, camera.headingStep == -kTurnStep ? -1 : 1, false);
    if (holdsSector(camera.sectorsBlocked, camera, 0))
        return startTurn(camera, towardNearerFreeSector(camera), false);
    if (camera.flags.has(CameraFlag::NoTurning))
        return;
    if (buttons.has(GameButton::L1) && !holdsSector(camera.sectorsBlocked, camera, -1))
        return startTurn(camera, -1, true);
    if (!buttons.has(GameButton::R1))
        return;
    if (holdsSector(camera.sectorsBlocked, camera, 1)) {
        camera.heading = wrap16(camera.headingTarget);
        return;
    }
    startTurn(camera, 1, true);
    advanceTurn(camera);
}

} // namespace

void cameraTurn(FieldCamera& camera, GameButtons buttons)
{
    // Without both masks the camera does not turn at all: a turn under way holds where it is.
    if (camera.sectorsForced == kNoCameraTurning || camera.sectorsBlocked == kNoCameraTurning)
        return;
    if (camera.turnFrames != 0)
        advanceTurn(camera);
    else
        chooseTurn(camera, buttons);
}

} // namespace corvath
