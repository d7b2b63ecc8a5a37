// Turns a controller port's state, which arrives once a frame, into one sample for each vertical blank.
#pragma once

#include "kernel/pad/PadSample.h"

#include <span>
#include <vector>

namespace corvath {

/// A press that begins and ends between two blanks is in the next sample, and in that one only.
class FPortSampler {
public:
    FPortSampler();

    /// The buttons in `hidden` are not seen, nor are their marks, however long they are held.
    void SetState(const PadSample& state, PadButtons hidden = {});
    /// At a vertical blank.
    void QueueSample();

    std::span<const PadSample> Queued() const { return queue_; }
    void ClearQueue() { queue_.clear(); }

private:
    PadSample current_;
    /// The presses since the last sample, with the marks that they came with.
    PadSample latch_;
    std::vector<PadSample> queue_;
};

} // namespace corvath
