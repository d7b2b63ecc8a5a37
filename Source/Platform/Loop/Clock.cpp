/*
 * Reads the steady clock in seconds, so that a change of the system's date shifts neither frames
 * nor timers.
 */
#include "Platform/Loop/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

using Seconds = std::chrono::duration<double>;

double SystemClock::now()
{
    return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleep(double seconds)
{
    std::this_thread::sleep_for(Seconds(seconds));
}

} // namespace platform
