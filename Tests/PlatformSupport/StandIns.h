// What a test puts in the place of the system's clock and devices, to run frames with no real time.
#pragma once

#include "Platform/Input/EventSource.h"
#include "Platform/Loop/Clock.h"

#include <map>
#include <utility>

namespace corvath::test {

/// Moves only when it is slept on.
class SteppedClock final : public platform::Clock {
public:
    double now() override { return now_; }
    void sleep(double seconds) override { now_ += seconds; }

private:
    double now_ = 0;
};

class ScriptedEvents final : public platform::EventSource {
public:
    /// The next frame receives it.
    void push(const platform::Event& event) { waiting_.push_back(event); }

    std::vector<platform::Event> poll() override { return std::exchange(waiting_, {}); }
    std::string padName(platform::DeviceId device) const override
    {
        return padNames.contains(device) ? padNames.at(device) : "";
    }
    void setRumble(platform::DeviceId device, platform::Rumble rumble) override { rumbles[device] = rumble; }

    std::map<platform::DeviceId, std::string> padNames;
    std::map<platform::DeviceId, platform::Rumble> rumbles;

private:
    std::vector<platform::Event> waiting_;
};

} // namespace corvath::test
