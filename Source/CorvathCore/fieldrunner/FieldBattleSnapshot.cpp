/*
 * Copies a field's actors, animation states, walkmesh attributes and field values into a snapshot,
 * and lays them over a loaded map that matches it. restoreAfterBattle brings back values, actors
 * and sprites; restoreActorSprites relies on those actors to load their extra animation sets and
 * continue their animations; resumeAfterBattle takes no snapshot and works on the state as the
 * other two left it. A failure ends the step where it occurs, and what was written before it stays
 * written.
 */
#include "fieldrunner/FieldBattleSnapshot.h"

#include "field/actors/ActorSprites.h"
#include "field/gears/FieldGears.h"
#include "field/gears/PartyGears.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapScripts.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "fieldrunner/SavedValues.h"
#include "fieldscript/instructions/Appearance.h"
#include "fieldscript/run/Scheduler.h"
#include "graphics/texture/TextureWords.h"
#include "kernel/state/GameState.h"

namespace corvath {

namespace {

// Shares its wording with returnFailure, for failures made elsewhere, to which only a context can
// be added.
std::string returnContext(const FieldState& state)
{
    return concat(mapName(state.map.mapNumber), " comes back from a battle");
}

template <typename... Pieces>
Failure returnFailure(const FieldState& state, const Pieces&... reason)
{
    return failure(mapName(state.map.mapNumber), " comes back from a battle: ", reason...);
}

// Runs before anything is restored, so a mismatch leaves the state untouched. The later steps rely
// on it: they index the snapshot's actors by the state's own indices and use the walkmesh and the
// sprite system without testing them again.
Outcome checkSameMap(const FieldState& state, const FieldBattleSnapshot& snapshot)
{
    if (snapshot.scriptCrc != state.map.scriptCrc)
        return returnFailure(state, "its scripts are not the ones it was saved with");
    if (snapshot.actors.size() != state.actors.size())
        return returnFailure(state, "it saved ", snapshot.actors.size(), " script actors and has ",
                             state.actors.size());
    // The walkmesh is tested first, because its attribute count is read through the pointer in the
    // same condition.
    if (!state.map.walkmesh || snapshot.walkmeshAttributes.size() != state.map.walkmesh->attributeWords.size())
        return returnFailure(state, "its walkmesh's attributes are not the ones it saved");
    if (!state.links.spriteSystem)
        return returnFailure(state, "its actors have no sprites");
    return {};
}

void restoreActors(FieldState& state, const FieldBattleSnapshot& snapshot)
{
    for (size_t index = 0; index < state.actors.size(); ++index) {
        const ActorSave& save = snapshot.actors[index];
        state.actorSlots[index].rotation = save.rotation;
        state.actorSlots[index].status = save.status;
        // The saved actor is copied whole, so the partValues of the actor already in the state are
        // set aside first and put back afterwards; those in the snapshot are not used.
        const auto partValues = state.actors[index].partValues;
        state.actors[index] = save.actor;
        state.actors[index].partValues = partValues;
    }
}

/// Where a script had placed the sprite's image and colours.
void restoreTextureSlots(SpriteObject& object, const ActorSprite& sprite)
{
    // A sprite whose place no script chose, or whose sheet mode is Own, keeps the placement it was
    // just given.
    if (!(sprite.source & ActorSprite::kChosenByScript) || sprite.sheetMode == SheetMode::Own)
        return;
    object.resetImagePlacement(static_cast<s32>(sprite.sheetMode) + 1);
    // Slot 1 takes the image and slot 2 the colours, which move only in the ImageAndColours mode.
    // Pages are stored as counts of kPageAlignment, while a slot wants the x itself: page 3
    // becomes three times the alignment.
    object.textureSlots[1] = {static_cast<u16>(sprite.imagePage * kPageAlignment), sprite.imageRow};
    if (sprite.sheetMode == SheetMode::ImageAndColours)
        object.textureSlots[2] = {static_cast<u16>(sprite.colourPage * kPageAlignment), sprite.colourRow};
}

// Stops at the first sprite that cannot be given. The false result carries no reason;
// restoreAfterBattle looks for that in the state's fault code.
bool giveSpritesAgain(FieldState& state, const FieldBattleSnapshot& snapshot)
{
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const ActorSprite& sprite = snapshot.actors[index].actor.sprite;
        if (!setActorSprite(state, index, sprite.kind, sprite.number, sprite.palette, sprite.source,
                            sprite.noAnimationCheck))
            return false;
        // Assigned after the call, so that the actor ends with the record that was saved, whatever
        // setActorSprite has written there.
        state.actors[index].sprite = sprite;
        if (SpriteObject* object = actorSpriteObject(state, index))
            restoreTextureSlots(*object, sprite);
    }
    return true;
}

/// The battle may have put members into their gears, or taken them out.
Outcome seatPartyInGears(FieldState& state)
{
    // Relies on the party slots and parked gears from the restored field values, and on each actor
    // already having its own saved sprite, since the swap below exchanges what the two actors have
    // at that moment.
    for (u32 slot = 0; slot < kPartySize; ++slot) {
        const u8 pilot = state.party.partySlots[slot];
        const u8 parked = state.party.parkedGearActors[slot];
        if (pilot == kNoActor)
            continue;
        FieldActor* gear = state.findActor(parked);
        if (!gear)
            return returnFailure(state, "party slot ", slot, "'s gear, actor ", u32{parked}, ", has no script state");
        const bool riding = state.links.gameState->partySlotInGear(slot) != 0;
        // The old kind flags are removed first, so the gear's actor carries just one of the two:
        // RidingGear with its pilot aboard, PartyCharacter without.
        gear->flags =
            gear->flags.without(kSpriteKindFlags) | (riding ? ActorFlag::RidingGear : ActorFlag::PartyCharacter);
        // With the member aboard, his actor takes over the gear's sprite, and the parked actor,
        // now left with the member's, is hidden.
        if (riding) {
            state.links.spriteSystem->swapActorSprites(pilot, parked);
            state.actorSlots[parked].status.set(SlotFlag::Hidden);
        }
    }
    return {};
}

/// Every set is read before any is used, so that a set that cannot be read leaves every actor as it was.
Outcome loadExtraAnimations(FieldState& state)
{
    FieldSpriteInterface& sprites = *state.links.spriteSystem;
    const auto hasSet = [&](s32 index) { return state.actors[index].extraAnimationFile != kNoExtraAnimationFile; };
    for (s32 index = 0; index < std::ssize(state.actors); ++index) {
        const u16 file = state.actors[index].extraAnimationFile;
        if (hasSet(index) && !sprites.loadAlternativeFile(index, file))
            return returnFailure(state, "actor ", index, "'s extra animation set ", file, " cannot be read");
    }
    for (s32 index = 0; index < std::ssize(state.actors); ++index)
        if (hasSet(index))
            sprites.useAlternativeFile(index);
    return {};
}

// One differing slot is enough. If the snapshot has 1, 0, 0 for the first three slots and the game
// state now says 1, 1, 0, the second differs and the result is true for the whole party.
bool havePartyGearsChanged(const FieldState& state, const SavedFieldValues& saved)
{
    for (u32 slot = 0; slot < kPartySize; ++slot)
        if (state.links.gameState->partySlotInGear(slot) != saved.riding[slot])
            return true;
    return false;
}

void restoreAnimations(FieldState& state, const FieldBattleSnapshot& snapshot)
{
    // When boarding has changed, the party's saved animations belong to sprites they no longer
    // show, so restoreAnimations passes over all party actors, even those whose own slot is
    // unchanged. With a partyGearMode of zero the slots are not compared.
    const bool partyIsNew = state.party.partyGearMode != 0 && havePartyGearsChanged(state, snapshot.block);
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const FieldActor& actor = state.actors[index];
        SpriteObject* object = actorSpriteObject(state, index);
        const bool ofParty = actor.flags.hasAny({ActorFlag::RidingGear, ActorFlag::PartyCharacter});
        if (!object || actor.flags.has(ActorFlag::NoAnimations) || (partyIsNew && ofParty))
            continue;
        SpriteAnimationState animation = snapshot.actors[index].sprite;
        // With an extra set in use, the animation chosen by the script replaces the saved number,
        // while the rest of the saved animation state is kept. This works on a copy, so the
        // snapshot is not altered.
        if (actor.extraAnimationFile != kNoExtraAnimationFile && actor.scriptAnimation != kNoAnimation)
            animation.animation = actor.scriptAnimation;
        state.links.spriteSystem->engine().restoreAnimationState(*object, animation);
    }
}

/// The slots have been loaded at the places from which they began to drift.
void repeatSceneryDrift(FieldState& state)
{
    // In the Scenery mode just the slots without a script actor move; in SceneryAndFreeActors,
    // actors without an extra rotation axis move as well. The sum is added to the present
    // position, so this must run once per return: with a sum of 12, a slot at 100 goes to 112, and
    // a second run would take it to 124.
    const DriftMode mode = state.look.driftMode();
    if (mode != DriftMode::Scenery && mode != DriftMode::SceneryAndFreeActors)
        return;
    for (s32 index = 0; index < std::ssize(state.actorSlots); ++index) {
        const FieldActor* actor = state.findActor(index);
        if (!actor || (mode == DriftMode::SceneryAndFreeActors && actor->extraRotationAxis == RotationAxis::None))
            state.actorSlots[index].position() += state.look.driftSum;
    }
}

} // namespace

// Leaves the state unchanged. On failure the snapshot is only partly filled and must not be used.
Outcome saveForBattle(const FieldState& state, FieldBattleSnapshot& snapshot)
{
    snapshot.scriptCrc = state.map.scriptCrc;
    snapshot.actors.resize(state.actors.size());
    for (u32 index = 0; index < state.actors.size(); ++index) {
        const SpriteObject* object = actorSpriteObject(state, index);
        // Each script actor must have a sprite, because its animation state is read from the
        // object.
        if (!object)
            return failure(mapName(state.map.mapNumber), " saves itself for a battle, and actor ", index,
                           " has no sprite");
        ActorSave& save = snapshot.actors[index];
        save.rotation = state.actorSlots[index].rotation;
        save.status = state.actorSlots[index].status;
        SpriteEngine::saveAnimationState(save.sprite, *object);
        save.actor = state.actors[index];
    }
    snapshot.walkmeshAttributes = state.map.walkmesh ? state.map.walkmesh->attributeWords : std::vector<u32>();
    saveFieldValues(state, snapshot.block);
    return {};
}

Outcome restoreAfterBattle(FieldState& state, const FieldBattleSnapshot& snapshot)
{
    CORVATH_CHECK(checkSameMap(state, snapshot));
    // The field values come before the sprites and gears, because seatPartyInGears and the test of
    // partyGearMode read the party from the state.
    restoreFieldValues(state, snapshot.block);
    state.map.walkmesh->attributeWords = snapshot.walkmeshAttributes;
    restoreActors(state, snapshot);
    if (giveSpritesAgain(state, snapshot) && state.party.partyGearMode != 0)
        CORVATH_CHECK(seatPartyInGears(state));
    if (!state.hasFault())
        return {};
    // The fault is taken out of the state as it is reported, so it comes back once, as a failure,
    // and does not linger in the restored field.
    const FieldFault fault = std::exchange(state.faultCode, FieldFault::None);
    return returnFailure(state, describeFieldFault(state, fault, state.faultArgument));
}

Outcome restoreActorSprites(FieldState& state, const FieldBattleSnapshot& snapshot)
{
    CORVATH_CHECK(loadExtraAnimations(state));
    // tickField sets this at the end of a tick; here it comes from the saved view.
    state.projection.cameraGte = snapshot.block.camera.view.camera;
    restoreAnimations(state, snapshot);
    // The engine records its faults instead of returning them, so they are asked for once all
    // animations are restored.
    if (const auto fault = describeSpriteFault(state.links.spriteSystem->engine()))
        return returnFailure(state, *fault);

    if (SixValueTween& wave = state.vramRequests.screenWave; wave.active)
        wave.returnToZero = false;
    refreshPartyVariables(state);
    // restoreActors wrote the rotations straight into the slots, so each actor's matrix is built
    // again from them.
    for (u32 index = 0; index < state.actors.size(); ++index)
        rebuildActorMatrix(state, index);
    return {};
}

Outcome resumeAfterBattle(FieldState& state)
{
    constexpr u8 kAfterBattleEntry = 2;
    CORVATH_CHECK(runFirstActorEntry(state, kAfterBattleEntry));
    // Boarding as the game state says puts each member back in or beside his gear.
    CORVATH_CHECK(syncBoarding(state, {true, true, true}, false));
    // A map without gears has no module, and no animation to play again.
    if (state.gears.gearCount != 0)
        CORVATH_CHECK(replayGearAnimations(state).withContext(returnContext(state)));

    // A leader held at a gear's joint is lifted a hair, so that he is put back on it rather than inside it.
    constexpr s32 kLift = 8;
    // A smaller y is higher: -100 becomes -108. A leader who is missing, or not linked to a joint,
    // is left alone.
    if (FieldActor* leader = state.findActor(state.party.leader); leader && leader->jointLink != kNoJointLink)
        leader->position.y -= kLift;
    repeatSceneryDrift(state);
    return {};
}

} // namespace corvath
