// The world map's frame: its phase, the length it must be handed, the tick (pad, tasks, faults), the pause on Start
// or without a controller, and the restart buttons.
#include "kernel/Kernel.h"
#include "kernel/pad/AnalogStick.h"
#include "worldmap/sound/WorldMapSound.h"
#include "worldmap/travel/PartyTasks.h"
#include "worldmaprunner/WorldMapRunner.h"

#include <cstring>

namespace corvath {
namespace {

// Compared for equality with 0x090C, so one further button held down prevents the restart.
constexpr u16 kRestartButtons = 0x0100 | 0x0800 | 0x0004 | 0x0008; ///< Select, Start, L1 and R1 and nothing else
constexpr u16 kStart = 0x0800;

bool port1Connected(const WorldMapRunner& runner)
{
    return runner.kernel.pad.ports[0].connected;
}

void storeStick(WorldMapState& state, const std::optional<StickReading>& reading)
{
    // Cleared first, so that without a reading the stick is inactive and holds no old angle.
    state.stick = {};
    if (!reading)
        return;
    const std::array<s32, 2> words{reading->angle, reading->strength};
    std::memcpy(state.stick.result.data(), words.data(), sizeof(words));
    state.stick.active = 1;
}

Outcome stepRunning(WorldMapRunner& runner, std::span<const PadSample> samples, WorldMapDrawing* drawer)
{
    WorldMapState& state = *runner.state;
    runner.inPause = 0;
    // Runs before the tick, so the tasks already work with the new sprites if the party changed. A
    // cutscene does not show the party's sprites this way.
    if (!runner.playsCutscene())
        CORVATH_CHECK(refreshPartySprites(runner));
    state.drawer = drawer;
    const Outcome tick = updateWorldMapFrame(runner, samples);
    // The drawer is lent for this one tick and taken back even if the tick failed.
    state.drawer = nullptr;
    // A tick that begins a pause or ends the map keeps the old centre. After a pause, endPause
    // brings it up to date.
    if (runner.phase == WorldMapPhase::Running)
        state.drawnScreenCentreY = state.camera.screenCentreY;
    runner.frameProduced = runner.phase != WorldMapPhase::PauseBegun;
    return tick;
}

Outcome endPause(WorldMapRunner& runner, std::span<const PadSample> samples)
{
    runner.inPause = 1;
    runner.feedPadSamples(samples);
    if (runner.sound)
        runner.sound->resume();
    // The pause's frames do not count.
    runner.gameState.frameCounter = runner.pauseFrameCounter;
    // Set before the exits are checked, because either path can change the phase again, to Ended
    // or to a new pause.
    runner.phase = WorldMapPhase::Running;
    // The check that beginPause skipped is made up for here. After a pause on Start the controller
    // is looked at first, and a missing one begins a new pause at once.
    const Outcome exits = runner.pauseFromPad ? runner.checkExits() : runner.resumeAfterPause();
    if (runner.phase == WorldMapPhase::Running)
        runner.state->drawnScreenCentreY = runner.state->camera.screenCentreY;
    runner.frameProduced = 1;
    return exits;
}

} // namespace

// Advances the map by one frame. It refuses while a request is open, outside the running and pause
// phases, or if there is not exactly one pad sample per vertical blank.
Outcome stepWorldMap(WorldMapRunner& runner, std::span<const PadSample> samples, WorldMapDrawing* drawer)
{
    if (runner.request.kind != WorldMapRequestKind::None)
        return failure("the world map waits on its request");
    if (runner.phase == WorldMapPhase::NotEntered || runner.phase == WorldMapPhase::Ended)
        return failure("the world map is not running");
    if (std::ssize(samples) != runner.frameLength())
        return failure("the world map's frame lasts ", runner.frameLength(), " vertical blanks, not ", samples.size());
    runner.frameProduced = 0;
    switch (runner.phase) {
    case WorldMapPhase::Running: return stepRunning(runner, samples, drawer);
    // A pause goes from PauseBegun to Paused, to PauseEnding and back to Running, one phase per
    // step. Each of these steps still feeds its samples, so the kernel's blanks go on.
    case WorldMapPhase::PauseBegun:
        runner.inPause = 1;
        runner.feedPadSamples(samples);
        runner.phase = WorldMapPhase::Paused;
        return {};
    case WorldMapPhase::Paused: {
        runner.inPause = 1;
        runner.feedPadSamples(samples);
        runner.readPad();
        // A pause begun by a missing controller ends when it is back; one begun with Start ends
        // with Start.
        const bool ends = runner.pauseFromPad ? port1Connected(runner) : (runner.state->pad.pressed & kStart) != 0;
        if (ends)
            runner.phase = WorldMapPhase::PauseEnding;
        return {};
    }
    case WorldMapPhase::PauseEnding: return endPause(runner, samples);
    default: return {};
    }
}

// One kernel blank per sample. The second port gets an empty sample.
void WorldMapRunner::feedPadSamples(std::span<const PadSample> samples)
{
    for (const PadSample& sample : samples)
        kernel.stepVblank(sample, PadSample{});
}

void WorldMapRunner::readPad()
{
    WorldMapState& s = *state;
    const PadReading reading = kernel.pad.takeMergedSample();
    s.pad.held = reading.held.bits();
    s.pad.pressed = reading.pressed.bits();
    s.pad.third = reading.stick.bits();
    s.pad.stickX = reading.stickX;
    s.pad.stickY = reading.stickY;
    // The stick is read only with analog movement on; otherwise storeStick gets nothing and marks
    // it inactive.
    storeStick(s, s.analogMovement == 1 ? readAnalogStick(reading.held, reading.stick, reading.stickX, reading.stickY)
                                        : std::nullopt);
}

// One tick: read the pad, run the tasks, look for faults, feed this frame's samples, then look at
// restart, gears, pause and exits. The order decides which of them wins.
Outcome updateWorldMapFrame(WorldMapRunner& runner, std::span<const PadSample> samples)
{
    WorldMapState& state = *runner.state;
    runner.readPad();
    state.frameParity ^= 1;
    state.fadeLevel = -1;
    state.overlay = 0;
    state.sprites.flushFrameChanges();
    state.terrain.clearFault();
    // Cleared before the tasks, which may set it to keep the sprite delays from being restored
    // this time.
    state.restoreSkip = 0;
    state.runWorldMapTasks();
    if (!state.restoreSkip)
        restoreSpriteDelays(state);

    // State, terrain and sprites are asked in turn, and the first fault found ends the world map.
    if (state.faulted()) {
        runner.phase = WorldMapPhase::Ended;
        return state.takeFault();
    }
    if (state.terrain.faulted()) {
        runner.phase = WorldMapPhase::Ended;
        return state.terrain.fault();
    }
    if (const std::optional<std::string> sprite = describeSpriteFault(state.sprites)) {
        runner.phase = WorldMapPhase::Ended;
        return Failure{*sprite};
    }

    // Fed only after the tasks, so the input that arrives during this frame is what the next
    // readPad takes.
    runner.feedPadSamples(samples);
    if (runner.kernel.pad.held().bits() == kRestartButtons) {
        runner.request = {.kind = WorldMapRequestKind::Restart};
        runner.phase = WorldMapPhase::Ended;
        return {};
    }
    // Comes before the pause check, so a gear change asked for in the same tick as a pause still
    // happens.
    runner.toggleGears();
    if (runner.mayPause()) {
        if (state.pad.pressed & kStart) {
            runner.beginPause(0);
            return {};
        }
        if (!port1Connected(runner)) {
            runner.beginPause(1);
            return {};
        }
    }
    return runner.checkExits();
}

// A menu request or a due encounter goes before a pause, and so do a fade and a loss of control.
bool WorldMapRunner::mayPause() const
{
    const WorldMapState& s = *state;
    return !s.fading && !s.menuRequest && s.playerControl && s.encounters.due == 0;
}

void WorldMapRunner::beginPause(u8 fromPad)
{
    pauseFromPad = fromPad;
    // endPause puts this value back, so the blanks stepped during the pause are not counted.
    pauseFrameCounter = gameState.frameCounter;
    if (sound)
        sound->pause();
    phase = WorldMapPhase::PauseBegun;
}

// Used when a pause on Start ends: the controller may have been pulled out meanwhile, and then the
// map pauses again without checking the exits.
Outcome WorldMapRunner::resumeAfterPause()
{
    if (mayPause() && !port1Connected(*this)) {
        beginPause(1);
        return {};
    }
    return checkExits();
}

} // namespace corvath
