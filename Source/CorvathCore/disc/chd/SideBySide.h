// Threads kept for running one piece of work on several of them at once, so that a long read does not start and join
// new threads for every run of hunks it decodes.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include <pthread.h>

namespace corvath {

class SideBySide {
public:
    SideBySide() = default;
    ~SideBySide();
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    /// Runs `work` on this thread and on up to `threads - 1` kept ones, and waits for them all. A thread that cannot
    /// be started is done without, which `std::thread` could report only by throwing. One call at a time.
    void run(size_t threads, const std::function<void()>& work);

private:
    static void* serve(void* pool);
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<pthread_t> workers_;
    const std::function<void()>* work_ = nullptr;
    /// Each call's number, so that a worker runs a call's work once; the workers below `wanted_` run it.
    size_t round_ = 0;
    size_t wanted_ = 0;
    size_t running_ = 0;
    size_t started_ = 0;
    bool stopping_ = false;
};

} // namespace corvath
