/*
 * Workers sleep on wake_ until queue_ has a task or closing_ is set, both guarded by mutex_. They
 * run tasks with the mutex released, so a task may queue others. parallelFor queues helpers that
 * draw indices from one atomic counter, as the caller does.
 */
#include "Platform/System/TaskPool.h"

#include <algorithm>
#include <atomic>
#include <latch>

namespace platform {

// hardware_concurrency may give 0, which still makes one worker; 8 gives 7.
TaskPool::TaskPool() : TaskPool(std::max(std::thread::hardware_concurrency(), 2u) - 1) {}

TaskPool::TaskPool(unsigned workers)
{
    for (unsigned i = 0; i < std::max(workers, 1u); ++i)
        workers_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool()
{
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void TaskPool::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body)
{
    struct Progress {
        explicit Progress(std::size_t count) : unfinished(std::ptrdiff_t(count)) {}
        std::atomic<std::size_t> next = 0;
        std::latch unfinished;
    };
    // A helper may start after this call has returned. It then finds no index left and never touches `body`.
    const auto progress = std::make_shared<Progress>(count);
    const auto takeIndices = [progress, count, &body] {
        for (std::size_t index; (index = progress->next++) < count; progress->unfinished.count_down())
            body(index);
    };
    // As the caller takes indices too, a count of 3 queues at most 2 helpers and a count of 1
    // none.
    for (std::size_t helpers = 0; helpers < workers_.size() && helpers + 1 < count; ++helpers)
        enqueue(takeIndices);
    takeIndices();
    progress->unfinished.wait();
}

void TaskPool::enqueue(std::function<void()> task)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskPool::work()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // Closing ends a worker only once the queue is empty, so tasks still waiting are run
        // first.
        if (queue_.empty())
            return;
        const std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
    }
}

} // namespace platform
