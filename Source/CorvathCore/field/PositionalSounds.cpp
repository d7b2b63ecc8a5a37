/*
 * Plays the sounds of the three actors nearest to the listener, with volume set by distance and
 * pan by screen position. Each update picks the listener, collects the nearest candidates,
 * releases owners that are no longer among them and then voices the rest. The soundOwners array is
 * the state kept between updates: an entry's index decides its effect slot, and a sound of -1
 * marks it free.
 */
#include "field/PositionalSounds.h"

#include "field/state/FieldState.h"
#include "graphics/screen/PictureSize.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "sound/GameSoundService.h"

#include <algorithm>

namespace corvath {

namespace {

constexpr s32 kFullLevel = 127;
constexpr s32 kVoicePairsReset = 4;

struct Candidate {
    // Farther than any distance findNearest can produce, so an unfilled candidate always gives way
    // to a real actor.
    s32 distance = 65535;
    SoundOwner source;
    u8 volume = 0;
};

using Candidates = std::array<Candidate, 3>;

bool holdsSound(const SoundOwner& owner)
{
    return owner.sound != -1;
}

s32 voicePairOf(const FieldState& state, const SoundOwner& owner)
{
    // Derived from the entry's address, so `owner` must be an element of soundOwners and never a
    // copy. Entry 1 has slot 2.
    return 2 * static_cast<s32>(&owner - state.sounds.soundOwners.data());
}

SoundOwner* findOwner(FieldState& state, s32 actor)
{
    const auto found = std::ranges::find(state.sounds.soundOwners, actor, &SoundOwner::actor);
    return found == state.sounds.soundOwners.end() ? nullptr : &*found;
}

void release(FieldState& state, SoundOwner& owner)
{
    if (state.links.soundService)
        state.links.soundService->stopEffectSlot(voicePairOf(state, owner));
    owner = {};
}

Result<LongVector> listenerPosition(const FieldState& state)
{
    if (state.sounds.soundListener != SoundListener::Leader)
        return state.sounds.soundListener == SoundListener::CameraEye ? state.camera.eye : state.camera.target;
    if (const FieldActor* leader = state.findActor(state.party.leader))
        return leader->position;
    return failure("the positional sounds are heard by the leader, actor ", state.party.leader,
                   ", which has no script state");
}

Result<Candidates> findNearest(const FieldState& state, const LongVector& listener)
{
    Candidates nearest;
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const FieldActor& actor = state.actors[index];
        if (actor.actorSoundMode == kNoActorSound)
            continue;
        const ShortVector apart = toShortVector((listener >> 16) - actor.wholePosition());
        const s32 square = apart.x * apart.x + apart.y * apart.y + apart.z * apart.z;
        if (square < 0)
            return failure(
                "actor ", index,
                "'s positional sound lies so far from its listener that libgte's square root reads outside its table");
        const s32 distance = squareRoot(square);
        // The list is unsorted; a newcomer replaces the farthest entry. With 300, 500 and 900
        // held, 600 takes the place of 900. On a tie the earlier actor stays.
        Candidate& farthest = *std::ranges::max_element(nearest, {}, &Candidate::distance);
        if (distance < farthest.distance)
            farthest = {distance, {wrap16(index), wrap16(actor.actorSound)}, actor.actorSoundVolume};
    }
    return nearest;
}

s32 volumeOf(const Candidate& candidate, s32 range)
{
    // Works in 16.16 fixed point, with the loss cut to a whole number. For range 1024, distance
    // 512 and volume 100: 8128 * 512 is 63.5, cut to 63; (128 - 63) / 127 of 100 gives 51.
    // Distances past the range count as the range, where that volume reaches 0.
    const u32 loss =
        static_cast<u32>(divide(kFullLevel << 16, range) * std::min(candidate.distance, range)) & 0xFFFF0000;
    const u32 factor = (((kFullLevel + 1) << 16) - loss) / kFullLevel;
    return static_cast<s32>(factor * candidate.volume >> 16);
}

s32 panOf(const FieldState& state, const ActorSlot& slot)
{
    GteContext geometry;
    geometry.rotation = composeMatrix(state.camera.view.camera, slot.current);
    geometry.offsetX = kPictureCentreX << 16;
    geometry.projection = static_cast<u16>(state.projection.projectionDistance);
    // Projects the model's origin. Left of the picture pans to 0 and right of it to 127; between
    // them x is scaled by about 0.4, so 160 gives 63.
    const s32 x = projectVertex(geometry, {}).x;
    return x > kPictureWidth ? kFullLevel : std::max(x, 0) * 26214 >> 16;
}

void voice(FieldState& state, const Candidate& candidate)
{
    SoundOwner* owner = findOwner(state, candidate.source.actor);
    const bool playing = owner != nullptr;
    if (!playing) {
        const auto free = std::ranges::find_if_not(state.sounds.soundOwners, holdsSound);
        if (free == state.sounds.soundOwners.end())
            return;
        // The entry is claimed before the service is looked at, so ownership is tracked without
        // sound too.
        owner = &(*free = candidate.source);
    }
    GameSoundService* service = state.links.soundService;
    if (!service)
        return;

    const s32 pair = voicePairOf(state, *owner);
    const s32 volume = volumeOf(candidate, state.sounds.soundRange);
    const s32 pan = panOf(state, state.actorSlots[candidate.source.actor]);
    // A sound already playing is only adjusted, as starting it at each update would keep cutting
    // it back to its beginning.
    if (playing) {
        service->setSlotVolume(pair, volume);
        service->setSlotPan(pair, pan);
    } else {
        service->stopEffectSlot(pair);
        service->playEffectInSlotWith(pair, static_cast<u16>(candidate.source.sound), volume, pan);
    }
}

} // namespace

Outcome updatePositionalSounds(FieldState& state)
{
    if (state.sounds.soundListener > SoundListener::CameraTarget)
        return {};
    CORVATH_TRY(listener, listenerPosition(state));
    CORVATH_TRY(nearest, findNearest(state, listener));

    for (SoundOwner& owner : state.sounds.soundOwners) {
        const auto isOwners = [&](const Candidate& candidate) {
            // A candidate without a sound does not protect its owner, so an actor whose sound has
            // become -1 is released.
            return holdsSound(candidate.source) && candidate.source.actor == owner.actor;
        };
        // Done before any voicing, so that newcomers find the entries freed here.
        if (holdsSound(owner) && std::ranges::none_of(nearest, isOwners))
            release(state, owner);
    }
    for (const Candidate& candidate : nearest)
        if (holdsSound(candidate.source))
            voice(state, candidate);
    return {};
}

void releasePositionalSound(FieldState& state, u32 actor)
{
    if (SoundOwner* owner = findOwner(state, static_cast<s32>(actor)))
        release(state, *owner);
}

void resetPositionalSounds(FieldState& state)
{
    FieldSounds& sounds = state.sounds;
    sounds.soundOwners = {};
    // Stops slots 0, 2, 4 and 6 unless the pair's mask bit is set. Mask 0x21 spares pair 0 now,
    // and the shift below leaves 0x2, which spares pair 1 at the next reset.
    for (s32 pair = 0; pair < kVoicePairsReset; ++pair)
        if (state.links.soundService && !(sounds.soundKeepMask >> pair & 1))
            state.links.soundService->stopEffectSlot(2 * pair);
    sounds.soundKeepMask >>= kVoicePairsReset;
}

} // namespace corvath
