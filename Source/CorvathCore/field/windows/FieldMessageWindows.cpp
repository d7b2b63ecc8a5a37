/*
 * Looks up, closes and resets the message windows, and projects an actor's place to a point on the
 * screen. A request to close only sets a flag; the next expire acts on it, and also closes a
 * window whose text has ended. Both slotOf and expire skip windows that are not open, and close
 * clears that flag together with the text runtime and the window's bit in openMask.
 */
#include "field/windows/FieldMessageWindows.h"

#include "field/state/FieldState.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"

#include <algorithm>

namespace corvath {

s32 FieldMessageWindows::slotOf(u32 actor) const
{
    for (size_t slot = 0; slot < windows.size(); ++slot)
        if (windows[slot].open && windows[slot].owner == actor)
            return static_cast<s32>(slot);
    return -1;
}

void FieldMessageWindows::requestCloseOf(u32 actor)
{
    // Only the lowest-numbered open window of the actor is asked to close; when it owns none,
    // nothing happens.
    if (const s32 slot = slotOf(actor); slot >= 0)
        windows[slot].closeRequested = true;
}

bool FieldMessageWindows::anyOpen() const
{
    return std::ranges::any_of(windows, &FieldMessageWindow::open);
}

bool FieldMessageWindows::anyAsking() const
{
    return std::ranges::any_of(windows, [](const FieldMessageWindow& window) { return window.choice.busy; });
}

// Fields that are not set here, the timer among them, keep their last values until the slot is
// used again or reset.
void FieldMessageWindows::close(size_t slot)
{
    FieldMessageWindow& window = windows[slot];
    window.runtime.reset();
    window.text = {};
    window.choice.busy = false;
    window.open = false;
    window.order = FieldMessageWindow::kClosedOrder;
    window.closeRequested = false;
    window.owner = FieldMessageWindow::kNobody;
    openMask &= static_cast<u16>(~(1u << slot));
}

void FieldMessageWindows::closeAll()
{
    for (size_t slot = 0; slot < windows.size(); ++slot)
        if (windows[slot].open)
            close(slot);
}

void FieldMessageWindows::reset()
{
    windows = {};
    messageInterval = kUsualMessageInterval;
    openMask = 0;
    animationTicks = animationPhase = autoAdvanceTimer = 0;
    resetPortraits();
}

void FieldMessageWindows::resetPortraits()
{
    // The counts go on, so that drawing never takes a new request for one that it has served.
    for (PortraitSlot& slot : portraits)
        slot = {.requestCount = slot.requestCount};
    portraitRotation = 0;
}

void FieldMessageWindows::expire()
{
    for (size_t slot = 0; slot < windows.size(); ++slot) {
        FieldMessageWindow& window = windows[slot];
        if (!window.open)
            continue;
        // The end of the text counts only once the window is fully open, while a request closes it
        // at any time. A fully open window must hold a runtime, which is read here.
        if (window.closeRequested || (window.isFullyOpen() && !window.runtime->isActive()))
            close(slot);
        if (window.timer != 0)
            --window.timer;
    }
}

ScreenPoint actorScreenPointWith(std::span<const ActorSlot> slots, u32 actor, const Matrix& camera, u16 distance)
{
    constexpr ShortVector kHeadHeight{0, -64, 0};
    GteContext context;
    // The point 64 units up is in the actor's own space, so the slot's base matrix is composed
    // with the camera. The actor's number must lie within the slots.
    context.rotation = composeMatrix(camera, slots[actor].base);
    context.offsetX = kPictureCentreX << 16;
    context.offsetY = kPictureCentreY << 16;
    context.projection = distance;
    const ProjectedVertex point = projectVertex(context, kHeadHeight);
    return {point.x, point.y};
}

ScreenPoint actorScreenPoint(const FieldState& state, u32 actor)
{
    return actorScreenPointWith(state.actorSlots, actor, state.projection.cameraGte,
                                static_cast<u16>(state.projection.projectionDistance));
}

} // namespace corvath
