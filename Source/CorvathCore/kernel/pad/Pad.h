// The game's pad code: it reads both ports once per vertical blank, works out presses and auto-repeat, and queues
// the readings until the running program takes them.
#pragma once

#include "kernel/pad/PadSample.h"

#include <array>
#include <optional>

namespace corvath {

constexpr size_t kPadPortCount = 2;

/// Both ports' readings of one vertical blank, port 1 first.
using PadEntry = std::array<PadReading, kPadPortCount>;

struct PadPort {
    /// What the last vertical blank found held.
    GameButtons previous{};

    /// Vertical blanks since the last new press; it stops at the repeat delay.
    s32 repeatCount = 0;

    /// Both are kept current by the application.
    bool connected = false;
    u8 portStatus = 0;
};

class Pad {
public:
    static constexpr s32 kQueueLength = 16;

    std::array<PadPort, kPadPortCount> ports{{{.connected = true}, {}}};

    /// Port 1's face buttons are in their Japanese places.
    bool exchangeFaceButtons = false;

    /// Auto-repeat counts the running program's frames, which are this long.
    void setVblanksPerFrame(s32 vblanks);
    s32 repeatDelay() const { return repeatDelay_; }
    s32 repeatInterval() const { return repeatInterval_; }

    /// One vertical blank. When the queue is full its readings are dropped, but the ports still follow it.
    void pushSamples(const PadSample& port1, u32 vblank, const PadSample& port2 = {});

    /// Empties the queue into one reading of port 1: every button seen, and the newest stick.
    PadReading takeMergedSample();

    /// The oldest vertical blank: port 1 alone, or both ports.
    std::optional<PadReading> popSample();
    std::optional<PadEntry> popEntry();

    void clearQueue();
    s32 count() const { return count_; }

    /// Whether a vertical blank has been dropped since `clearQueue`.
    bool overflow() const { return overflow_; }

    /// What port 1 holds now, whatever is queued.
    GameButtons held() const { return ports[0].previous; }

private:
    static constexpr s32 kRepeatDelayFrames = 32;
    static constexpr s32 kRepeatIntervalFrames = 4;

    PadReading updatePort(PadPort& port, GameButtons held, const PadSample& sample, u32 vblank) const;

    s32 repeatDelay_ = kRepeatDelayFrames;
    s32 repeatInterval_ = kRepeatIntervalFrames;
    std::array<PadEntry, kQueueLength> entries_{};
    s32 head_ = 0;
    s32 count_ = 0;
    bool overflow_ = false;
};

} // namespace corvath
