/*
 * Keeps time by adding up the seconds given to advance, and holds its timers weakly, so that one
 * whose handles are gone is swept out at the next advance.
 */
#include "Platform/Loop/Timers.h"

namespace platform {

struct Timers::Timer {
    double due;
    double period;
    bool looping;
    std::function<void()> callback;
    bool finished = false;
};

bool Timers::Handle::active() const
{
    return timer_ && !timer_->finished;
}

Timers::Handle Timers::after(double seconds, std::function<void()> callback)
{
    return start({now_ + seconds, seconds, false, std::move(callback)});
}

Timers::Handle Timers::every(double seconds, std::function<void()> callback)
{
    return start({now_ + seconds, seconds, true, std::move(callback)});
}

Timers::Handle Timers::start(Timer timer)
{
    Handle handle;
    handle.timer_ = std::make_shared<Timer>(std::move(timer));
    timers_.push_back(handle.timer_);
    return handle;
}

void Timers::advance(double seconds)
{
    now_ += seconds;
    std::erase_if(timers_, [](const std::weak_ptr<Timer>& timer) { return timer.expired(); });

    // By index, since a callback may add timers; those wait for the next frame.
    for (std::size_t i = 0, count = timers_.size(); i < count; ++i) {
        // Holds the timer, and with it the running callback, even when the callback drops its own
        // handle.
        const std::shared_ptr<Timer> timer = timers_[i].lock();
        if (!timer || timer->finished || timer->due > now_)
            continue;
        timer->finished = !timer->looping;
        timer->due += timer->period;
        // A timer due at 3 with a period of 1 that meets now_ at 5.5 would be due at 4, already
        // past, so it is put at 6.5.
        if (timer->due <= now_)
            timer->due = now_ + timer->period;
        timer->callback();
    }
}

} // namespace platform
