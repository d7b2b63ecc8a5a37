/*
 * Ties actors to their sprite objects, which the sprite system finds by actor number.
 * `setActorSprite` records the choice in the actor, has the system assign the sprite and then sets
 * the height and flags that follow from the result. The functions for the current actor rely on
 * `state.run` to name it.
 */
#include "field/actors/ActorSprites.h"

#include "field/sprites/FieldSpriteInterface.h"
#include "field/state/FieldState.h"
#include "graphics/sprite/SpriteObject.h"

namespace corvath {

namespace {

constexpr u16 kPartyMemberHeight = 64;

} // namespace

SpriteObject* actorSpriteObject(const FieldState& state, u32 actor)
{
    return state.links.spriteSystem ? state.links.spriteSystem->spriteObject(static_cast<s32>(actor)) : nullptr;
}

bool setActorSprite(FieldState& state, u32 index, SpriteSource kind, s32 sprite, s32 palette, u8 source,
                    bool noAnimationCheck)
{
    if (!state.links.spriteSystem)
        return state.raiseFault(FieldFault::NoSpriteSystem, index);
    FieldActor* actor = state.requireActor(index);
    if (!actor)
        return false;

    // Written before the sprite is assigned, so the record already names the new sprite if
    // `assignSprite` fails. Only the low four bits of the palette are recorded: 18 is kept as 2,
    // while the sprite system gets 18.
    actor->sprite.kind = kind;
    actor->sprite.number = static_cast<u8>(sprite);
    actor->sprite.source = source;
    actor->sprite.palette = palette & 15;
    actor->sprite.noAnimationCheck = noAnimationCheck;

    ActorSlot& slot = state.actorSlots[index];
    const auto assigned = state.links.spriteSystem->assignSprite({.actor = static_cast<s32>(index),
                                                                  .source = kind,
                                                                  .file = sprite,
                                                                  .palette = palette,
                                                                  .noStep = noAnimationCheck,
                                                                  .position = actor->position,
                                                                  .ground = wrap16(slot.position().y),
                                                                  .fogged = state.look.fog.on,
                                                                  .keepMotion = state.movement.keepActorHeights});
    if (!assigned)
        return state.raiseFault(FieldFault::NoSuchSprite, sprite);

    // A map sprite's height follows its size, so a `scaledSize` of 40 gives 80; the other sources
    // get 64.
    if (!state.movement.keepActorHeights)
        actor->collisionSizes.height =
            kind == SpriteSource::Map ? static_cast<u16>(2 * assigned->scaledSize) : kPartyMemberHeight;
    // A sprite whose animation has ended as soon as it is assigned is marked as having none, and
    // the script's choice is dropped.
    if (!noAnimationCheck && assigned->ended) {
        actor->scriptAnimation = kNoAnimation;
        actor->flags.set(ActorFlag::NoAnimations);
    }
    // Comes after the assignment, which takes its `ground` from the slot's old position.
    slot.setBothPositions(actor->wholePosition());
    ++state.run.spritesAssigned;
    return true;
}

bool resetCurrentActorSprite(FieldState& state)
{
    if (!setActorSprite(state, state.run.currentActorIndex, SpriteSource::Map, 0, 0, ActorSprite::kChosenByScript,
                        false))
        return false;
    syncCurrentActorSprite(state);
    state.run.currentActor->flags.set({ActorFlag::BoundSprite, ActorFlag::NoShadow});
    return true;
}

SpriteObject* syncCurrentActorSprite(FieldState& state)
{
    // `currentActor` must not be null. The slot moves even when the actor has no sprite, and the
    // drawn height goes back to the actor's own y before the sprite takes it as its ground.
    FieldActor& actor = *state.run.currentActor;
    state.actorSlots[state.run.currentActorIndex].setBothPositions(actor.wholePosition());
    actor.drawnHeight = actor.y();
    SpriteObject* sprite = actorSpriteObject(state, state.run.currentActorIndex);
    if (sprite) {
        sprite->setPosition(actor.position);
        sprite->stepZ = 0;
        sprite->ground = actor.drawnHeight;
    }
    return sprite;
}

void markCurrentActorPresent(FieldState& state)
{
    state.actorSlots[state.run.currentActorIndex].markPresent();
}

} // namespace corvath
