/*
 * Keeps a latch that tells whether the camera has jumped. With no pad-controlled actor it is set
 * at once; while exitArea is nonzero it can only become set; otherwise a blank picture or enough
 * frames of control clear it. Calls are counted as frames.
 */
#include "field/camera/CameraCut.h"

#include "field/state/FieldState.h"
#include "graphics/colour/Rgb.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kFramesToForgetCut = 7;

bool hidesPicture(const ColourTween& fade)
{
    return fade.active && fade.mode == ColourTween::kDarkens && packFixedColour(fade.colour) == Rgb::grey(255).word();
}

bool isPadControlled(const FieldActor& actor)
{
    return actor.flags.has(ActorFlag::PadControlled);
}

bool isTalking(const FieldActor& actor)
{
    return std::ranges::any_of(actor.threads,
                               [](const ThreadSlot& thread) { return !thread.isIdle() && thread.entry == kTalkEntry; });
}

} // namespace

void updateCameraCut(CameraCutLatch& latch, const FieldState& state)
{
    if (std::ranges::none_of(state.actors, isPadControlled)) {
        latch.frames = 0;
        latch.cut = true;
        return;
    }
    const bool blank = state.input.inputBlocked || hidesPicture(state.vramRequests.fade) ||
                       hidesPicture(state.vramRequests.screenFade);
    const bool scripted = state.camera.mode == CameraMode::Scripted;
    if (state.control.exitArea != 0) {
        latch.frames = 0;
        // lastNotScripted is not updated on this path, so it still tells of the last frame with
        // control.
        if (!latch.cut && std::ranges::none_of(state.actors, isTalking))
            latch.cut = blank || (scripted && latch.lastNotScripted);
        return;
    }
    latch.lastNotScripted = !scripted;
    // Counting from 0, seven calls keep the cut and the eighth clears it; the count then rests at
    // 8.
    if (blank || latch.frames >= kFramesToForgetCut)
        latch.cut = false;
    latch.frames = std::min(latch.frames, kFramesToForgetCut) + 1;
}

} // namespace corvath
