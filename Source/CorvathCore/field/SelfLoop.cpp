/*
 * Spots the closing map's endless script loop and lets the player leave it. `isInScriptSelfLoop`
 * compares the first actor's threads with the bytes of the loop, and `watchSelfLoop` counts pad
 * samples while that holds, starts one fade on a confirm press and then counts it down, one a
 * call.
 */
#include "field/SelfLoop.h"

#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"

#include <algorithm>
#include <utility>

namespace corvath {

namespace {

constexpr s32 kClosingMap = 41;
constexpr s32 kLeastLoopVblanks = 180;
constexpr s32 kLeavingFrames = 30;

/// A wait of no frames, which takes three bytes, and a jump back to it.
constexpr size_t kWaitSize = 3;

bool loopsAt(ByteSpan bytecode, size_t start)
{
    const std::array<u8, 6> loop{0x26, 0x00, 0x80, 0x01, static_cast<u8>(start), static_cast<u8>(start >> 8)};
    return start + loop.size() <= bytecode.size() && std::ranges::equal(bytecode.subspan(start, loop.size()), loop);
}

} // namespace

bool isInScriptSelfLoop(const FieldState& state)
{
    if (state.map.mapNumber12 != kClosingMap || !state.map.scriptImage || state.actors.empty())
        return false;
    const ByteSpan bytecode = state.map.scriptImage->bytecode();
    return std::ranges::any_of(state.actors.front().threads, [&](const ThreadSlot& thread) {
        const size_t pc = thread.savedPc;
        // A thread may have stopped on the wait or on the jump three bytes after it, so both
        // starts are tried: a saved 103 matches a loop at 103 or at 100.
        return !thread.isIdle() && (loopsAt(bytecode, pc) || (pc >= kWaitSize && loopsAt(bytecode, pc - kWaitSize)));
    });
}

bool SelfLoopWatch::watchSelfLoop(FieldState& state, std::span<const PadSample> samples, bool exchangeFaceButtons)
{
    // Once the count has gone from 30 to 0 it stays there, so `isLeaving` holds on and no second
    // fade starts.
    if (selfLoopFade_ > 0)
        return --selfLoopFade_ == 0;
    if (!isInScriptSelfLoop(state)) {
        selfLoopFrames_ = 0;
        // Counts as held, so that a button already down when the loop begins must be let go before
        // it can be a press.
        selfLoopButtonHeld_ = true;
        return false;
    }
    for (const PadSample& sample : samples) {
        const bool held = toGameOrder(sample.buttons, exchangeFaceButtons).has(kConfirmButton);
        const bool pressed = !std::exchange(selfLoopButtonHeld_, held) && held;
        if (pressed && !isLeaving() && selfLoopFrames_ >= kLeastLoopVblanks) {
            state.vramRequests.fadeOutToBlack(kLeavingFrames);
            selfLoopFade_ = kLeavingFrames;
        }
        ++selfLoopFrames_;
    }
    return false;
}

} // namespace corvath
