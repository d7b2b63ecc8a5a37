/*
 * Brings the sprites of the party's actors into line after the party has changed. The old
 * characters are remembered, the slots' files are read again, and then each slot that now holds
 * another character has its member, its parked gear and any copies of its sprite replaced. Riders
 * need care, because a rider and his gear have exchanged sprite objects and must do so again
 * afterwards.
 */
#include "field/party/PartySpriteFiles.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/state/FieldState.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

// The current and the script's animation are both set to the idle one, so neither still names an
// animation of the old sprite.
void playIdle(FieldState& state, u32 index)
{
    FieldActor& actor = state.actors[index];
    actor.currentAnimation = actor.scriptAnimation = actor.idleAnimation;
    playActorAnimation(state, index, actor.idleAnimation);
}

/// The actor keeps its height, and stands.
bool replaceSprite(FieldState& state, u32 index, SpriteSource kind, u32 sprite)
{
    const u16 height = state.actors[index].collisionSizes.height;
    // Only a sprite from the map's files is marked as chosen by a script; one from a party slot is
    // noted by its bare number.
    const auto source = static_cast<u8>(sprite | (kind == SpriteSource::Map ? ActorSprite::kChosenByScript : 0));
    if (!setActorSprite(state, index, kind, static_cast<s32>(sprite), 0, source, true))
        return false;
    state.actors[index].collisionSizes.height = height;
    playIdle(state, index);
    return true;
}

Outcome refreshMember(FieldState& state, u32 slot)
{
    const FieldParty& party = state.party;
    const u8 member = party.partySlots[slot];
    const u8 gear = party.parkedGearActors[slot];
    const bool gearsStandBy = party.partyGearMode != 0;
    const bool riding = gearsStandBy && state.links.gameState->partySlotInGear(slot);
    // Checked before anything is exchanged, so this failure leaves both actors untouched.
    if (riding && !state.findActor(gear))
        return failure("a riding party member has no field gear actor");

    // A rider has traded sprites with his gear, and each must get its own.
    const auto trade = [&] {
        if (riding && state.links.spriteSystem)
            state.links.spriteSystem->swapActorSprites(member, gear);
    };
    // The first trade gives member and gear their own objects back, so that each new sprite lands
    // in the right one. The second, below, seats the rider again.
    trade();
    const u8 character = party.partyCharacters[slot];
    // With gears standing by, the pilot's sprite is one of the map's and the gear mode is its
    // base: mode 20 and character 9 give 22. Otherwise the slot's own file is the pilot's.
    const auto sprite = gearsStandBy ? characterSpriteNumber(character, party.partyGearMode) : slot;
    if (!sprite || !replaceSprite(state, member, gearsStandBy ? SpriteSource::Map : SpriteSource::Party, *sprite))
        return failure("the changed party's pilot sprite could not be loaded");
    state.actors[member].character = character;
    if (gearsStandBy && state.findActor(gear) && !replaceSprite(state, gear, SpriteSource::Party, slot))
        return failure("the changed party's gear sprite could not be loaded");
    trade();
    // The idle animations played so far went to the objects as they were before the second trade,
    // so each actor starts its own again on the object it now shows.
    if (riding) {
        playIdle(state, member);
        playIdle(state, gear);
    }
    return {};
}

// Any actor of the field may wear a second copy of a party slot's sprite, so the whole list is
// searched.
Outcome refreshCopies(FieldState& state, u32 slot)
{
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const ActorSprite& sprite = state.actors[index].sprite;
        if (sprite.kind == SpriteSource::PartySecond && sprite.number == slot &&
            !replaceSprite(state, index, SpriteSource::PartySecond, slot))
            return failure("a changed party member's sprite copy could not be loaded");
    }
    return {};
}

} // namespace

Outcome refreshPartySprites(FieldState& state)
{
    PartySpriteFiles& files = *state.links.partySpriteFiles;
    PartySlots& characters = state.party.partyCharacters;
    // A copy is needed, since the preparation below overwrites the same slots through the
    // reference.
    const PartySlots before = characters;
    // Without this the preparation would return at once when the mode is unchanged, and the old
    // files would stay.
    files.mode = PartySpriteMode::NotPrepared;
    CORVATH_CHECK(preparePartySpriteFiles(files, state.map.isGearMap(), *state.links.gameState, characters));

    // Slots are compared after gaps have closed: if 1, 2, 3 becomes 1, 3, slot 1 is refreshed for
    // character 3 and slot 2 is skipped as empty.
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        if (characters[slot] == kNoCharacter || characters[slot] == before[slot] ||
            !state.findActor(state.party.partySlots[slot]))
            continue;
        CORVATH_CHECK(refreshMember(state, slot));
        CORVATH_CHECK(refreshCopies(state, slot));
    }
    return {};
}

} // namespace corvath
