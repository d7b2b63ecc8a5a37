// Composing a particle effect in the template, a track at a time, and starting it.
#include "field/effects/FieldEffects.h"
#include "fieldscript/run/Instruction.h"

namespace corvath {

namespace {

/// So that a long description does not use up its thread's run.
constexpr s32 kParticleBudget = 4;

/// The tracks past the eighth, up to this many, take their instructions and keep nothing.
constexpr size_t kAcceptedTracks = 11;

// Reads three operands in a row: a first of 3 takes operands 3, 4 and 5.
ShortVector vectorAt(const Instruction& in, size_t first)
{
    return {in.signedBits(first), in.signedBits(first + 1), in.signedBits(first + 2)};
}

// Opens a description. Owner, gear slot, joint and mode are only parked in the effects object
// here; describeEmitter later copies the owner into the current track, and describeLife the other
// three. A begin must therefore come before the tracks it is meant for.
void beginTemplate(Instruction& in, s32 owner)
{
    constexpr u32 kOwnerKinds = 4;
    FieldEffects& effects = *in.state.effects;
    const auto [kind, gearSlot, joint] = in.values<3>(1);
    effects.effectOwner = owner;
    effects.effectValueA = gearSlot;
    effects.effectValueB = joint;
    effects.initSlot(owner == kNoActor ? 0 : owner);
    // Kinds 0 to 3 are shifted to their place among the track flags; anything else is taken as
    // flag bits already in place. The cast makes a negative kind a large number, so it is not
    // shifted either.
    effects.effectMode = static_cast<u32>(kind) < kOwnerKinds ? kind << EffectTrack::kOwnerKindShift : kind;
    in.extendBudget(kParticleBudget);
    in.next();
}

void particleBegin(Instruction& in)
{
    const u32 owner = in.actorNumber(0);
    // Here a missing actor is turned into owner 0 before it is stored. The Ex form stores its
    // value as given, and only initSlot gets 0 in place of kNoActor.
    beginTemplate(in, owner == kNoActor ? 0 : static_cast<s32>(owner));
}

void particleBeginEx(Instruction& in)
{
    beginTemplate(in, in.value(0));
}

// Wraps a function that only reads operands into a track; budget and next() are dealt with here,
// so Describe must do neither.
template <void (*Describe)(const Instruction&, EffectTrack&)>
void onCurrentTrack(Instruction& in)
{
    FieldEffects& effects = *in.state.effects;
    // Track 9 passes and the script moves on with nothing written, while track 11 or a negative
    // one is refused and the script does not advance.
    if (!in.requireIndex(effects.currentTrack, kAcceptedTracks))
        return;
    if (static_cast<size_t>(effects.currentTrack) < kEffectTrackCount)
        Describe(in, effects.effectTemplate[effects.currentTrack]);
    in.extendBudget(kParticleBudget);
    in.next();
}

// Gives the track its starting values. Speed factor, fixed roll and facing offsets are reset here
// and set by later instructions, so an emitter that comes after those would wipe what they wrote.
void describeEmitter(const Instruction& in, EffectTrack& track)
{
    track.speedFactor = 1;
    track.owner = wrap16(in.state.effects->effectOwner);
    track.reserved = 0;
    track.fixedRoll = 0;
    track.count = in.signedBits(1);
    track.delay = in.signedBits(2);
    track.emissionTime = in.signedBits(3);
    track.facingOffsets = {};
}

void particleEmitter(Instruction& in)
{
    // Stored before the range check, because onCurrentTrack reads it from there. The describing
    // instructions that follow use this track until another emitter names a new one.
    in.state.effects->currentTrack = in.value(0);
    onCurrentTrack<describeEmitter>(in);
}

void describePosition(const Instruction& in, EffectTrack& track)
{
    // Six operands: 0 to 2 are the origin and 3 to 5 the aim.
    track.origin = vectorAt(in, 0);
    track.aim = vectorAt(in, 3);
}

void describeMotion(const Instruction& in, EffectTrack& track)
{
    track.speed = in.value(0);
    track.acceleration = vectorAt(in, 1);
    track.spreadRadius = in.bits(4);
    track.speedSpread = in.bits(5);
}

void describeLife(const Instruction& in, EffectTrack& track)
{
    const FieldEffects& effects = *in.state.effects;
    const auto [stagger, life, picture, randomRoll, depthClass] = in.values<5, s16>(0);
    track.stagger = stagger;
    track.particleLife = life;
    track.picture = picture;
    // Assigns the flags whole, where blend and spawn shape only add bits, so this must run before
    // them. Bit 0 is the random roll and the depth class starts at bit 1: class 3 with a roll of 1
    // gives 7, to which the parked mode is added.
    track.flags = static_cast<u16>(depthClass * 2 | randomRoll | effects.effectMode);
    track.gearSlot = wrap16(effects.effectValueA);
    track.joint = wrap16(effects.effectValueB);
}

void describeSize(const Instruction& in, EffectTrack& track)
{
    track.size = {in.signedBits(0), in.signedBits(1), 0};
    track.sizeStep = {in.signedBits(2), in.signedBits(3), 0};
}

void describeColour(const Instruction& in, EffectTrack& track)
{
    track.colour = in.colour(0);
    // The steps are read as signed bytes, so a colour part can fall as well as rise.
    track.colourStep = in.values<3, s8>(3);
}

void describeBlend(const Instruction& in, EffectTrack& track)
{
    track.speedFactor = in.signedBits(0);
    // The low byte goes into the upper half of the flags, so 2 adds 0x0200. Bits from an earlier
    // blend on the same track stay set.
    track.flags |= static_cast<u16>(in.lowByte(1) << 8);
    track.fixedRoll = in.signedBits(2);
}

void describeSpawnShape(const Instruction& in, EffectTrack& track)
{
    enum Shape { Ring = 1, Line };
    // Any other value leaves the flags as they are.
    switch (in.value(0)) {
    case Ring: track.flags |= EffectTrack::kWholeRadius; break;
    case Line: track.flags |= EffectTrack::kNoDepthSpread; break;
    }
}

template <size_t FirstFacing>
void describeFacingOffsets(const Instruction& in, EffectTrack& track)
{
    // Two instructions of eight operands fill the eight facings. For facing 2, operands 4 and 5 go
    // to entry 2 in the first form and to entry 6 in the second.
    for (size_t facing = 0; facing < 4; ++facing)
        track.facingOffsets[FirstFacing + facing] = {in.signedBits(2 * facing), in.signedBits(2 * facing + 1)};
}

void particleSpawn(Instruction& in)
{
    // The running actor's number is passed, not the owner named at the begin, and particleStop
    // uses the same number. When spawning is suppressed the script still moves on.
    if (!in.state.run.spawnSuppressed)
        in.state.effects->allocateSlot(static_cast<s32>(in.actorIndex()));
    in.extendBudget(kParticleBudget);
    in.next();
}

void particleStop(Instruction& in)
{
    in.state.effects->stopOwnedBy(static_cast<s32>(in.actorIndex()), in.byte(0) != 0);
    in.extendBudget(kParticleBudget);
    in.next();
}

/// A long stream from one of two joints of the first gear. Of the three values only the second is used.
void spawnPreset(Instruction& in)
{
    constexpr u16 kOnGearJointAtTrueDepth = 0x14;
    const s32 kind = in.values<3>(1)[1];
    const s32 owner = static_cast<s32>(in.actorIndex());
    FieldEffects& effects = *in.state.effects;
    effects.initSlot(owner);
    // Only the first track is written, and it must be filled before allocateSlot starts the
    // effect.
    EffectTrack& track = effects.effectTemplate.front();
    track.reserved = 1;
    track.flags = kOnGearJointAtTrueDepth;
    track.emissionTime = 4096;
    track.count = 16;
    track.gearSlot = 0;
    // Kind 39 selects joint 32; every other kind gets joint 34.
    track.joint = kind == 39 ? 32 : 34;
    effects.allocateSlot(owner);
}

/// With any other mode the script hangs.
void particlePreset(Instruction& in)
{
    enum Mode : u8 { Nothing, Spawn };
    switch (in.byte(0)) {
    // Falls through because a spawn has to move the script on too.
    case Spawn: spawnPreset(in); [[fallthrough]];
    case Nothing: in.next();
    }
}

constexpr HandlerRow kRows[] = {
    {Opcode::ParticleBegin, particleBegin},
    {Opcode::ParticleBeginEx, particleBeginEx},
    {Opcode::ParticleEmitter, particleEmitter},
    {Opcode::ParticlePosition, onCurrentTrack<describePosition>},
    {Opcode::ParticleMotion, onCurrentTrack<describeMotion>},
    {Opcode::ParticleLife, onCurrentTrack<describeLife>},
    {Opcode::ParticleSize, onCurrentTrack<describeSize>},
    {Opcode::ParticleColor, onCurrentTrack<describeColour>},
    {Opcode::ParticleBlend, onCurrentTrack<describeBlend>},
    {Opcode::ParticleSpawnShape, onCurrentTrack<describeSpawnShape>},
    {Opcode::ParticleFacingOffsets, onCurrentTrack<describeFacingOffsets<0>>},
    {Opcode::ParticleFacingOffsets2, onCurrentTrack<describeFacingOffsets<4>>},
    {Opcode::ParticleSpawn, particleSpawn},
    {Opcode::ParticleStop, particleStop},
    {Opcode::ParticlePreset, particlePreset},
};

} // namespace

HandlerRows particleInstructions()
{
    return kRows;
}

} // namespace corvath
