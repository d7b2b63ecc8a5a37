/*
 * Counts steady frames: a frame in which the leader is not in control, a member does not follow or
 * one of them has a message window sets the count to zero, and `on` is set only at eight.
 */
#include "fielddraw/sprites/PartyInView.h"

#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr s32 kSteadyFrames = 8;

bool isFollowing(const FieldState& state, u8 actor)
{
    const FieldActor* record = state.findActor(actor);
    return record && record->flags.has(ActorFlag::FollowsTrail) && !state.actorSlots[actor].isHidden();
}

bool isPartyTogether(const FieldState& state)
{
    const FieldActor* leader = state.findActor(state.party.leader);
    if (!leader || !leader->flags.has(ActorFlag::PadControlled) || state.camera.cameraActor != state.party.leader)
        return false;
    for (size_t slot = 0; slot < kPartySize; ++slot) {
        const u8 actor = state.party.partySlots[slot];
        if (actor == kNoActor)
            continue;
        // Slot 0 skips the following test but not the one for a message window.
        if ((slot > 0 && !isFollowing(state, actor)) || state.messageWindows->slotOf(actor) >= 0)
            return false;
    }
    return true;
}

} // namespace

void PartyInView::update(const FieldState& state)
{
    // The first update and blocked input fill the counter at once; otherwise it climbs by one a
    // frame from 0 to 8.
    if (!isPartyTogether(state))
        count = 0;
    else if (!started || state.input.inputBlocked != 0)
        count = kSteadyFrames;
    else
        count = std::min(count + 1, kSteadyFrames);
    on = count == kSteadyFrames;
    started = true;
}

} // namespace corvath
