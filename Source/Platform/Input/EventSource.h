// Where events come from, and the way back to the pads. A test gives the frame loop a source of its own.
#pragma once

#include "Platform/Input/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Motor strengths from 0 to 1.
struct Rumble {
    float large = 0;
    float small = 0;

    bool operator==(const Rumble&) const = default;
};

class EventSource {
public:
    virtual ~EventSource() = default;

    /// Everything since the last call, oldest first. Pads that were there from the start arrive in the first.
    virtual std::vector<Event> poll() = 0;

    /// The product's name; empty when no such pad is connected.
    virtual std::string padName(DeviceId device) const = 0;
    /// To be called every frame: the motors stop by themselves soon after the last call.
    virtual void setRumble(DeviceId device, Rumble rumble) = 0;
};

/// The real devices. It needs no window, and turns SIGINT and SIGTERM into a `QuitEvent` while it lives.
std::unique_ptr<EventSource> makeSystemEventSource();

} // namespace platform
