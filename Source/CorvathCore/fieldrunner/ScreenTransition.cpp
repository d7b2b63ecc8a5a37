/*
 * Runs the dissolves as a small state machine on the runner. startScreenTransition picks the first
 * state, and stepScreenTransition then ticks the world and moves the held picture's brightness
 * once a frame. A Dissolve3 rises and holds; when a script changes the kind, it falls or ends. The
 * area saved at the start is written back whenever a transition closes. entryFadeLevel and
 * countdown are shared by the rise and the fall, so each resets them.
 */
#include "fieldrunner/ScreenTransition.h"

#include <algorithm>

namespace corvath {

namespace {

/// The brightness goes to the buffer that is not shown in this tick.
void showLevel(FieldState& state, s32 level)
{
    // The level is 16.16 fixed point: 64 << 16 is stored as 64.
    state.vramRequests.pictureHold.alpha[state.clock.frameParity ^ 1] = static_cast<u8>(level >> 16);
}

// Shared by the normal end and by a start without frames; only endTransition also continues the
// chain.
void closeTransition(FieldRunner& runner)
{
    runner.state.departures.dissolveKind = DissolveKind::None;
    runner.state.vramRequests.writeBackArea();
    runner.frameState = FrameState::Running;
}

Outcome endTransition(FieldRunner& runner)
{
    closeTransition(runner);
    return runner.continueChain(ChainPoint::BattleAndMapChange);
}

void startRise(FieldRunner& runner)
{
    FieldState& state = runner.state;
    const s32 length = state.departures.dissolveValue;
    state.vramRequests.pictureHold.restart(true);
    state.vramRequests.fadeOutToBlack(length);
    showLevel(state, 0);
    runner.entryFadeLevel = 0;
    runner.countdown = 0;
    // A rise without frames goes straight to the hold, which keeps a length of 0 away from the
    // division in stepScreenTransition.
    runner.frameState = length > 0 ? FrameState::TransitionRise : FrameState::TransitionHold;
}

/// False when it has no frames.
bool startFall(FieldRunner& runner)
{
    // The state is set up even when the length is 0, so a caller that gets false must close the
    // transition.
    FieldVramRequests& screen = runner.state.vramRequests;
    const s32 length = runner.state.departures.dissolveValue;
    screen.pictureHold.restart(true);
    screen.pictureHold.active = true;
    screen.fadeInFromBlack(length);
    runner.entryFadeLevel = kFullFadeLevel;
    runner.countdown = 0;
    runner.frameState = FrameState::TransitionFall;
    return length > 0;
}

/// The risen picture stays until a script asks for another kind.
Outcome holdOrFall(FieldRunner& runner)
{
    const DissolveKind kind = runner.state.departures.dissolveKind;
    if (kind == DissolveKind::Dissolve3) {
        runner.frameState = FrameState::TransitionHold;
        return {};
    }
    // A kind other than these two, or a fall without frames, ends the transition at once.
    const bool falls = kind == DissolveKind::Dissolve1 || kind == DissolveKind::Dissolve2;
    return falls && startFall(runner) ? Outcome() : endTransition(runner);
}

} // namespace

bool startScreenTransition(FieldRunner& runner)
{
    FieldState& state = runner.state;
    state.vramRequests.saveAreaOnce();
    if (state.departures.dissolveKind == DissolveKind::Dissolve3) {
        startRise(runner);
        return true;
    }
    // Dissolve1 asks for a new capture before it falls; other kinds that fall use the picture
    // already held.
    if (state.departures.dissolveKind == DissolveKind::Dissolve1) {
        state.clock.frameParity ^= 1;
        state.vramRequests.pictureHold.askForCapture();
    }
    if (startFall(runner))
        return true;
    closeTransition(runner);
    return false;
}

Outcome stepScreenTransition(FieldRunner& runner)
{
    const FrameState phase = runner.frameState;
    // This relies on the enum's order, with TransitionHold between the rise and the fall.
    if (phase < FrameState::TransitionRise || phase > FrameState::TransitionFall)
        return {};
    FieldState& state = runner.state;
    state.vramRequests.pictureHold.active = true;
    CORVATH_CHECK(runner.stepField(true));
    // The hold decides after the tick, so a kind that a script has just set takes effect in the
    // same frame.
    if (phase == FrameState::TransitionHold)
        return holdOrFall(runner);

    const s32 length = state.departures.dissolveValue;
    const s32 step = divide(kFullFadeLevel, length);
    const bool rises = phase == FrameState::TransitionRise;
    // The level is shown before it moves. With a length of 4, a rise shows none, a quarter, a half
    // and three quarters, and a fall shows full down to a quarter.
    showLevel(state, runner.entryFadeLevel);
    runner.entryFadeLevel = rises ? runner.entryFadeLevel + step : std::max(runner.entryFadeLevel - step, 0);
    if (++runner.countdown < length)
        return {};
    return rises ? holdOrFall(runner) : endTransition(runner);
}

} // namespace corvath
