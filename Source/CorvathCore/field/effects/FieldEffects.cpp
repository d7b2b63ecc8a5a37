/*
 * Keeps the pool of effect slots that scripts start from one shared template. allocateSlot copies
 * the template, so later changes to it leave running effects alone, and the stop, free and hide
 * methods then act on the copies.
 */
#include "field/effects/FieldEffects.h"

#include <algorithm>

namespace corvath {

void FieldEffects::initSlot(s32 owner)
{
    // The count goes back to 0 too, so a stream stays off until it is given one.
    for (EffectTrack& track : effectTemplate)
        track = {.owner = wrap16(owner), .gearSlot = track.gearSlot, .joint = track.joint};
}

bool FieldEffects::allocateSlot(s32 owner)
{
    const auto slot = std::ranges::find(slots, false, &EffectSlot::busy);
    if (slot == slots.end())
        return false;
    slot->busy = true;
    // This owner is what stopOwnedBy matches; the tracks keep their own owners, which place the
    // particles.
    slot->owner = wrap16(owner);
    slot->tracks = effectTemplate;
    // Assigning replaces the dead or living particles of the slot's last use; a negative count
    // gives none.
    for (size_t i = 0; i < kEffectTrackCount; ++i)
        slot->particles[i].assign(std::max<s16>(effectTemplate[i].count, 0), {});
    return true;
}

void FieldEffects::stopOwnedBy(s32 owner, bool kill)
{
    for (EffectSlot& slot : slots) {
        if (!slot.busy || slot.owner != owner)
            continue;
        // Only the first track loses its delay; the others wait theirs out and then emit nothing.
        slot.tracks[0].delay = slot.tracks[0].emissionTime = 0;
        for (size_t i = 0; i < kEffectTrackCount; ++i) {
            if (slot.tracks[i].count == 0)
                continue;
            slot.tracks[i].emissionTime = 0;
            if (kill)
                for (EffectParticle& particle : slot.particles[i])
                    particle.life = 1;
        }
    }
}

void FieldEffects::freeSlot(size_t slot)
{
    slots[slot].busy = false;
    slots[slot].owner = -1;
}

void FieldEffects::freeAllSlots()
{
    for (size_t slot = 0; slot < slots.size(); ++slot)
        freeSlot(slot);
}

void FieldEffects::hideParticles()
{
    for (EffectSlot& slot : slots)
        if (slot.busy)
            for (auto& particles : slot.particles)
                for (EffectParticle& particle : particles)
                    particle.visible = false;
}

std::string effectFaultText(size_t slot, std::string_view sentence)
{
    return concat("particle effect ", slot, ": ", sentence);
}

} // namespace corvath
