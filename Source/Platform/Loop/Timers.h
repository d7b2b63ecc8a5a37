// Callbacks that run after a time, on the game thread, between a frame's events and its tick.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Timers {
    struct Timer;

public:
    /// A timer runs only while its handle lives.
    class Handle {
    public:
        bool active() const;
        void stop() { timer_.reset(); }

    private:
        friend Timers;
        std::shared_ptr<Timer> timer_;
    };

    [[nodiscard]] Handle after(double seconds, std::function<void()> callback);
    /// First called after one period. A long frame gives one call, however many periods it spans.
    [[nodiscard]] Handle every(double seconds, std::function<void()> callback);

    /// Callbacks may start and stop timers, their own included.
    void advance(double seconds);

private:
    Handle start(Timer timer);

    double now_ = 0;
    std::vector<std::weak_ptr<Timer>> timers_;
};

} // namespace platform
