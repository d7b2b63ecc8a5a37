/*
 * Fills and ages the arena's fixed pools of effects and sparks. Point effects stand alone, while
 * linked effects and trails go through startLink, which ties each one to the effect of the same
 * key made one effects frame earlier. Bands leave no effect behind; they become a burst of sparks
 * at once. stepEffectPool closes each effects frame by ageing the pool, restarting the spark count
 * and advancing the counter that the chains are matched by. When a pool is full, new requests are
 * dropped and nothing already in it is replaced.
 */
#include "arena/data/SkirrowData.h"
#include "arena/effects/SkirrowPointEffects.h"
#include "arena/state/SkirrowArena.h"

#include <algorithm>

namespace corvath {
namespace {

// Keeps the low 16 bits of each coordinate, so 40000 would come out as -25536.
ShortVector shortOf(const LongVector& point)
{
    return {static_cast<s16>(point.x), static_cast<s16>(point.y), static_cast<s16>(point.z)};
}

SkirrowEffect* freeEffect(SkirrowEffectPools& pools)
{
    for (SkirrowEffect& effect : pools.effects)
        if (!effect.active)
            return &effect;
    return nullptr;
}

/// The pool's slot of the chain `key` made in the effects frame `frame`, or `kSkirrowNoLink`.
u8 linkMadeIn(const SkirrowEffectPools& pools, SkirrowEffectLink link, s32 key, s16 frame)
{
    for (size_t slot = 0; slot < pools.effects.size(); ++slot) {
        const SkirrowEffect& effect = pools.effects[slot];
        if (effect.active && effect.link == link && effect.key == key && effect.effectsFrame == frame)
            return static_cast<u8>(slot);
    }
    return kSkirrowNoLink;
}

// The side is not compared, so a key shared by both sides would count as the same chain.
bool linkMadeInArenaFrame(const SkirrowEffectPools& pools, SkirrowEffectLink link, s32 key, u16 arenaFrame)
{
    for (const SkirrowEffect& effect : pools.effects)
        if (effect.active && effect.link == link && effect.key == key && effect.arenaFrame == arenaFrame)
            return true;
    return false;
}

s32 scatter(SkirrowArena& arena)
{
    // For draws that are not negative this gives -24 to 23: a draw of 100 leaves 4 and becomes
    // -20.
    return arena.draw() % 48 - 24;
}

u8 randomTo(SkirrowArena& arena, s32 low, s32 span)
{
    // The span itself is never reached: low 64 with span 191 ends at 254.
    return static_cast<u8>(low + arena.draw() % span);
}

/// The colours of a bolt's segment by the band's kind.
std::array<u8, 3> boltColour(SkirrowArena& arena, s32 kind, s32 segment)
{
    switch (kind) {
    case 0: {
        // Red is drawn in a statement of its own ahead of green, which fixes the order in which
        // the random numbers are used.
        const u8 red = static_cast<u8>(arena.draw() & 63);
        return {red, randomTo(arena, 64, 191), 255};
    }
    case 1: {
        // The sum runs from 64 to 319, so every masked draw of 191 or more ends at 255; blue is
        // then a third, at most 85.
        const s32 c = std::min(64 + (arena.draw() & 0xFF), 255);
        return {static_cast<u8>(c), static_cast<u8>(c), static_cast<u8>(c / 3)};
    }
    // Segments count from 0, so of the seven the first and last are white. No random number is
    // used here.
    default: return segment % 2 == 0 ? std::array<u8, 3>{255, 255, 255} : std::array<u8, 3>{255, 0, 0};
    }
}

s32 jitter(SkirrowArena& arena)
{
    return (arena.draw() & 63) - 32;
}

/// Three passes of seven segments from one point to the other, each end but the last shaken by up to 32 units.
void addBoltSparks(SkirrowArena& arena, const LongVector& from, const LongVector& to, s32 kind)
{
    constexpr s32 kSegments = 7;
    // The division drops the remainder: over a distance of 100 the step is 14 and the sixth point
    // lies at 84, leaving 16 for the last segment, which ends exactly on the target.
    const LongVector step{(to.x - from.x) / kSegments, (to.y - from.y) / kSegments, (to.z - from.z) / kSegments};
    for (s32 pass = 0; pass < 3; ++pass) {
        LongVector end = from;
        for (s32 k = 1; k <= kSegments; ++k) {
            LongVector next = to;
            if (k < kSegments) {
                // Measured from the start and not from the shaken end, so the shaking does not add
                // up along the bolt.
                next = {from.x + k * step.x, from.y + k * step.y, from.z + k * step.z};
                next.x += jitter(arena);
                next.y += jitter(arena);
                next.z += jitter(arena);
            }
            arena.addSpark(end, next, boltColour(arena, kind, k - 1));
            // The shaken point begins the next segment, which keeps the bolt unbroken.
            end = next;
        }
    }
}

SkirrowEffect* startLink(SkirrowArena& arena, SkirrowEffectLink link, u8 side, const LongVector& point, s32 key)
{
    SkirrowEffectPools& pools = arena.effects;
    const auto arenaFrame = static_cast<u16>(arena.frameCounter);
    // A chain grows by at most one effect in an arena frame; a second request with the same key
    // gets null, as does one that finds the pool full.
    if (linkMadeInArenaFrame(pools, link, key, arenaFrame))
        return nullptr;
    const auto effectsFrame = static_cast<s16>(arena.effectsFrame);
    // In effects frame 10 this looks for a link made in frame 9. A chain that missed a frame finds
    // none and starts afresh. The cast lets the subtraction wrap as the stored 16-bit counter
    // does.
    const u8 previous = linkMadeIn(pools, link, key, static_cast<s16>(effectsFrame - 1));
    SkirrowEffect* effect = freeEffect(pools);
    if (effect == nullptr)
        return nullptr;
    *effect = {};
    effect->active = true;
    effect->life = kSkirrowLinkedLife;
    effect->link = link;
    effect->point = shortOf(point);
    effect->key = key;
    effect->side = side;
    effect->arenaFrame = arenaFrame;
    effect->effectsFrame = effectsFrame;
    effect->previousLink = previous;
    return effect;
}

} // namespace

void SkirrowArena::spawnEffect(const LongVector& point, s32 kind)
{
    LongVector at = point;
    s32 index = kind;
    // Kinds 0 to 4 are placed exactly; the five from kSkirrowScatteredEffects are the same
    // effects, moved at random on each axis.
    if (kind >= kSkirrowScatteredEffects && kind < kSkirrowScatteredEffects + 5) {
        index = kind - kSkirrowScatteredEffects;
        at.x += scatter(*this);
        at.y += scatter(*this);
        at.z += scatter(*this);
    } else if (kind < 0 || kind >= 5) {
        return;
    }
    // The scatter's random numbers are already spent here, so a full pool drops the effect without
    // changing the sequence of draws.
    SkirrowEffect* effect = freeEffect(effects);
    if (effect == nullptr)
        return;
    const SkirrowPointEffect& shape = kSkirrowPointEffects[static_cast<size_t>(index)];
    *effect = {};
    effect->active = true;
    effect->life = shape.life;
    effect->riseStep = shape.riseStep;
    effect->index = static_cast<u8>(index);
    effect->point = shortOf(at);
    if (index == kSkirrowColouredEffect) {
        effect->colour = trailColour;
        effect->ownColour = true;
    }
}

void SkirrowArena::spawnLinkedEffect(u8 side, const LongVector& point, s32 key, s32 index)
{
    SkirrowEffect* effect = startLink(*this, SkirrowEffectLink::Linked, side, point, key);
    if (effect == nullptr)
        return;
    // Stored whatever its value; only an index inside the table also brings a link value.
    effect->index = static_cast<u8>(index);
    // The gear files are checked to name one of the program's values.
    if (index >= 0 && index < kSkirrowLinkedEffects)
        effect->linkValue = data.program.linkedEffects[static_cast<size_t>(index)];
}

void SkirrowArena::spawnTrail(u8 side, const LongVector& from, const LongVector& to, s32 key)
{
    SkirrowEffect* effect = startLink(*this, SkirrowEffectLink::Trail, side, from, key);
    if (effect != nullptr)
        effect->secondPoint = shortOf(to);
}

void SkirrowArena::spawnBand(const LongVector& from, const LongVector& to, s32 kind)
{
    // The first band kind is subtracted, so boltColour counts its kinds from 0; a kind outside the
    // range adds nothing.
    if (kind >= kSkirrowFirstBand && kind < kSkirrowFirstBand + kSkirrowBandKinds)
        addBoltSparks(*this, from, to, kind - kSkirrowFirstBand);
}

void SkirrowArena::addSpark(const LongVector& from, const LongVector& to, std::array<u8, 3> colour)
{
    // A bolt asks for 3 x 7 = 21 sparks one at a time, so it can be cut short when the pool fills
    // partway.
    if (effects.sparkCount >= kSkirrowSparks)
        return;
    effects.sparks[static_cast<size_t>(effects.sparkCount++)] = {shortOf(from), shortOf(to), colour};
}

void SkirrowArena::stepEffectPool()
{
    for (SkirrowEffect& effect : effects.effects) {
        if (!effect.active)
            continue;
        // The age is raised before the test: with a life of 3 and an age of 0, an effect survives
        // two steps and is freed in the third, without moving in that one.
        if (++effect.age >= effect.life) {
            effect.active = false;
            continue;
        }
        if (effect.link == SkirrowEffectLink::Point) {
            // The speed changes before the point moves. From rest, a step of -2 gives speeds of
            // -2, -4 and -6, so y has changed by -12 after three steps.
            effect.riseSpeed = static_cast<s16>(effect.riseSpeed + effect.riseStep);
            effect.point.y = static_cast<s16>(effect.point.y + effect.riseSpeed);
        }
    }
    // The sparks themselves stay in the array; only the count is handed on, and the next ones
    // overwrite them from index 0.
    effects.previousSparkCount = effects.sparkCount;
    effects.sparkCount = 0;
    // After this, links made before the step count as one frame old, which is what the next
    // startLink looks for.
    ++effectsFrame;
}

void SkirrowArena::clearEffects()
{
    // Clearing the flag is enough to break every chain, since both link searches pass over
    // inactive slots.
    for (SkirrowEffect& effect : effects.effects)
        effect.active = false;
    effects.sparkCount = effects.previousSparkCount = 0;
}

} // namespace corvath
