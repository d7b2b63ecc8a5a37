// The time that the frame loop runs on. A test gives the loop a clock of its own.
#pragma once

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since some moment in the past; never goes back.
    virtual double now() = 0;
    virtual void sleep(double seconds) = 0;
};

class SystemClock final : public Clock {
public:
    double now() override;
    void sleep(double seconds) override;
};

} // namespace platform
