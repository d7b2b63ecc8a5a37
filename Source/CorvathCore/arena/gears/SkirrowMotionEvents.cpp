#include "arena/state/SkirrowArena.h"

namespace corvath {
namespace {

using enum SkirrowGearStatus;

/// The blow codes that are not a hit slot's: the special strike, and projectiles of kind 1 and of kinds 1 to 6.
constexpr u8 kSpecialStrike = 32;
constexpr u8 kThrownProjectile = 4;
constexpr u8 kFirstAimedProjectile = 33;
constexpr u8 kLastAimedProjectile = 38;

/// A special strike spends the move's heat; with too little left it fizzles and the gear's queue is emptied.
void specialStrike(SkirrowGear& gear, SkirrowArena& arena)
{
    // The strike's projectile of kind 0 from between the points, and the dust puff of a refused one, belong to
    // the projectiles and the bout's effects, which are not built yet.
    if (!gear.addHeat(arena, gear.heatReserve, SkirrowHeatCause::Special))
        gear.status.clear(BladeLive);
    gear.flushCommands();
    const u32 side = gear.side();
    const u8 hitValue = gear.tableEntry != nullptr ? gear.tableEntry->hitValue : 0;
    arena.practiceReadout[side] = {kSkirrowNone, hitValue};
    arena.practiceFrames[side] = {gear.motionPosition, gear.motionPosition};
}

void blow(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEvent& event, const SkirrowGearEventSpan& span,
          s32 frame)
{
    // The blade's trail belongs to the bout's effects, which are not built yet.
    if (frame == span.firstFrame)
        gear.status.set(BladeLive);
    if (gear.status.has(BladeLive)) {
        const u8 code = event.code;
        if (code == kSpecialStrike) {
            specialStrike(gear, arena);
        } else if (code == kThrownProjectile || (code >= kFirstAimedProjectile && code <= kLastAimedProjectile)) {
            // The projectiles that leave point A belong to the projectiles, which are not built yet.
        } else {
            // The hit slot armed from the event's points belongs to the hit slots, which are not built yet.
            const u32 side = gear.side();
            if (arena.practiceMoveTimed[side] != gear.currentSpecialMove) {
                arena.practiceMoveTimed[side] = gear.currentSpecialMove;
                arena.practiceFrames[side][0] = gear.motionPosition;
            }
            arena.practiceFrames[side][1] = gear.motionPosition;
        }
    }
    if (frame == span.lastFrame)
        gear.status.clear(BladeLive);
}

void returnToCentre(SkirrowGear& gear)
{
    gear.position = gear.centrePoint;
    gear.motion = 0;
    gear.motionState = SkirrowMotionState::Standing;
    gear.actionState = SkirrowActionState::Free;
    gear.status.set(StartAtHoldOne);
}

void showJoint(SkirrowGear& gear, u8 joint, u8 hidden)
{
    if (joint < gear.model.joints.size())
        gear.model.joints[joint].hidden = hidden;
}

void runEvent(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEventSpan& span, s32 frame)
{
    const SkirrowGearEvent& event = gear.file->events[span.event];
    switch (event.kind) {
    case SkirrowEventKind::Blow: blow(gear, arena, event, span, frame); break;
    case SkirrowEventKind::Sound:
    case SkirrowEventKind::Effect:
        // The sounds and effects at the gear belong to the effect voices and the bout's effects, which are not
        // built yet.
        break;
    case SkirrowEventKind::ReturnToCentre: returnToCentre(gear); break;
    case SkirrowEventKind::HideJoint: showJoint(gear, event.code, 1); break;
    case SkirrowEventKind::ShowJoint: showJoint(gear, event.code, 0); break;
    }
}

} // namespace

// The hit slots are rearmed around the events by the hit slots' own code, which is not built yet.
void SkirrowGear::runMotionEvents(SkirrowArena& arena, s32 frame, s32 advanced)
{
    if (frame == lastEventFrame)
        return;
    lastEventFrame = static_cast<s16>(frame);
    if (file == nullptr || motion >= file->eventSpans.size() || motion >= file->hasEvents.size() ||
        !file->hasEvents[motion] || file->eventSpans[motion].empty())
        return;
    const std::vector<SkirrowGearEventSpan>& spans = file->eventSpans[motion];
    const s32 last = frame + std::max(advanced, 1);
    for (s32 f = frame; f < last; ++f)
        for (const SkirrowGearEventSpan& span : spans)
            if (span.firstFrame <= f && f <= span.lastFrame && span.event < file->events.size())
                runEvent(*this, arena, span, f);
}

} // namespace corvath
