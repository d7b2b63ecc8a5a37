#include "Platform/Loop/FrameLoop.h"

#include "Platform/Input/EventSource.h"
#include "Platform/Loop/Clock.h"

namespace platform {

void FrameLoop::run(FrameClient& client)
{
    while (runFrame(client)) {
    }
}

bool FrameLoop::runFrame(FrameClient& client)
{
    const double start = clock_.now();
    const double elapsed = start - lastFrameStart_.value_or(start);
    lastFrameStart_ = start;

    dispatchEvents(client);
    if (quitting_)
        return false;
    timers_.advance(elapsed);
    client.tick(elapsed);
    client.draw();

    if (const double spare = client.shortestFrame() - (clock_.now() - start); spare > 0)
        clock_.sleep(spare);
    return true;
}

void FrameLoop::dispatchEvents(FrameClient& client)
{
    for (const Event& event : events_.poll()) {
        if (std::holds_alternative<QuitEvent>(event))
            quitting_ = true;
        else if (const auto* focus = std::get_if<FocusEvent>(&event))
            focused_ = focus->focused;
        client.handleEvent(event);
    }
}

} // namespace platform
