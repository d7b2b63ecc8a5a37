// The Field program's first map: entering it afresh or from a battle, and fading it in.
#include "field/actors/ActorPlacement.h"
#include "field/actors/ActorSprites.h"
#include "field/gears/FieldGears.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "field/map/MapScripts.h"
#include "field/party/Followers.h"
#include "field/party/StoredPlace.h"
#include "field/sprites/FieldSpriteSystem.h"
#include "fieldrunner/FieldBattleSnapshot.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldrunner/FieldTick.h"
#include "fieldscript/run/Scheduler.h"
#include "kernel/Kernel.h"
#include "sound/FieldMusicService.h"

namespace corvath {

namespace {

constexpr s32 kFadeInFrames = 32;
constexpr s32 kFadeInFramesFromSave = 8;
// Thirty-two steps bring the level down to the remainder of this division, which is not negative,
// so stepEntryFromPicture finishes on the thirty-third frame.
constexpr s32 kEntryFadeStep = kFullFadeLevel / kFadeInFrames;
constexpr s32 kInputHoldAfterSave = 240;
constexpr s32 kFadeInSpriteWait = -0x40000;

constexpr s32 kZoomStep = 32;
constexpr s32 kLargestZoom = 8896;

/// After a save the held picture is also copied to here.
constexpr VramRect kPictureCopy{512, 0, 320, 224};

void turnSlots(FieldState& state)
{
    for (ActorSlot& slot : state.actorSlots)
        slot.current.m = slot.base.m = makeRotationMatrix(slot.rotation).m;
}

// A sprite with NoAnimations is given its own facing alone, while the others also get the view's
// turn and yaw added.
void faceSprites(FieldState& state, SpriteEngine& engine)
{
    for (u32 index = 0; index < state.actors.size(); ++index) {
        SpriteObject* sprite = actorSpriteObject(state, index);
        if (!sprite || !state.actorSlots[index].isSprite())
            continue;
        const FieldActor& actor = state.actors[index];
        if (actor.flags.has(ActorFlag::NoAnimations))
            engine.setMoveDirection(*sprite, actor.modelFacing);
        else
            engine.setFacing(*sprite, state.input.viewTurn + state.camera.viewYaw + actor.modelFacing);
    }
}

void copyHeldPicture(FieldVramRequests& screen)
{
    screen.copyRequests.push_back({.rect = PictureHold::kArea,
                                   .destinationX = kPictureCopy.x,
                                   .destinationY = kPictureCopy.y,
                                   .brightness = screen.pictureHold.alpha[0]});
    screen.noteWrite(kPictureCopy);
    screen.pictureHold.capture = true;
}

/// Message windows wait while `transitionPicture` is set. The fade-in clears it as well as the faded entry does: a
/// map entered without the fade would otherwise open no window until its first map change.
void settle(FieldState& state)
{
    state.vramRequests.writeBackArea();
    state.departures.transitionPicture = false;
    state.departures.mapSettled = true;
}

} // namespace

Outcome FieldRunner::enterMapFresh(s32 map, EntryFlags flags)
{
    return enterMap(map, nullptr, flags);
}

Outcome FieldRunner::enterMapResuming(s32 map, const FieldReturnRecord& record, EntryFlags flags)
{
    // enterMap dereferences the snapshot without a further check, so a record lacking one has to
    // be refused here.
    if (!record.battleSnapshot)
        return failure(mapName(map), ": the field comes back to a state it never saved");
    return enterMap(map, &record, flags);
}

// Both ways in meet here, and a null record means a fresh entry. The map is loaded and its actors
// placed in this one call; the flags then decide whether the field fades in at once or the held
// picture fades away first.
Outcome FieldRunner::enterMap(s32 map, const FieldReturnRecord* record, EntryFlags flags)
{
    const bool resume = record != nullptr;
    battleSnapshot = resume ? record->battleSnapshot : nullptr;
    CORVATH_CHECK(loadMap(map, nullptr, record));
    // Set after loadMap, which would otherwise wipe it with the rest of the state. It holds until
    // finishEntry clears it.
    state.movement.keepActorHeights = resume;
    // On a return the snapshot takes the place of the init scripts, which would start the actors
    // afresh.
    CORVATH_CHECK(resume ? restoreAfterBattle(state, *battleSnapshot) : runActorInitScripts(state));
    CORVATH_CHECK(setUpFieldGears(state, fieldGearLighting(lights)));
    CORVATH_CHECK(placeActors(map, resume));
    CORVATH_CHECK(checkSpriteFault());

    entry = flags;
    entryResumed = resume;
    // The held picture zooms only when the entry is neither from a save nor with entryFade.
    state.vramRequests.pictureHold.restart(!flags.entryLoadedFromSave && !flags.entryFade);
    state.vramRequests.pictureHold.askForCapture();
    entryFadeLevel = kFullFadeLevel;
    request = {};
    boardingLatch = false;
    if (!flags.entryFade)
        return finishEntry();
    frameState = FrameState::EntryFromPicture;
    return {};
}

// Shared by map entry and map change. It needs a loaded map whose actors exist, and on a resume
// also the battle snapshot.
Outcome FieldRunner::placeActors(s32 map, bool resume)
{
    doorPauseLeft = resume ? 0 : doorPause;
    FieldCamera& camera = state.camera;
    const ActorSlot* followed = state.findSlot(camera.cameraActor);
    if (!followed)
        return failure(mapName(map), ": its camera follows actor ", u32{camera.cameraActor},
                       ", which it does not have");
    camera.worldRotation = makeRotationMatrix(camera.viewAngles);
    // The goal is in 16.16 fixed point: a coordinate of 100 becomes 6553600.
    camera.targetGoal = followed->position() << 16;
    turnSlots(state);
    refreshGearModuleSettings(state, lights);

    if (resume)
        CORVATH_CHECK(restoreActorSprites(state, *battleSnapshot));
    classifyModelSlots(state.actorSlots, state.look.fog.on);
    if (const std::optional<u32> unplaced = gatherPartyAtLeader(state, true))
        return failure(mapName(map), ": party actor ", *unplaced, " cannot be placed on the leader");
    faceSprites(state, spriteSystem->engine());
    return {};
}

// Reached directly from enterMap, or from stepEntryFromPicture once the picture has faded.
Outcome FieldRunner::finishEntry()
{
    if (entryResumed)
        CORVATH_CHECK(resumeAfterBattle(state));
    state.movement.keepActorHeights = false;
    kernel.pad.clearQueue();
    if (state.links.music)
        state.links.music->enterField(entry.entryLoadedFromSave);
    takePlayTime(state, kernel.playTime);
    CORVATH_CHECK(storePartyAndPlace(state));

    if (entry.entryLoadedFromSave) {
        inputHold = entry.entryBlockInput ? kInputHoldAfterSave : 0;
        // Besides the counted hold, input stays blocked until the buttons are released, but only
        // when entryBlockInput asks for it.
        inputBlockedUntilRelease = entry.entryBlockInput;
        copyHeldPicture(state.vramRequests);
    } else {
        state.vramRequests.fadeInFromBlack(kFadeInFrames);
    }
    state.departures.transitionPicture = true;

    // An entry with entryFade has already spent its fade on the held picture and runs at once. One
    // from a save gets 8 more frames and any other gets 32.
    if (entry.entryFade && !entry.entryLoadedFromSave) {
        settle(state);
        frameState = FrameState::Running;
    } else {
        countdown = entry.entryLoadedFromSave ? kFadeInFramesFromSave : kFadeInFrames;
        frameState = FrameState::EntryFadeIn;
    }
    return {};
}

Outcome FieldRunner::stepEntryFadeIn()
{
    state.vramRequests.pictureHold.active = true;
    CORVATH_CHECK(stepField(true, entry.entryLoadedFromSave ? kOrdinarySpriteWait : kFadeInSpriteWait));
    // After a save the picture is held unchanged for the 8 frames instead of fading.
    if (!entry.entryLoadedFromSave)
        fadeHeldPicture(kEntryFadeStep);
    // A countdown of 8 returns early seven times and settles in the eighth frame.
    if (--countdown > 0)
        return {};
    settle(state);
    state.vramRequests.pictureHold.zoom = false;
    frameState = FrameState::Running;
    return {};
}

Outcome FieldRunner::stepEntryFromPicture()
{
    PictureHold& hold = state.vramRequests.pictureHold;
    framePhase = FramePhase::EntryFromPicture;
    hold.active = true;
    // One alpha is kept for each parity. This frame's entry is written before the flip, and the
    // shift keeps the whole part of the 16.16 level.
    hold.alpha[state.clock.frameParity] = static_cast<u8>(entryFadeLevel >> 16);
    state.clock.frameParity ^= 1;
    entryFadeLevel -= kEntryFadeStep;
    return entryFadeLevel < 0 ? finishEntry() : Outcome();
}

// Both callers run stepField first, so the entry written is the one opposite to the parity the
// tick has left. The level stops at 0 here because the callers count frames themselves and do not
// watch for it to go negative.
void FieldRunner::fadeHeldPicture(s32 step)
{
    PictureHold& hold = state.vramRequests.pictureHold;
    hold.alpha[state.clock.frameParity ^ 1] = static_cast<u8>(entryFadeLevel >> 16);
    entryFadeLevel = std::max(entryFadeLevel - step, 0);
    // The zoom grows by 32 a frame and stays put once it has reached the limit.
    if (hold.scale < kLargestZoom)
        hold.scale += kZoomStep;
}

} // namespace corvath
