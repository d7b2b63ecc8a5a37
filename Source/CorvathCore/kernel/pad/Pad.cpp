/*
 * Turns raw samples into readings and passes them through a ring buffer, where head_ is the oldest
 * entry and count_ the number waiting. Press and repeat detection depends on each port's state
 * from the previous call, so pushSamples should run once per vertical blank.
 */
#include "kernel/pad/Pad.h"

#include "base/Arithmetic.h"

namespace corvath {

void Pad::setVblanksPerFrame(s32 vblanks)
{
    repeatDelay_ = kRepeatDelayFrames * vblanks;
    repeatInterval_ = kRepeatIntervalFrames * vblanks;
}

void Pad::pushSamples(const PadSample& port1, u32 vblank, const PadSample& port2)
{
    // Runs before the check for a full queue, so a press in a dropped vertical blank is not
    // reported again later.
    const PadEntry entry{updatePort(ports[0], toGameOrder(port1.buttons, exchangeFaceButtons), port1, vblank),
                         updatePort(ports[1], toGameOrder(port2.buttons), port2, vblank)};
    if (count_ == kQueueLength) {
        overflow_ = true;
        return;
    }
    entries_[(head_ + count_) % kQueueLength] = entry;
    ++count_;
}

PadReading Pad::updatePort(PadPort& port, GameButtons held, const PadSample& sample, u32 vblank) const
{
    PadReading reading{
        .held = held,
        .pressed = held.without(port.previous),
        .stick = toGameOrder(sample.stickButtons),
        .stickX = sample.stickX,
        .stickY = sample.stickY,
        .analogue = sample.flags.has(PadSampleFlag::Analogue),
        .extra = toGameOrder(sample.extraButtons),
    };
    if (reading.pressed.any()) {
        port.repeatCount = 1;
        reading.repeat = reading.pressed;
    } else if (port.repeatCount < repeatDelay_) {
        // A press sets the count to 1, so with a delay of 32 the first beat can come 32 vertical
        // blanks later.
        ++port.repeatCount;
    } else if (divideRemainder(wrap32(vblank), repeatInterval_) == 0) {
        reading.repeat = held;
    }
    port.previous = held;
    return reading;
}

PadReading Pad::takeMergedSample()
{
    PadReading merged;
    while (std::optional<PadReading> newer = popSample()) {
        newer->held.set(merged.held);
        newer->pressed.set(merged.pressed);
        newer->repeat.set(merged.repeat);
        newer->stick.set(merged.stick);
        newer->extra.set(merged.extra);
        // The newest reading replaces the merged one after absorbing its buttons, so the stick
        // position and analogue flag come from the last entry. An empty queue gives a neutral
        // reading.
        merged = *newer;
    }
    return merged;
}

std::optional<PadReading> Pad::popSample()
{
    if (const std::optional<PadEntry> entry = popEntry())
        return entry->front();
    return std::nullopt;
}

std::optional<PadEntry> Pad::popEntry()
{
    if (count_ == 0)
        return std::nullopt;
    const PadEntry oldest = entries_[head_];
    head_ = (head_ + 1) % kQueueLength;
    --count_;
    return oldest;
}

void Pad::clearQueue()
{
    // The ports keep their state, so a button held across the clearing is not a new press.
    head_ = 0;
    count_ = 0;
    overflow_ = false;
}

} // namespace corvath
