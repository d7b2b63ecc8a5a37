#include "arena/gears/SkirrowGearSkeleton.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "arena/sound/SkirrowEffectVoices.h"
#include "arena/state/SkirrowArena.h"

#include <algorithm>

namespace corvath {
namespace {

using enum SkirrowGearStatus;

/// The blow codes that are not a hit slot's: the special strike, and projectiles of kind 1 and of kinds 1 to 6.
constexpr u8 kSpecialStrike = 32;
constexpr u8 kThrownProjectile = 4;
constexpr u8 kFirstAimedProjectile = 33;
constexpr u8 kLastAimedProjectile = 38;
/// A blow code with this bit leaves a trail even for a move with a blade.
constexpr u8 kTrailedBlow = 0x40;
constexpr s32 kDustPuff = 9;
constexpr s32 kStrikeProjectile = 0;
constexpr s32 kThrownProjectileKind = 1;
/// Effect event codes: 16 a trail from A to B, 17 to 19 a band of that kind; a high nibble of 1 also uses B.
constexpr u8 kTrailEffect = 16;
constexpr u8 kFirstBandEffect = 17;
constexpr u8 kLastBandEffect = 19;
constexpr s32 kMostEffectsACall = 20;

/// What one call of the event runner has done, so that some events run only once in it.
struct EventCall {
    bool soundPlayed = false;
    s32 effects = 0;
    std::array<u16, kMostEffectsACall> effectsRun{};

    bool ran(u16 event) const
    {
        return std::find(effectsRun.begin(), effectsRun.begin() + effects, event) != effectsRun.begin() + effects;
    }
};

struct EventPoints {
    LongVector a{}, b{};
    bool same = false;
};

EventPoints pointsOf(const SkirrowGear& gear, const SkirrowGearEvent& event)
{
    const bool same = event.pointAJoint == event.pointBJoint && event.pointAVertex == event.pointBVertex;
    const LongVector a = modelPoint(gear.model, event.pointAJoint, event.pointAVertex, gear);
    return {a, same ? a : modelPoint(gear.model, event.pointBJoint, event.pointBVertex, gear), same};
}

LongVector midpoint(const EventPoints& points)
{
    return {(points.a.x + points.b.x) / 2, (points.a.y + points.b.y) / 2, (points.a.z + points.b.z) / 2};
}

/// The event's own name among the gear's effects and slots: its joint, its vertex and the side.
s32 keyOf(const SkirrowGear& gear, const SkirrowGearEvent& event)
{
    return static_cast<s32>(u32{event.pointAJoint} << 24 | u32{event.pointAVertex} << 8 | gear.side() << 7);
}

bool moveHasBlade(const SkirrowGear& gear)
{
    return gear.currentSpecialMove != 0 && gear.currentSpecialMove < gear.file->moveFlags.size() &&
           gear.file->moveFlags[gear.currentSpecialMove].blade != 0;
}

/// The replay entry of the motion whose events run: the bout's own frame, or in the replay the entry that the
/// motion is taken from.
SkirrowReplayEntry& eventEntry(SkirrowGear& gear, const SkirrowArena& arena)
{
    return gear.replay[arena.state == SkirrowArenaState::Replay ? gear.previousReplaySlot : gear.replaySlot];
}

/// A special strike spends the move's heat and throws a bolt from between the points; with too little heat it
/// fizzles in dust, unless the replay shows a strike that struck in the bout. Either way the gear's queue is emptied.
void specialStrike(SkirrowGear& gear, SkirrowArena& arena, const EventPoints& points, s32 key)
{
    const u8 hitValue = gear.tableEntry != nullptr ? gear.tableEntry->hitValue : 0;
    SkirrowReplayEntry& entry = eventEntry(gear, arena);
    const bool struck = gear.addHeat(arena, gear.heatReserve, SkirrowHeatCause::Special) ||
                        (arena.state == SkirrowArenaState::Replay && (entry.headingWord & kSkirrowReplayStruck) != 0);
    if (struck) {
        launchSkirrowProjectile(arena, gear, midpoint(points), nullptr, kStrikeProjectile, hitValue, key);
        entry.headingWord |= kSkirrowReplayStruck;
    } else {
        arena.spawnEffect(points.a, kDustPuff);
        entry.headingWord &= static_cast<u16>(~kSkirrowReplayStruck);
    }
    gear.flushCommands();
    const u32 side = gear.side();
    arena.practiceReadout[side] = {kSkirrowNone, hitValue};
    arena.practiceFrames[side] = {gear.motionPosition, gear.motionPosition};
}

/// The slot that already holds this blow and was not armed in this arena frame, else the first free one.
SkirrowHitSlot* slotFor(SkirrowGear& gear, u32 key, u8 frameMark, bool& fresh)
{
    for (SkirrowHitSlot& slot : gear.hitSlots)
        if (slot.state != SkirrowHitSlotState::Off && slot.key == key && slot.frameMark != frameMark) {
            fresh = false;
            return &slot;
        }
    for (SkirrowHitSlot& slot : gear.hitSlots)
        if (slot.state == SkirrowHitSlotState::Off) {
            fresh = true;
            return &slot;
        }
    return nullptr;
}

/// A held slot sweeps from where the blow was to where it is: its first two corners are the event's points now,
/// the last two where they were when it was armed before.
void armHitSlot(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEvent& event, const EventPoints& points,
                u32 key)
{
    const u8 frameMark = static_cast<u8>(arena.frameCounter);
    bool fresh = false;
    SkirrowHitSlot* slot = slotFor(gear, key, frameMark, fresh);
    if (slot == nullptr)
        return;
    const std::array<LongVector, 2> before{slot->corners[0], slot->corners[1]};
    slot->corners = {points.a, points.b, fresh ? points.a : before[0], fresh ? points.b : before[1]};
    auto flags = Flags<SkirrowHitSlotFlag>::fromBits(event.code);
    if (!points.same)
        flags.set(SkirrowHitSlotFlag::Blade);
    if (fresh)
        flags.set(SkirrowHitSlotFlag::NotTested);
    slot->flags = flags;
    slot->state = SkirrowHitSlotState::Waiting;
    slot->reactionLevel = static_cast<u8>(event.code & 7);
    slot->damage = static_cast<u8>(gear.attackStrength);
    slot->link = gear.link;
    slot->key = key;
    slot->frameMark = frameMark;
    ++arena.armedSlots;
}

void timeMove(SkirrowGear& gear, SkirrowArena& arena)
{
    const u32 side = gear.side();
    if (arena.practiceMoveTimed[side] != gear.currentSpecialMove) {
        arena.practiceMoveTimed[side] = gear.currentSpecialMove;
        arena.practiceFrames[side][0] = gear.motionPosition;
    }
    arena.practiceFrames[side][1] = gear.motionPosition;
}

void blow(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEvent& event, const SkirrowGearEventSpan& span,
          s32 frame)
{
    const EventPoints points = pointsOf(gear, event);
    const s32 key = keyOf(gear, event);
    if (frame == span.firstFrame)
        gear.status.set(BladeLive);
    if (!moveHasBlade(gear) || (event.code & kTrailedBlow)) {
        if (points.same)
            arena.spawnLinkedEffect(static_cast<u8>(gear.side()), points.a, key, 0);
        else
            arena.spawnTrail(static_cast<u8>(gear.side()), points.a, points.b, key);
    }
    if (gear.status.has(BladeLive)) {
        const u8 code = event.code;
        if (code == kSpecialStrike) {
            specialStrike(gear, arena, points, key);
        } else if (code == kThrownProjectile) {
            launchSkirrowProjectile(arena, gear, points.a, nullptr, kThrownProjectileKind, gear.attackStrength, key);
        } else if (code >= kFirstAimedProjectile && code <= kLastAimedProjectile) {
            // The shot goes on along the line from B through A, or at the opponent when they are one point.
            launchSkirrowProjectile(arena, gear, points.a, points.same ? nullptr : &points.b,
                                    code - kSkirrowFirstLinkedEffectCode, gear.attackStrength, key);
        } else {
            timeMove(gear, arena);
            armHitSlot(gear, arena, event, points, static_cast<u32>(key));
        }
    }
    if (frame == span.lastFrame)
        gear.status.clear(BladeLive);
}

void sound(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEvent& event, EventCall& call)
{
    if (call.soundPlayed)
        return;
    call.soundPlayed = true;
    const bool side = gear.side() != 0;
    // A sound event's bytes 2 and 3, where the other events name their joints, are its two effects.
    for (const u8 effect : {event.pointAJoint, event.pointBJoint})
        playEffectAt(arena.voices, side, effect, gear.position, SkirrowVoicePlacement::FollowingPoint);
}

void effect(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEventSpan& span, EventCall& call)
{
    if (call.effects >= kMostEffectsACall || call.ran(span.event))
        return;
    call.effectsRun[static_cast<size_t>(call.effects++)] = span.event;
    const SkirrowGearEvent& event = gear.file->events[span.event];
    EventPoints points = pointsOf(gear, event);
    if ((event.code >> 4) != 1)
        points = {points.a, points.a, true};
    const u8 code = event.code;
    const auto side = static_cast<u8>(gear.side());
    const s32 key = keyOf(gear, event) + 1;
    if (code == kTrailEffect) {
        arena.spawnTrail(side, points.a, points.b, key);
    } else if (code >= kFirstBandEffect && code <= kLastBandEffect) {
        arena.spawnBand(points.a, points.b, code);
    } else {
        arena.trailColour = gear.colour;
        const LongVector at = points.same ? points.a : midpoint(points);
        if (code >= kSkirrowFirstLinkedEffectCode)
            arena.spawnLinkedEffect(side, at, key, code - kSkirrowFirstLinkedEffectCode);
        else
            arena.spawnEffect(at, code);
    }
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

void runEvent(SkirrowGear& gear, SkirrowArena& arena, const SkirrowGearEventSpan& span, s32 frame, EventCall& call)
{
    const SkirrowGearEvent& event = gear.file->events[span.event];
    switch (event.kind) {
    case SkirrowEventKind::Blow: blow(gear, arena, event, span, frame); break;
    case SkirrowEventKind::Sound: sound(gear, arena, event, call); break;
    case SkirrowEventKind::Effect: effect(gear, arena, span, call); break;
    case SkirrowEventKind::ReturnToCentre: returnToCentre(gear); break;
    case SkirrowEventKind::HideJoint: showJoint(gear, event.code, 1); break;
    case SkirrowEventKind::ShowJoint: showJoint(gear, event.code, 0); break;
    }
}

} // namespace

void SkirrowGear::runMotionEvents(SkirrowArena& arena, s32 frame, s32 advanced)
{
    if (frame == lastEventFrame)
        return;
    lastEventFrame = static_cast<s16>(frame);
    if (file == nullptr || motion >= file->eventSpans.size() || motion >= file->hasEvents.size() ||
        !file->hasEvents[motion] || file->eventSpans[motion].empty()) {
        rearmSkirrowHitSlots(*this);
        return;
    }
    arena.armedSlots = 0;
    const std::vector<SkirrowGearEventSpan>& spans = file->eventSpans[motion];
    EventCall call;
    const s32 last = frame + std::max(advanced, 1);
    for (s32 f = frame; f < last; ++f)
        for (const SkirrowGearEventSpan& span : spans)
            if (span.firstFrame <= f && f <= span.lastFrame && span.event < file->events.size())
                runEvent(*this, arena, span, f, call);
    rearmSkirrowHitSlots(*this);
}

} // namespace corvath
