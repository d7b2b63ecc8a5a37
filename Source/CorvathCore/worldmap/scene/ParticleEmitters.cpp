/*
 * Runs the world map's particle effects: emitters, handled in groups, throw particles into one
 * shared pool. loadWorldMapEmitters builds the emitters, startEmitterGroup and the stop functions
 * switch their running flag, and updateEmitters advances the whole system by one step. Emitters
 * and particles are tied by the emitter's live count, raised when a particle is made and lowered
 * when its slot is freed, so a particle must not be removed by any other path. Random values come
 * from the caller's seed, and the order of draws decides what the particles look like.
 */
#include "worldmap/scene/ParticleEmitters.h"

#include "base/ByteReader.h"
#include "kernel/geometry/Matrix.h"
#include "kernel/geometry/Trigonometry.h"

#include <algorithm>
#include <cstring>

namespace corvath {
namespace {

using namespace emitter_flags;

constexpr s32 kEmitterBytes = 84;
constexpr s32 kShapes = 10;
constexpr u16 kParticleDrawing = 0x9D;

bool running(const Emitter& emitter)
{
    return (emitterFlags(emitter) & kRunning) != 0;
}

// The flags share a word with the colour, in its top byte: flags 0x81 on colour 0x204060 give
// 0x81204060.
void setFlags(Emitter& emitter, u8 flags)
{
    emitter.startColour = (emitter.startColour & 0x00FFFFFF) | u32{flags} << 24;
}

/// The group's emitters, none when the scene's effects do not reach it.
std::span<Emitter> groupOf(WorldMapEmitters& emitters, s32 group)
{
    // Worked out in 64 bits so that a large group number cannot overflow. A group that would reach
    // past the list counts as absent, and loops over the empty span do nothing.
    const s64 first = s64{group} * kEmittersPerGroup;
    if (group < 0 || first + kEmittersPerGroup > std::ssize(emitters.emitters))
        return {};
    return std::span(emitters.emitters).subspan(static_cast<size_t>(first), kEmittersPerGroup);
}

// The multiplier and increment are those of the C standard's sample rand, and the u32 wraps by
// design. The result runs from 0 to 65535, so callers mask it.
s32 draw(u32& seed)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<s32>(seed >> 16);
}

LongVector randomDirection(u32& seed, bool flat)
{
    LongVector v;
    // Keep the order y, x, z. A flat direction makes two draws instead of three, which shifts
    // whatever is drawn next.
    v.y = flat ? 0 : (draw(seed) & 0xFFF) - 2048;
    v.x = (draw(seed) & 0xFFF) - 2048;
    v.z = (draw(seed) & 0xFFF) - 2048;
    return normalizeVector(v);
}

/// A radius of 0 drawn at random gives 0, where the program would divide by it.
s32 randomRadius(u32& seed, u16 radius, bool whole)
{
    // A whole radius makes no draw, while a random one draws even when the radius is 0, so the
    // seed moves on alike for all random radii. A radius of 10 gives 0 to 9.
    if (whole)
        return radius;
    const s32 value = draw(seed) & 0x7FFF;
    return radius == 0 ? 0 : value % radius;
}

// Place and offset are whole units and the result is fixed point. With kFixedOne at 4096, place
// 100, turned offset 20, direction 2048 and radius 10 give 120 * 4096 + 20480 = 512000, which is
// 125 units.
LongVector pointOf(const Emitter& emitter, const Matrix& rotation, const std::array<s16, 3>& offset,
                   const LongVector& direction, s32 radius)
{
    const LongVector turned = applyMatrix(rotation, {offset[0], offset[1], offset[2]});
    LongVector point;
    for (size_t axis = 0; axis < 3; ++axis)
        point[axis] = (emitter.place[axis] + turned[axis]) * kFixedOne + direction[axis] * radius;
    return point;
}

void emitParticle(WorldMapEmitters& emitters, s32 index, u32& seed, const ArctangentTable& table)
{
    Particle* free = nullptr;
    // Shape 0 marks a free slot. With none free the function leaves before any draw, so seed and
    // live count stay as they were.
    for (Particle& particle : emitters.particles)
        if (particle.shape == 0) {
            free = &particle;
            break;
        }
    if (!free)
        return;
    Emitter& emitter = emitters.emitters[index];
    const u8 flags = emitterFlags(emitter);
    Particle& particle = *free;
    particle.emitter = static_cast<s16>(index);
    particle.life = emitter.life;
    particle.shape = emitter.shape;
    const Matrix rotation = makeRotationMatrixYxz({emitter.rotation[0], emitter.rotation[1], emitter.rotation[2]});
    // These four draws must stay in this order, throw before aim, for a given seed to give the
    // same particle.
    const LongVector throwDirection = randomDirection(seed, flags & kFlatThrow);
    const s32 throwRadius = randomRadius(seed, emitter.throwRadius, flags & kWholeThrowRadius);
    const LongVector from = pointOf(emitter, rotation, emitter.throwOffset, throwDirection, throwRadius);
    const LongVector aimDirection = randomDirection(seed, flags & kFlatAim);
    const s32 aimRadius = randomRadius(seed, emitter.aimRadius, flags & kWholeAimRadius);
    const LongVector aim = pointOf(emitter, rotation, emitter.aimOffset, aimDirection, aimRadius);
    // The particle flies from the throw point towards the aim point. The shift drops the fraction,
    // so the direction comes from whole units, and only the emitter's speed sets how fast it goes.
    const LongVector v = normalizeVector((aim - from) >> 12);
    for (size_t axis = 0; axis < 3; ++axis) {
        particle.position[axis] = from[axis];
        particle.velocity[axis] = (emitter.speed * v[axis]) >> 12;
        particle.acceleration[axis] = emitter.acceleration[axis];
    }
    particle.angle = static_cast<u16>(ratan2(v.y, v.x, table));
    particle.colour = emitter.startColour;
    particle.colourStep = emitter.colourStep;
    particle.size = emitter.startSize;
    particle.sizeStep = emitter.sizeStep;
    particle.drawingWord = static_cast<u16>(kParticleDrawing | (flags & kDrawingBits) << 5);
    ++emitter.live;
}

void stepEmitter(WorldMapEmitters& emitters, s32 index, u32& seed, const ArctangentTable& table)
{
    Emitter& emitter = emitters.emitters[index];
    // A limited emitter first counts down the low half of counter as a delay, then spends one of
    // the high half on each step. A runWord of 0x0003000A waits 10 steps, is active for 3 and
    // clears kRunning on the 14th.
    if (emitterFlags(emitter) & kLimited) {
        if ((emitter.counter & 0xFFFF) != 0) {
            --emitter.counter;
            return;
        }
        if ((emitter.counter >> 16) == 0) {
            setFlags(emitter, emitterFlags(emitter) & ~kRunning);
            emitter.counter = 0;
            return;
        }
        emitter.counter -= 0x10000;
    }
    // An interval of 3 gives a chance to emit on one step in four, since the step that finds 0
    // also reloads it.
    if (emitter.intervalLeft != 0) {
        --emitter.intervalLeft;
        return;
    }
    emitter.intervalLeft = emitter.interval;
    // The interval was reloaded above either way, so an emitter at its limit waits a full interval
    // before it tries again.
    if (emitter.shape != 0 && emitter.mostLive > 0 && emitter.live < emitter.mostLive)
        emitParticle(emitters, index, seed, table);
}

u8 stepChannel(u8 value, s8 step)
{
    return static_cast<u8>(std::clamp(s32{value} + step, 0, 255));
}

void stepParticle(WorldMapEmitters& emitters, Particle& particle)
{
    // A particle that starts with life 2 is moved on two steps and freed on the third. The live
    // count goes down here and nowhere else.
    if (particle.life <= 0) {
        if (particle.emitter >= 0 && particle.emitter < std::ssize(emitters.emitters))
            --emitters.emitters[particle.emitter].live;
        particle.emitter = particle.life = particle.shape = 0;
        return;
    }
    --particle.life;
    u32 colour = particle.colour & 0xFF000000;
    for (s32 channel = 0; channel < 3; ++channel) {
        const u8 value = static_cast<u8>(particle.colour >> (8 * channel));
        // Step bytes are signed, so 0xF8 darkens a channel by 8 each step. Clamping stops it at 0
        // or 255 instead of wrapping, and the top byte is carried over unchanged.
        const s8 step = static_cast<s8>(particle.colourStep >> (8 * channel));
        colour |= u32{stepChannel(value, step)} << (8 * channel);
    }
    particle.colour = colour;
    for (size_t i = 0; i < 2; ++i)
        particle.size[i] = static_cast<s16>(particle.size[i] + particle.sizeStep[i]);
    for (size_t axis = 0; axis < 3; ++axis) {
        // Position moves by the old velocity before acceleration is added: velocity 100 with
        // acceleration -10 moves 100, then 90, then 80.
        particle.position[axis] += particle.velocity[axis];
        particle.velocity[axis] += particle.acceleration[axis];
    }
}

} // namespace

// An empty section gives no emitters and is not an error. The fields that change while running are
// cleared, but the flags stay as the bytes have them.
Result<WorldMapEmitters> loadWorldMapEmitters(ByteSpan bytes)
{
    if (bytes.size() % kEmitterBytes != 0)
        return failure("the world map's particle effects are not whole emitters");
    WorldMapEmitters emitters;
    for (size_t at = 0; at < bytes.size(); at += kEmitterBytes) {
        Emitter emitter;
        std::memcpy(&emitter, bytes.data() + at, sizeof(emitter));
        if (emitter.shape < 0 || emitter.shape >= kShapes)
            return failure("a world map particle emitter takes shape ", emitter.shape, ", past the program's ten");
        emitter.counter = 0;
        emitter.live = 0;
        emitter.intervalLeft = 0;
        emitter.place[0] = emitter.place[1] = emitter.place[2] = 0;
        emitter.rotation = {};
        emitters.emitters.push_back(emitter);
    }
    return emitters;
}

void startEmitterGroup(WorldMapEmitters& emitters, s32 group, const std::optional<EmitterPlace>& place,
                       const std::optional<ShortVector>& rotation)
{
    std::span<Emitter> members = groupOf(emitters, group);
    if (members.empty())
        return;
    // Taken before the loop, which sets the flag on the first member. A group already running
    // keeps its counters and only gets the new place and rotation, so repeated calls can move it
    // without restarting it.
    const bool wasRunning = running(members.front());
    for (Emitter& emitter : members) {
        if (!wasRunning) {
            setFlags(emitter, emitterFlags(emitter) | kRunning);
            emitter.live = 0;
            emitter.intervalLeft = emitter.interval;
            emitter.counter = emitter.runWord;
        }
        if (place)
            emitter.place = place->at;
        else
            emitter.place[0] = emitter.place[1] = emitter.place[2] = 0;
        if (rotation)
            emitter.rotation = {wrap16(-rotation->x), wrap16(-rotation->y), wrap16(-rotation->z)};
        else
            emitter.rotation = {};
    }
}

// Particles already thrown live on, since updateEmitters steps them whether or not their emitter
// runs.
void stopEmitterGroup(WorldMapEmitters& emitters, s32 group)
{
    for (Emitter& emitter : groupOf(emitters, group))
        setFlags(emitter, emitterFlags(emitter) & ~kRunning);
}

void stopAllEmitters(WorldMapEmitters& emitters)
{
    for (Emitter& emitter : emitters.emitters)
        setFlags(emitter, emitterFlags(emitter) & ~kRunning);
}

void clearGroupParticles(WorldMapEmitters& emitters, s32 group)
{
    const s32 first = group * kEmittersPerGroup;
    // Life is set to 0 instead of freeing the slot, so the next updateEmitters removes the
    // particle and lowers its emitter's live count.
    for (Particle& particle : emitters.particles)
        if (particle.shape != 0 && particle.emitter >= first && particle.emitter < first + kEmittersPerGroup)
            particle.life = 0;
}

void updateEmitters(WorldMapEmitters& emitters, u32& seed, const ArctangentTable& table)
{
    // Emitters go first, so a new particle takes its first step in the same update, and a slot
    // freed below can be used again only in the next one.
    for (s32 i = 0; i < std::ssize(emitters.emitters); ++i)
        if (running(emitters.emitters[i]))
            stepEmitter(emitters, i, seed, table);
    for (Particle& particle : emitters.particles)
        if (particle.shape != 0)
            stepParticle(emitters, particle);
}

EmitterPlace emitterPlaceOf(s32 x, s32 y, s32 z)
{
    // The shift rounds down, not towards zero: 3.5 units (14336) become 3, and -3.5 become -4.
    return {{wrap16(x >> 12), wrap16(y >> 12), wrap16(z >> 12), 0}};
}

} // namespace corvath
