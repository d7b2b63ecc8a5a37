/*
 * Keeps presses that fall between two vertical blanks. Each new state latches the buttons that
 * were not down in the state before; a queued sample joins the latch to the current state and
 * empties it. The queue grows until its reader clears it.
 */
#include "Screens/PortSampler.h"

#include <utility>

namespace corvath {
namespace {

// Room set aside beforehand, not a limit: a ninth sample makes the vector grow.
constexpr size_t kLongestFrame = 8;

/// A button keeps a mark, such as "made by the stick", only when every press of it had that mark.
PadButtons MergeMarks(const PadSample& current, const PadSample& latch, PadButtons PadSample::*marks)
{
    // If the latch holds Up with the mark but Up is now down without it, Up counts as unmarked and
    // the sample loses the mark.
    const PadButtons unmarked = latch.buttons.without(latch.*marks) | current.buttons.without(current.*marks);
    return (current.*marks | latch.*marks).without(unmarked);
}

} // namespace

FPortSampler::FPortSampler()
{
    queue_.reserve(kLongestFrame);
}

void FPortSampler::SetState(const PadSample& state, PadButtons hidden)
{
    PadSample seen = state;
    seen.buttons = state.buttons.without(hidden);
    seen.stickButtons = state.stickButtons.without(hidden);
    const PadButtons presses = seen.buttons.without(current_.buttons);
    latch_.buttons.set(presses);
    latch_.stickButtons.set(presses & seen.stickButtons);
    latch_.extraButtons.set(presses & seen.extraButtons);
    current_ = seen;
}

void FPortSampler::QueueSample()
{
    const PadSample latch = std::exchange(latch_, {});
    PadSample& sample = queue_.emplace_back(current_);
    sample.buttons.set(latch.buttons);
    sample.stickButtons = MergeMarks(current_, latch, &PadSample::stickButtons);
    sample.extraButtons = MergeMarks(current_, latch, &PadSample::extraButtons);
}

} // namespace corvath
