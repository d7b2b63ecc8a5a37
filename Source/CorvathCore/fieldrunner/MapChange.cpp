// A change of map: the transition's first half, the load, and its second half.
#include "field/gears/FieldGears.h"
#include "field/party/StoredPlace.h"
#include "fieldrunner/Departure.h"
#include "fieldrunner/FieldRunner.h"
#include "fieldscript/run/Scheduler.h"
#include "kernel/Kernel.h"

#include <utility>

namespace corvath {

namespace {

using enum MapTransition;

/// How long a cut holds the old picture: as long as a new map takes to settle.
constexpr s32 kCutFrames = 4;

constexpr VramRequest kCopyHeldPicture{.rect = {704, 256, 320, 255}, .destinationX = 320, .destinationY = 255};

bool zoomsOut(MapTransition transition)
{
    return transition == ZoomOut || transition == ZoomOutLastCapture;
}

// Cut and CutCopyingPicture are in neither this group nor zoomsOut, so they hold the old picture
// without fading or zooming it.
bool fadesOut(MapTransition transition)
{
    return transition == FadeToBlack || transition == FadeToWhite || transition == FadeWithoutCapture;
}

Result<MapTransition> transitionInForce(const FieldState& state)
{
    const MapTransition asked = state.departures.transitionA;
    // The unsigned comparison refuses negative values too, since they turn into very large ones.
    if (static_cast<u32>(asked) <= static_cast<u32>(FadeWithoutCapture))
        return asked;
    if (state.links.notices && state.links.notices->report("a map change with a transition past the seven"))
        return Cut;
    return failure("field map ", state.map.mapNumber12, " changes maps with transition ", static_cast<s32>(asked),
                   ", with which the original loads no map");
}

} // namespace

// Runs the first half on the old map. The place is stored and the map closed before anything
// loads, because finishMapChange replaces the state. If waiting comes back true, later frames
// finish the change; if false, the new map is loaded and the caller must call completeMapChange.
Outcome FieldRunner::beginMapChange(bool& waiting)
{
    waiting = false;
    state.departures.mapSettled = false;
    const FieldActor* leader = state.findActor(state.party.leader);
    if (!leader)
        return failure("field map ", state.map.mapNumber12, " changes maps, and its leader, actor ",
                       u32{state.party.leader}, ", has no script state");
    storePlaceInGameState(state, *leader);
    closeMap(state);

    CORVATH_ASSIGN(changeTransition, transitionInForce(state));
    // Paired with writeBackArea in completeMapChange, which leaves out the same transition.
    if (changeTransition != FadeWithoutCapture)
        state.vramRequests.saveAreaOnce();
    return fadesOut(changeTransition) ? beginFadingChange(waiting) : beginHeldPictureChange(waiting);
}

// Fades the old map out first and loads only when the countdown has run down in
// stepMapChangeFadeOut.
Outcome FieldRunner::beginFadingChange(bool& waiting)
{
    FieldVramRequests& screen = state.vramRequests;
    const s32 frames = state.departures.transitionB;
    if (changeTransition == FadeToWhite)
        screen.fadeOutToWhite(frames);
    else
        screen.fadeOutToBlack(frames);
    if (changeTransition != FadeWithoutCapture) {
        screen.pictureHold.restart(false);
        screen.pictureHold.askForCapture();
    }
    // Without frames to fade over, the load happens at once and waiting stays false.
    if (frames <= 0)
        return finishMapChange();
    countdown = frames;
    frameState = FrameState::MapChangeOut;
    waiting = true;
    return {};
}

// Loads the new map within this call, while the captured picture of the old one is what stays on
// screen for the frames that follow.
Outcome FieldRunner::beginHeldPictureChange(bool& waiting)
{
    FieldVramRequests& screen = state.vramRequests;
    screen.pictureHold.restart(zoomsOut(changeTransition));
    if (changeTransition != ZoomOutLastCapture)
        screen.pictureHold.askForCapture();
    // The screen reference stays valid across the load, as the new state is assigned into the same
    // member.
    CORVATH_CHECK(finishMapChange());

    if (changeTransition == CutCopyingPicture)
        screen.copyRequests.push_back(kCopyHeldPicture);
    if (zoomsOut(changeTransition)) {
        state.departures.transitionPicture = true;
        screen.fadeInFromBlack(state.departures.transitionB);
        entryFadeLevel = kFullFadeLevel;
        // A zoom without length ends here, so stepMapChangeTransition starts dividing by
        // transitionB only when it is positive.
        if (state.departures.transitionB <= 0)
            return {};
    }
    // Unlike in the fade-out, countdown counts upwards from 0 in the MapChangeIn state.
    countdown = 0;
    frameState = FrameState::MapChangeIn;
    waiting = true;
    return {};
}

Outcome FieldRunner::stepMapChangeFadeOut()
{
    framePhase = FramePhase::MapChange;
    // No field step runs in this state, so the parity is flipped by hand.
    state.clock.frameParity ^= 1;
    state.vramRequests.pictureHold.active = changeTransition != FadeWithoutCapture;
    state.vramRequests.stepFades(options.fixes.slowFadesRiseFromBlack);
    // A countdown of 3 returns early twice and loads the map in the third frame.
    if (--countdown > 0)
        return {};
    CORVATH_CHECK(finishMapChange());
    completeMapChange();
    // The chain goes on just after the map change check, where it would also have gone had the
    // change needed no waiting.
    return continueChain(ChainPoint::ProgramExits);
}

Outcome FieldRunner::stepMapChangeTransition()
{
    state.vramRequests.pictureHold.active = true;
    CORVATH_CHECK(stepField(true));
    s32 length = kCutFrames;
    if (zoomsOut(changeTransition)) {
        length = state.departures.transitionB;
        fadeHeldPicture(divide(kFullFadeLevel, length));
    }
    if (++countdown < length)
        return {};
    completeMapChange();
    return continueChain(ChainPoint::ProgramExits);
}

Outcome FieldRunner::finishMapChange()
{
    // The old state is moved aside so that loadMap can carry things over from it. Its mapNumber is
    // the map that gets loaded, so it must hold the destination by now.
    FieldState old = std::exchange(state, {});
    const s32 map = old.map.mapNumber;
    CORVATH_CHECK(loadMap(map, &old, nullptr));
    CORVATH_CHECK(runActorInitScripts(state));
    CORVATH_CHECK(setUpFieldGears(state, fieldGearLighting(lights)));
    CORVATH_CHECK(placeActors(map, false));
    CORVATH_CHECK(checkSpriteFault());

    // Copied after the init scripts have run, so the values the change began with win over any the
    // scripts set. The second half still needs them for its length.
    state.departures.transitionA = old.departures.transitionA;
    state.departures.transitionB = old.departures.transitionB;
    if (changeTransition == FadeToWhite)
        state.vramRequests.fadeInFromWhite(state.departures.transitionB);
    else if (fadesOut(changeTransition))
        state.vramRequests.fadeInFromBlack(state.departures.transitionB);
    return {};
}

void FieldRunner::completeMapChange()
{
    if (changeTransition != FadeWithoutCapture)
        state.vramRequests.writeBackArea();
    // The transition settings go back to their defaults, so one change's choice does not carry
    // into the next.
    constexpr FieldDepartures kDefaults;
    state.departures.transitionA = kDefaults.transitionA;
    state.departures.transitionB = kDefaults.transitionB;
    state.departures.transitionPicture = false;
    state.departures.mapSettled = true;
    kernel.pad.clearQueue();
    frameState = FrameState::Running;
}

} // namespace corvath
