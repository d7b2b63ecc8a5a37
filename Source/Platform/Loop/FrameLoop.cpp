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

    // What the player did in the moment before the window closed still counts: a wheel turned or a key pressed that
    // came in with the close is taken by one last tick, which draws nothing. It may come after the quit, as a quit
    // that the window pushes for its own loss goes before what the server sent it in the meantime.
    if (dispatchEvents(client) == Dispatched::QuitWithOthers)
        client.tick(elapsed);
    if (quitting_)
        return false;
    timers_.advance(elapsed);
    client.tick(elapsed);
    client.draw();

    if (const double spare = client.shortestFrame() - (clock_.now() - start); spare > 0)
        clock_.sleep(spare);
    return true;
}

FrameLoop::Dispatched FrameLoop::dispatchEvents(FrameClient& client)
{
    const bool quitAlready = quitting_;
    bool quitCame = false;
    bool othersCame = false;
    for (const Event& event : events_.poll()) {
        const bool quit = std::holds_alternative<QuitEvent>(event);
        quitCame = quitCame || quit;
        othersCame = othersCame || !quit;
        if (quit)
            quitting_ = true;
        else if (const auto* focus = std::get_if<FocusEvent>(&event))
            focused_ = focus->focused;
        client.handleEvent(event);
    }
    if (quitAlready || !quitCame)
        return Dispatched::NoQuit;
    return othersCame ? Dispatched::QuitWithOthers : Dispatched::QuitAlone;
}

} // namespace platform
