/*
 * Advances the field by one tick. tickField takes in the time and the pad, runs the scripts, then
 * moves the actors, settles them on their floors, updates party and camera, and finally draws and
 * steps effects, sounds and windows. Each stage works on what the earlier ones left in the shared
 * FieldState, so their order matters. A failing stage ends the tick at once, with the work of the
 * earlier stages kept.
 */
#include "fieldrunner/FieldTick.h"

#include "field/PositionalSounds.h"
#include "field/actors/ActorMovement.h"
#include "field/actors/ActorSprites.h"
#include "field/actors/AttachedModels.h"
#include "field/actors/FloorSettling.h"
#include "field/actors/LeaderContacts.h"
#include "field/camera/CameraUpdate.h"
#include "field/control/FieldPad.h"
#include "field/effects/FieldEffects.h"
#include "field/effects/TextureScrolling.h"
#include "field/gears/FieldGears.h"
#include "field/party/Followers.h"
#include "field/party/PartySpriteFiles.h"
#include "field/party/StoredPlace.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "field/sprites/SpriteActors.h"
#include "field/state/FieldState.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldrunner/TalkAndTouch.h"
#include "fieldscript/run/Scheduler.h"
#include "graphics/sprite/SpriteEngine.h"

#include <utility>

namespace corvath {

namespace {

template <typename... Pieces>
Failure describeTickStop(const Pieces&... reason)
{
    return failure("the field's tick stopped: ", reason...);
}

/// A script that changes the party loads a new file under the sprites that show the old one.
void followPartySpriteFiles(FieldState& state)
{
    if (!state.links.partySpriteFiles || !state.links.spriteSystem)
        return;
    SpriteEngine& engine = state.links.spriteSystem->engine();
    for (u32 index = 0; index < state.actors.size(); ++index) {
        SpriteObject* sprite = actorSpriteObject(state, index);
        if (!sprite)
            continue;
        SpriteScriptFile& view = sprite->view();
        for (const SpriteFile& file : state.links.partySpriteFiles->slots) {
            // A view is stale when it still names this file but its sections are no longer the
            // file's own, as after a reload into the same slot. Empty files are passed over, since
            // there is nothing to show from them. The new reference keeps the old cell and palette
            // places, and the current animation is started again from the new data.
            const bool stale = view.animations != file.animationSection || view.frames != file.frameSection ||
                               view.palettes != file.paletteSection;
            if (view.file != &file || file.bytes.empty() || !stale)
                continue;
            engine.makeScriptRef(view, file, view.cellAtX, view.cellAtY, view.paletteX, view.paletteY);
            engine.startAnimation(*sprite, sprite->animation);
        }
    }
}

Outcome moveActors(FieldState& state)
{
    // Recorded for all actors before the first one moves, so that none of these positions already
    // contains a step of this tick.
    for (FieldActor& actor : state.actors)
        actor.previousPosition = toShortVector(actor.wholePosition());
    if (const FieldActor* leader = state.findActor(state.party.leader)) {
        state.touch.leaderPrevX = leader->position.x;
        state.touch.leaderPrevZ = leader->position.z;
    }
    state.gears.gearMotionIndex = 0;
    for (u32 index = 0; index < state.actors.size(); ++index)
        CORVATH_CHECK(moveActorFrame(state, index));
    // Contacts are judged only after every actor has moved, not between one actor's step and the
    // next.
    return meetOthers(state);
}

/// The leader has found his floor among the other actors.
Outcome settleOthersOnFloors(FieldState& state)
{
    constexpr s16 kLanded = 1;
    for (u32 index = 0; index < state.actors.size(); ++index) {
        FieldActor& actor = state.actors[index];
        // Paused and jumping actors are not put on a floor, and neither are absent or dormant
        // ones.
        const bool held = actor.flags.hasAny({ActorFlag::Paused, ActorFlag::Jumping});
        if (!state.actorSlots[index].isPresent() || actor.isDormant() || held || index == state.party.leader)
            continue;
        if (!locateActorOnWalkmesh(state, index, std::nullopt))
            return describeTickStop("actor ", index, " has no sprite or walkmesh floor for its layer step");
        // An ownerValue of 1 on the sprite marks a landing, which ends the actor's Action flag.
        if (const SpriteObject* sprite = actorSpriteObject(state, index); sprite && sprite->ownerValue == kLanded)
            actor.flags.clear(ActorFlag::Action);
    }
    return {};
}

Outcome updateParty(FieldState& state)
{
    // A chosen exit area or paused party actors suspend talking and touching, but the followers
    // are still updated.
    const bool playerInControl = state.control.exitArea == 0 && !state.party.partyActorsPaused;
    if (playerInControl && !runTalkAndTouchChecks(state))
        return describeTickStop("the talk and touch checks have no leader");
    // Set even when the checks were passed over above.
    state.touch.checksRan = true;
    if (!updateFollowers(state))
        return describeTickStop("a follower has no sprite");
    return {};
}

// Comes after the camera update, because the sprites are drawn with the view from state.camera.
// The scene is handed on to the drawing alone.
Outcome stepSightsAndSounds(FieldState& state, SpriteDrawHooks* scene)
{
    FieldVramRequests& screen = state.vramRequests;
    updateActorFacings(state);
    CORVATH_CHECK(updatePositionalSounds(state));
    screen.stepFades(state.options.fixes.slowFadesRiseFromBlack);
    updateCompass(state);
    CORVATH_CHECK(placeAttachedModels(state));
    CORVATH_CHECK(drawSpriteActors(state, state.camera.view, scene));
    restoreAnimationRates(state);
    CORVATH_CHECK(stepEffects(state));
    tickCockpitInstruments(state);
    screen.screenWave.step();
    CORVATH_CHECK(updatePointLights(state));
    // An ordinary frame counts as two vertical blanks for the windows; an extraFrameLength of 1
    // makes it three.
    tickMessageWindows(state, state.clock.extraFrameLength + 2);
    stepVramScrollers(screen, state.options.fixes.scrollersWrapWithinWidth);
    // Hands this tick's flag on and clears it, so it lasts one tick: a row fade stepped now reads
    // as stepped before, until the next tick replaces that value.
    screen.rowFadeSteppedBefore = std::exchange(screen.rowFadeStepped, false);
    return {};
}

} // namespace

void takePlayTime(FieldState& state, const PlayTime& time)
{
    // One byte each, with hours on top: 1 hour, 2 minutes, 3 seconds and 4 frames give 0x01020304.
    // Hours are widened to unsigned first, because 128 or more shifted by 24 would not fit a
    // signed 32-bit integer.
    state.clock.playFrames = time.frames | time.seconds << 8 | time.minutes << 16 | u32{time.hours} << 24;
    state.clock.playStopped = time.stopped;
}

void tickMessageWindows(FieldState& state, s32 vblanks)
{
    // Expired windows are dealt with before the remaining ones see the pad.
    state.messageWindows->expire();
    stepMessageWindows(state, state.input.padHeld, state.input.pressed(), vblanks);
}

Outcome tickField(FieldState& state, const FieldTickInput& input)
{
    state.clock.frameParity ^= 1;
    state.effects->hideParticles();
    takePlayTime(state, input.playTime);
    state.input.viewTurn = input.viewAngle;
    // The pad is read before the scripts run, so they see this tick's buttons.
    readFieldPad(state, input.pad);
    CORVATH_CHECK(storePartyAndPlace(state));

    // Cleared ahead of the scripts and the movement, so that afterwards it tells of this tick
    // alone.
    state.trail.trailWritten = false;
    CORVATH_CHECK(scheduleFieldScripts(state));
    if (state.options.fixes.partySpritesFollowTheirFile)
        followPartySpriteFiles(state);

    // Floors are settled after this because moveActors finds the leader's, and the camera follows
    // later still, so that it sees where the actors ended up.
    CORVATH_CHECK(moveActors(state));
    CORVATH_CHECK(settleOthersOnFloors(state));
    CORVATH_CHECK(updateParty(state));
    if (!updateCamera(state))
        return describeTickStop("the camera follows an actor without a script state, or the map has no camera layer");
    CORVATH_CHECK(stepSightsAndSounds(state, input.scene));

    // Copied last, so whatever reads the projection earlier in a tick still finds the camera of
    // the tick before.
    state.projection.cameraGte = state.camera.view.camera;
    state.projection.projectionDistance = wrap16(state.camera.distance);
    return {};
}

} // namespace corvath
