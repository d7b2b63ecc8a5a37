/*
 * Moves party members between foot and gear by swapping the sprites of two actors, then brings
 * flags, animations, effects and the noted parking place into line. `syncBoarding` picks the
 * direction for each party slot and turns a raised fault into a failure; `boardGear` and
 * `leaveGear` make the change. Both first have `boardingPair` check the whole pair, so that a
 * refusal comes before anything has changed. After the swap a sprite has to be looked up by its
 * actor again, because the pair's pointers were read before it.
 */
#include "field/gears/PartyGears.h"

#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/effects/FieldEffects.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

/// What a parked gear leaves of its slot's status, before it is marked present again.
constexpr u16 kKeptWhenPresent = 0xF05F;
/// The gear stands for its rider until he leaves it.
constexpr s32 kLeftGearAnimation = 6;
// Puts the walkmesh layer in the top two bits of a 16-bit variable: layer 2 becomes 0x8000, and a
// layer of 4 or more would lose its higher bits.
constexpr u32 kParkedLayerShift = 14;

struct BoardingPair {
    u32 pilot = 0;
    u32 gear = 0;
    SpriteObject* pilotSprite = nullptr;
    SpriteObject* gearSprite = nullptr;
    GameState* game = nullptr;
};

std::optional<BoardingPair> boardingPair(FieldState& state, u32 slot)
{
    if (slot >= kPartySize) {
        state.raiseFault(FieldFault::IndexPastTable, slot);
        return std::nullopt;
    }
    BoardingPair pair{state.party.partySlots[slot], state.party.parkedGearActors[slot]};
    FieldActor* const pilot = state.requireActor(pair.pilot);
    FieldActor* const gear = pilot ? state.requireActor(pair.gear) : nullptr;
    if (!gear || gear->flags0() == 0)
        return std::nullopt;
    for (const auto& [actor, sprite] : {std::pair(pair.pilot, &pair.pilotSprite), {pair.gear, &pair.gearSprite}}) {
        *sprite = actorSpriteObject(state, actor);
        if (!*sprite) {
            state.raiseFault(FieldFault::ActorWithoutSprite, actor);
            return std::nullopt;
        }
    }
    pair.game = state.links.gameState;
    if (!pair.game) {
        state.raiseFault(FieldFault::NoGameState, 0);
        return std::nullopt;
    }
    return pair;
}

// Clears every kind bit before setting one, so that the actor is not left with two kinds; its
// other flags stay.
void setSpriteKind(FieldActor& actor, ActorFlag kind)
{
    actor.flags = actor.flags.without(kSpriteKindFlags) | kind;
}

/// Both stand still in their idle animations, and each plays the other's.
void settleBoth(FieldState& state, const BoardingPair& pair, s32 gearAnimation, s32 pilotAnimation)
{
    for (const u32 index : {pair.pilot, pair.gear}) {
        FieldActor& actor = state.actors[index];
        actor.flags.clear({ActorFlag::Action, ActorFlag::Airborne});
        actor.currentAnimation = actor.idleAnimation;
    }
    playActorAnimation(state, pair.gear, gearAnimation);
    playActorAnimation(state, pair.pilot, pilotAnimation);
}

/// Where the slot's gear stands parked, for the next map to put it back.
void noteParkedPlace(FieldState& state, u32 slot, u32 actor)
{
    const FieldActor& standing = state.actors[actor];
    ScriptVariables& variables = state.variables;
    variables.parkedGear(slot, FieldVariable::ParkedGearMap) =
        static_cast<u16>((state.map.mapNumber & FieldMap::kNumberMask) | standing.walkmeshLayer << kParkedLayerShift);
    // A negative coordinate is stored as its 16-bit two's complement: -100 becomes 65436 and has
    // to be read back as signed.
    variables.parkedGear(slot, FieldVariable::ParkedGearX) = static_cast<u16>(standing.x());
    variables.parkedGear(slot, FieldVariable::ParkedGearZ) = static_cast<u16>(standing.z());
}

} // namespace

bool boardGear(FieldState& state, u32 slot)
{
    const std::optional<BoardingPair> pair = boardingPair(state, slot);
    if (!pair)
        return false;
    FieldActor& pilot = state.actors[pair->pilot];
    FieldActor& gear = state.actors[pair->gear];
    state.links.spriteSystem->swapActorSprites(static_cast<s32>(pair->pilot), static_cast<s32>(pair->gear));
    actorSpriteObject(state, pair->pilot)->setPosition(gear.position);
    state.actorSlots[pair->gear].status.set(SlotFlag::Hidden);
    setSpriteKind(gear, ActorFlag::RidingGear);
    pair->game->setPartySlotInGear(slot, 1);
    // Crossed over, since the sprites have changed places: the gear actor now carries the pilot's
    // sprite and so plays the pilot's idle animation.
    settleBoth(state, *pair, pilot.idleAnimation, gear.idleAnimation);
    state.effects->stopOwnedBy(static_cast<s32>(pair->gear), false);
    noteParkedPlace(state, slot, pair->pilot);
    return true;
}

bool leaveGear(FieldState& state, u32 slot)
{
    const std::optional<BoardingPair> pair = boardingPair(state, slot);
    if (!pair)
        return false;
    FieldActor& pilot = state.actors[pair->pilot];
    FieldActor& gear = state.actors[pair->gear];
    pair->game->setPartySlotInGear(slot, 0);
    state.links.spriteSystem->swapActorSprites(static_cast<s32>(pair->pilot), static_cast<s32>(pair->gear));
    ActorSlot& gearSlot = state.actorSlots[pair->gear];
    // The mask keeps bits 0 to 4, 6 and 12 to 15 and drops 5 and 7 to 11, so that a status of
    // 0x0FFF leaves 0x005F before `Present` is added.
    gearSlot.status =
        SlotFlags::fromBits(static_cast<u16>(gearSlot.status.bits() & kKeptWhenPresent)) | SlotFlag::Present;

    pilot.flags.clear(ActorFlag::Paused);
    // The pilot takes over the gear's standing place whole: layer, triangles, floor and height
    // have to agree with the position, and `noteParkedPlace` below reads the place from the pilot.
    pilot.layerTriangles = gear.layerTriangles;
    pilot.walkmeshLayer = gear.walkmeshLayer;
    pilot.moveStart = gear.moveStart;
    pilot.drawnHeight = gear.drawnHeight;
    pilot.floorNormal = gear.floorNormal;
    pilot.position = gear.position;
    ActorSlot& pilotSlot = state.actorSlots[pair->pilot];
    pilotSlot.rotation = gearSlot.rotation;
    pilotSlot.setBothPositions(gearSlot.position());
    for (const u32 actor : {pair->pilot, pair->gear})
        actorSpriteObject(state, actor)->setPosition(gear.position);
    setSpriteKind(gear, ActorFlag::PartyCharacter);
    pilot.facing = gear.facing;
    pilot.modelFacing = gear.modelFacing;
    settleBoth(state, *pair, kLeftGearAnimation, gear.idleAnimation);
    noteParkedPlace(state, slot, pair->pilot);
    state.effects->stopOwnedBy(static_cast<s32>(pair->gear), false);
    return true;
}

Outcome syncBoarding(FieldState& state, const GearChanges& changes, bool toggle)
{
    if (state.party.partyGearMode == 0)
        return {};
    const s32 map = state.map.mapNumber12;
    const GameState* const game = state.links.gameState;
    if (!game)
        return failure("field map ", map, ": the gears' boarding has no game state");
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        if (state.party.partySlots[slot] == kNoActor || !changes[slot])
            continue;
        const bool onFoot = game->partySlotInGear(slot) == 0;
        // With `toggle`, a member on foot boards and one in a gear leaves. Without it `onFoot` is
        // the form to reach, so false == false boards and false == true leaves.
        if (toggle == onFoot)
            boardGear(state, slot);
        else
            leaveGear(state, slot);
        // Stops at the first slot that faults; the changes already made for earlier slots stay.
        if (state.hasFault()) {
            const std::string sentence = takeFieldFault(state);
            return failure("field map ", map, ", the gears' boarding of party slot ", slot, ": ", sentence);
        }
    }
    return {};
}

} // namespace corvath
