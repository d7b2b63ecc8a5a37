#include "disc/chd/SideBySide.h"

#include <algorithm>

namespace corvath {

SideBySide::~SideBySide()
{
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (const pthread_t worker : workers_)
        ::pthread_join(worker, nullptr);
}

void SideBySide::run(size_t threads, const std::function<void()>& work)
{
    const size_t helpers = threads > 0 ? threads - 1 : 0;
    {
        std::unique_lock lock(mutex_);
        while (workers_.size() < helpers) {
            pthread_t worker;
            if (::pthread_create(&worker, nullptr, &SideBySide::serve, this) != 0)
                break;
            workers_.push_back(worker);
        }
        work_ = &work;
        wanted_ = std::min(helpers, workers_.size());
        running_ = wanted_;
        ++round_;
    }
    wake_.notify_all();
    work();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
    work_ = nullptr;
}

void* SideBySide::serve(void* pool)
{
    static_cast<SideBySide*>(pool)->serve();
    return nullptr;
}

void SideBySide::serve()
{
    std::unique_lock lock(mutex_);
    // The workers are all alike: each takes the next place as it comes, and runs the rounds that want that many. The
    // rounds count from 1, and a worker runs the one that started it.
    const size_t worker = started_++;
    size_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (round_ != seen && worker < wanted_); });
        if (stopping_)
            return;
        seen = round_;
        const std::function<void()>& work = *work_;
        lock.unlock();
        work();
        lock.lock();
        if (--running_ == 0)
            done_.notify_one();
    }
}

} // namespace corvath
