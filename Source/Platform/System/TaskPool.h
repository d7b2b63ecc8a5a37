// Worker threads for what must not hold up a frame.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class TaskPool {
public:
    /// Leaves one processor to the game thread.
    TaskPool();
    explicit TaskPool(unsigned workers);
    /// Finishes every task that was submitted.
    ~TaskPool();

    /// Tasks start in the order of their submission. Dropping the future neither waits for the task nor cancels it.
    template <class Task>
    std::future<std::invoke_result_t<Task&>> submit(Task task)
    {
        auto packaged = std::make_shared<std::packaged_task<std::invoke_result_t<Task&>()>>(std::move(task));
        auto future = packaged->get_future();
        enqueue([packaged] { (*packaged)(); });
        return future;
    }

    /// Calls `body` with every index below `count` and returns when all calls have. The caller works too, so a task
    /// may call this while every worker is busy.
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

private:
    void enqueue(std::function<void()> task);
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

/// Whether `future.get()` would return without waiting.
template <class Future>
bool isReady(const Future& future)
{
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace platform
