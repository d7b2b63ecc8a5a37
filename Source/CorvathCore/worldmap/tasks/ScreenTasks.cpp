/*
 * Drives the screen fade and the two windows that show trigger messages, each through a start
 * routine and a run routine. The fade takes its orders from the task's signal, while the windows
 * follow message numbers in state.trigger, where -1 asks for none. Both windows share
 * showTriggerMessage, which keeps its step and the shown message in the task between calls.
 */
#include "worldmap/tasks/ScreenTasks.h"

#include "worldmap/WorldMapState.h"
#include "worldmap/WorldMapText.h"

namespace corvath {
namespace {

constexpr u16 kUncover = 12, kCover = 13;
constexpr size_t kCoverLevel = 0; ///< after the sprite index, 0 to 255
constexpr size_t kShownMessage = 0;
constexpr s32 kCovered = 255;
constexpr s32 kStartCover = 248;
constexpr u8 kWindowSpeed = 8;
constexpr u16 kIdle = 0, kShowing = 1;

MessageWindow freshWindow(s32 lines)
{
    MessageWindow window(32, lines);
    window.speed = kWindowSpeed;
    return window;
}

void queueSceneMessage(WorldMapState& state, MessageWindow& window, s16 message)
{
    // Clearing first makes the new message replace the old one. Without scene messages the window
    // just stays empty.
    window.clearState();
    if (state.sceneMessages)
        window.queueMessage(state.sceneMessages->message(message));
}

} // namespace

u16 startScreenFade(WorldMapState& state, s32 slot, s32)
{
    state.tasks[slot].moreWork[kCoverLevel] = kStartCover;
    state.fade.shownMode = state.fade.mode;
    return taskState(TaskState::Run);
}

u16 runScreenFade(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    // The signal is cleared so that it acts once. The cover level isn't reset, so a signal in
    // mid-fade turns the fade round from where it stands.
    if (task.signal == kUncover || task.signal == kCover) {
        task.step = task.signal == kUncover ? 0 : 1;
        task.signal = 0;
        state.fading = 1;
        state.fade.shownMode = state.fade.mode;
    }
    s32& cover = task.moreWork[kCoverLevel];
    switch (task.step) {
    case 0:
        // The level is published before it is stepped. From 248 with a step of 8, the calls show
        // 248, 240 and so on; the 32nd shows 0, steps to -8 and puts the task to sleep.
        state.fadeLevel = cover;
        cover -= state.fade.step;
        ++task.tickCounter;
        if (cover < 0) {
            cover = 0;
            state.fading = 0;
            return taskState(TaskState::Sleep);
        }
        return taskState(TaskState::Run);
    case 1:
        state.fadeLevel = cover;
        cover += state.fade.step;
        // Covering keeps running at the end, because the full level is published one call later.
        // From 0 with a step of 8, the 32nd call shows 248 and clears `fading`, and the 33rd shows
        // 255.
        if (cover >= kCovered) {
            cover = kCovered;
            state.fading = 0;
        }
        ++task.tickCounter;
        return taskState(TaskState::Run);
    default: return taskState(TaskState::Run);
    }
}

u16 startNameWindow(WorldMapState& state, s32, s32)
{
    state.trigger.nameMessage = -1;
    state.nameWindow = freshWindow(1);
    state.nameWindow.flags.set(MessageWindowFlag::Frameless);
    state.nameWindow.clearState();
    return taskState(TaskState::Run);
}

// The game marks the name window frameless a second time here, so the four-line window keeps its background.
u16 startMessageWindow(WorldMapState& state, s32, s32)
{
    state.trigger.windowMessage = -1;
    state.messageWindow = freshWindow(4);
    state.nameWindow.flags.set(MessageWindowFlag::Frameless);
    state.messageWindow.clearState();
    return taskState(TaskState::Run);
}

u16 runNameWindow(WorldMapState& state, s32 slot, s32)
{
    showTriggerMessage(state, state.tasks[slot], state.nameWindow, state.trigger.nameMessage);
    return taskState(TaskState::Run);
}

u16 runMessageWindow(WorldMapState& state, s32 slot, s32)
{
    WorldMapTask& task = state.tasks[slot];
    showTriggerMessage(state, task, state.messageWindow, state.trigger.windowMessage);
    // Read after showTriggerMessage, so the overlay follows a window opened or closed in this same
    // call.
    state.overlay = task.step == kShowing ? 1 : 0;
    return taskState(TaskState::Run);
}

void showTriggerMessage(WorldMapState& state, WorldMapTask& task, MessageWindow& window, s16 wanted)
{
    s32& shown = task.moreWork[kShownMessage];
    if (task.step == kShowing) {
        if (wanted == -1) {
            window.clearState();
            // `shown` keeps its old number, but the idle step doesn't compare it. Message 5, then
            // -1, then 5 again queues it twice.
            task.step = kIdle;
        } else if (wanted != shown) {
            queueSceneMessage(state, window, wanted);
            shown = wanted;
        }
    } else if (task.step == kIdle && wanted != -1) {
        queueSceneMessage(state, window, wanted);
        task.step = kShowing;
        shown = wanted;
    }
    // The window ticks on every call, idle or not. The fallback serves when state.text is null,
    // and as a local it outlives the tick that uses its context.
    const WorldMapText fallback;
    window.tick((state.text ? *state.text : fallback).context());
}

} // namespace corvath
