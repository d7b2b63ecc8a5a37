// The program's heartbeat: events, timers, a tick, a picture, and a sleep for what is left of the frame.
#pragma once

#include "Platform/Input/Event.h"
#include "Platform/Loop/Timers.h"

#include <optional>

namespace platform {

class Clock;
class EventSource;

/// What the loop runs.
class FrameClient {
public:
    virtual ~FrameClient() = default;

    virtual void handleEvent(const Event& event) = 0;
    /// `seconds` have passed since the last tick.
    virtual void tick(double seconds) = 0;
    /// Draws and presents, which is where vsync waits.
    virtual void draw() = 0;
    /// The loop sleeps when a frame took fewer seconds than this.
    virtual double shortestFrame() const = 0;
};

class FrameLoop {
public:
    FrameLoop(Clock& clock, EventSource& events) : clock_(clock), events_(events) {}

    /// Runs frames until a quit is asked for.
    void run(FrameClient& client);
    /// Runs one frame; false, with no picture, once a quit was asked for. The frame in which a quit comes ticks only
    /// when other events came with it, so that they are taken.
    bool runFrame(FrameClient& client);

    void requestQuit() { quitting_ = true; }
    /// True until the window reports that it has lost the focus.
    bool hasFocus() const { return focused_; }
    Timers& timers() { return timers_; }

private:
    enum class Dispatched { NoQuit, QuitAlone, QuitWithOthers };
    Dispatched dispatchEvents(FrameClient& client);

    Clock& clock_;
    EventSource& events_;
    Timers timers_;
    std::optional<double> lastFrameStart_;
    bool focused_ = true;
    bool quitting_ = false;
};

} // namespace platform
