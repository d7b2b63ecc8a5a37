// A particle's life: emitted in its emitter's frame, placed in the world when its delay is over, and then moved.
#include "base/Random.h"
#include "field/effects/FieldEffects.h"
#include "field/state/FieldState.h"
#include "gears/module/GearModule.h"
#include "kernel/geometry/Trigonometry.h"

namespace corvath {
namespace {

/// From 0 to `limit`.
s32 drawUpTo(u32& seed, s32 limit)
{
    // Scales a 15-bit fraction: a draw of 16384 with a limit of 256 gives 128.
    return (nextRandom(seed) * limit + 1) >> 15;
}

LongVector scaled(const LongVector& v, s32 factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

Result<const FieldActor*> owningActor(const FieldState& state, const EffectTrack& track)
{
    if (const FieldActor* actor = state.findActor(track.owner))
        return actor;
    return failure("its owner ", track.owner, " has no script state");
}

Result<EffectParticle> emit(const FieldState& state, const EffectTrack& track, u32& seed)
{
    CORVATH_TRY(owner, owningActor(state, track));
    // The draws share one seed, so their order and number decide the later ones. A fixed roll or a
    // whole radius takes no draw.
    const s16 roll = track.flags & EffectTrack::kRandomRoll ? wrap16(nextRandom(seed) & kAngleMask) : track.fixedRoll;
    const s32 radius =
        track.flags & EffectTrack::kWholeRadius ? track.spreadRadius : drawUpTo(seed, track.spreadRadius);
    const s32 angle = drawUpTo(seed, kAngleMask);
    const s32 extraSpeed = drawUpTo(seed, track.speedSpread);
    // A vector on the ground plan. The spread and the extra speed use the same angle, so a
    // particle that starts to one side also heads to that side.
    const auto outward = [angle](s32 length) {
        return LongVector{rcos(angle) * length, 0, rsin(angle) * length} >> kFixedShift;
    };

    const s32 octant = (owner->modelFacing + state.camera.viewYaw) >> kOctantShift;
    // The octant is turned by two, a quarter turn, and the mask wraps it round to a valid index.
    const EffectTrack::FacingOffset offset = track.facingOffsets[(octant + 2) & kOctantMask];
    LongVector spread = outward(radius);
    if (track.flags & EffectTrack::kNoDepthSpread)
        spread.z = 0;
    const LongVector start = toLongVector(track.origin) + spread + LongVector{offset.x, 0, offset.z};

    // The velocity is still the way from the start to the aim point, and its length is dropped
    // when the particle is placed. Starting at (100, 0, 0) with an aim of (0, -1000, 0) and no
    // extra speed gives (-100, -1000, 0). The extra speed therefore bends the direction and does
    // not make the particle faster.
    return EffectParticle{.alive = true,
                          .life = track.particleLife,
                          .roll = roll,
                          .position = start,
                          .velocity = toLongVector(track.aim) + outward(extraSpeed) - start,
                          .acceleration = toLongVector(track.acceleration),
                          .size = track.size,
                          .sizeStep = track.sizeStep,
                          .colour = track.colour,
                          .colourStep = track.colourStep};
}

/// Where a stream's particles enter the world.
struct EmitterFrame {
    Matrix rotation; ///< Its translation does not count.
    LongVector origin;
    s16 scale = kFixedOne;
    bool hidden = false; ///< Its joint has no place, so its particles are not drawn.
};

EmitterFrame frameOfMatrix(const Matrix& matrix, const EffectTrack& track)
{
    return {matrix, rotateTranslate(matrix, track.origin)};
}

Result<EmitterFrame> findJointFrame(const FieldState& state, const EffectTrack& track)
{
    const GearModule* const module = state.gearModels.gearModule.get();
    if (!module || track.gearSlot >= s16{GearModule::kSlotCount})
        return failure("an emitter on the joint of a gear slot the module does not have, or on a map whose load "
                       "loaded no gears");
    // A negative slot is let through, and holds no model: the joint has no place.
    const std::optional<Matrix> joint = state.gearJointTransform(static_cast<u32>(track.gearSlot), track.joint);
    // The module's own fault is passed on first, so that it is not taken for a joint that merely
    // has no place.
    CORVATH_CHECK(module->outcome());
    if (!joint) {
        // The particles are still placed and live out their lives unseen, so the stream ends after
        // its usual time.
        EmitterFrame frame = frameOfMatrix(kIdentityMatrix, track);
        frame.hidden = true;
        return frame;
    }
    return frameOfMatrix(*joint, track);
}

Result<EmitterFrame> findEmitterFrame(const FieldState& state, const EffectTrack& track)
{
    const EffectOwnerKind kind = track.ownerKind();
    if (kind == EffectOwnerKind::GearJoint)
        return findJointFrame(state, track);
    if (kind == EffectOwnerKind::ActorModel) {
        const ActorSlot* slot = state.findSlot(track.owner);
        if (!slot)
            return failure("its owner ", track.owner, " is not an actor");
        return frameOfMatrix(slot->current, track);
    }
    // Both remaining kinds stand at the actor's position and turn about the vertical axis alone;
    // just the scaled one takes the actor's scale, from its x.
    CORVATH_TRY(owner, owningActor(state, track));
    return EmitterFrame{makeRotationMatrix({0, wrap16(owner->modelFacing), 0}), owner->wholePosition(),
                        kind == EffectOwnerKind::ScaledActor ? owner->scale.x : s16{kFixedOne}};
}

/// The position is left divided by the scale, which drawing multiplies back in.
LongVector placeScaled(const FieldCamera& camera, const EmitterFrame& frame, const LongVector& position)
{
    // Scaled and turned in whole units first; the height is then split off, to be tilted toward
    // the camera on its own.
    const LongVector offset = applyMatrix(frame.rotation, toShortVector(scaled(position, frame.scale) >> kFixedShift));
    const Matrix towardCamera =
        makeRotationMatrixZyx(toShortVector({camera.cameraPitch - kQuarterTurn, -camera.viewYaw, 0}));
    const LongVector height = applyMatrixLong(towardCamera, {0, offset.y, 0});
    // The factor also brings whole units to 4.12. At full scale it is 4096; at a scale of 2048 it
    // is 8192, so the stored position is doubled.
    return scaled(frame.origin + LongVector{offset.x, 0, offset.z} + height,
                  divide(kFixedOne * kFixedOne, frame.scale));
}

// Turns a particle from the emitter's frame into the world, once, when its delay runs out. The
// acceleration is left as it is, so it acts along the world's axes whichever way the emitter
// faces.
Outcome place(const FieldState& state, EffectTrack& track, EffectParticle& particle)
{
    CORVATH_TRY(frame, findEmitterFrame(state, track));
    // Written to the track, so the latest placement sets the scale for the whole stream.
    track.scale = frame.scale;
    particle.hidden = frame.hidden;

    const LongVector heading =
        toLongVector(toShortVector(applyMatrix(frame.rotation, toShortVector(particle.velocity))));
    // Summed in 64 bits, because three 16-bit components can pass the limit: 30000 in each gives
    // 2,700,000,000 against 2,147,483,648.
    if (s64{heading.x} * heading.x + s64{heading.y} * heading.y + s64{heading.z} * heading.z >= s64{1} << 31)
        return failure("a heading's squares pass 31 bits, which stops the original");
    // Just the direction is kept from the heading. The default speed of 32768 with a factor of 1
    // makes 8 units a tick.
    particle.velocity = scaled(scaled(normalizeVector(heading), track.speed) >> kFixedShift, track.speedFactor);

    if (track.ownerKind() == EffectOwnerKind::ScaledActor)
        particle.position = placeScaled(state.camera, frame, particle.position);
    else
        particle.position = (frame.origin + applyMatrix(frame.rotation, toShortVector(particle.position)))
                            << kFixedShift;
    return {};
}

void move(EffectParticle& particle)
{
    // The velocity changes before it is applied, so the first step already includes the
    // acceleration.
    particle.velocity += particle.acceleration;
    particle.position += particle.velocity;
    particle.size = particle.size + particle.sizeStep;
    const Rgb colour = particle.colour;
    const auto [red, green, blue] = particle.colourStep;
    // Channels stop at 0 and 255 instead of wrapping: a red of 128 falling by 4 reaches 0 after 32
    // steps and stays there.
    particle.colour = {saturate<u8>(colour.r + red), saturate<u8>(colour.g + green), saturate<u8>(colour.b + blue)};
    particle.life = wrap16(particle.life - 1);
    // The step that brings the life to 0 also hides the particle, so a life of 28 is visible for
    // 27 steps.
    particle.alive = particle.life != 0;
    particle.visible = particle.alive && !particle.hidden;
}

/// Whether the track still has anything to do.
Result<bool> stepTrack(const FieldState& state, EffectTrack& track, std::span<EffectParticle> particles, u32& seed)
{
    // A waiting track counts as stirring, or its slot would be freed before it began.
    if (track.delay != 0) {
        --track.delay;
        return true;
    }
    bool stirring = track.emissionTime != 0;
    s16 staggerSum = 0;
    for (EffectParticle& particle : particles) {
        if (!particle.alive) {
            if (track.emissionTime == 0)
                continue;
            CORVATH_ASSIGN(particle, emit(state, track, seed));
            // Delays add up within one tick: a stagger of 3 gives 3, 6 and 9 to three particles
            // emitted together. The countdown below starts in the same tick.
            particle.delay = staggerSum = wrap16(staggerSum + track.stagger);
        }
        stirring = true;
        if (particle.delay == 0)
            move(particle);
        else if (--particle.delay == 0)
            CORVATH_CHECK(place(state, track, particle));
    }
    // Counted once per tick, after all particles had their chance to be emitted.
    if (track.emissionTime != 0 && track.emissionTime != EffectTrack::kEmitsForever)
        --track.emissionTime;
    return stirring;
}

Result<bool> stepSlot(const FieldState& state, EffectSlot& slot, u32& seed)
{
    bool stirring = false;
    for (size_t i = 0; i < kEffectTrackCount; ++i) {
        if (slot.tracks[i].count == 0)
            continue;
        CORVATH_TRY(trackStirs, stepTrack(state, slot.tracks[i], slot.particles[i], seed));
        // The tracks are all stepped, even after one has reported that it stirs, since each has
        // its own delays to count down.
        stirring |= trackStirs;
    }
    return stirring;
}

/// The gears' module speaks for itself: its fault goes on without the effect's name before it.
bool isGearModuleFault(const FieldState& state, const std::string& sentence)
{
    const GearModule* const module = state.gearModels.gearModule.get();
    // The fault is recognised by its text, so the sentence must reach this point unchanged.
    return module && module->fault == sentence;
}

} // namespace

// Steps the busy slots in index order, all drawing from one seed. A failure ends the call at once,
// with the earlier slots already stepped and the later ones not.
Outcome stepEffects(FieldState& state)
{
    // Nothing ages or moves while the area is kept.
    if (state.vramRequests.areaKept)
        return {};
    u32 unlinkedSeed = 0;
    // With no linked seed the draws start from 0 in each call.
    u32& seed = state.links.randomSeed ? *state.links.randomSeed : unlinkedSeed;
    FieldEffects& effects = *state.effects;
    for (size_t i = 0; i < kEffectSlotCount; ++i) {
        if (!effects.slots[i].busy)
            continue;
        const Result<bool> stirring = stepSlot(state, effects.slots[i], seed);
        if (stirring.failed())
            return failure(isGearModuleFault(state, stirring.error()) ? stirring.error()
                                                                      : effectFaultText(i, stirring.error()));
        // The slot is freed in the first tick in which no track waits, emits or has a living
        // particle.
        if (!*stirring)
            effects.freeSlot(i);
    }
    return {};
}

} // namespace corvath
