#include "Platform/Window/X11WindowWatch.h"

#include <SDL_syswm.h>

#include <atomic>

namespace platform {
namespace {

/// Xlib takes a plain function, so what it needs is kept here. Errors are handled on whichever thread reads them.
struct Watched {
    std::atomic<unsigned long> window = 0;
    /// The code of the GL extension's own error for a drawable that is not there, which a present to a window that
    /// has gone gives in place of the core one; 0 when the server has no such extension.
    std::atomic<int> glMissingDrawable = 0;
    std::atomic<bool> lost = false;
    std::atomic<bool> disconnected = false;
    XErrorHandler earlier = nullptr;
    XIOErrorHandler earlierLoss = nullptr;
};

Watched& watched()
{
    static Watched instance;
    return instance;
}

/// Once the window is gone every request that names it fails, whatever the request: drawing, a property, input.
int onError(Display* display, XErrorEvent* error)
{
    Watched& watch = watched();
    const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable ||
                         (watch.glMissingDrawable != 0 && error->error_code == watch.glMissingDrawable);
    if (watch.window != 0 && error->resourceid == watch.window && (missing || watch.lost)) {
        watch.lost = true;
        return 0;
    }
    return watch.earlier ? watch.earlier(display, error) : 0;
}

/// A client that the server has killed hears of it here. Xlib's own handler would end the process.
int onConnectionLost(Display*)
{
    watched().lost = true;
    watched().disconnected = true;
    return 0;
}

/// Where Xlib would end the process after the handler above. The game ends itself, once it has heard.
void goOnWithoutTheConnection(Display*, void*) {}

} // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    display_ = info.info.x11.display;
    Watched& watch = watched();
    watch.lost = false;
    watch.disconnected = false;
    watch.window = info.info.x11.window;
    // The extension's errors are numbered from its first one; a missing drawable is the third of them.
    constexpr int kMissingDrawable = 2;
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    watch.glMissingDrawable =
        XQueryExtension(static_cast<Display*>(display_), "GLX", &opcode, &firstEvent, &firstError) != 0
            ? firstError + kMissingDrawable
            : 0;
    watch.earlier = XSetErrorHandler(onError);
    watch.earlierLoss = XSetIOErrorHandler(onConnectionLost);
    XSetIOErrorExitHandler(static_cast<Display*>(display_), goOnWithoutTheConnection, nullptr);
}

X11WindowWatch::~X11WindowWatch()
{
    if (!display_)
        return;
    XSync(static_cast<Display*>(display_), False);
    Watched& watch = watched();
    XSetErrorHandler(watch.earlier);
    XSetIOErrorHandler(watch.earlierLoss);
    XSetIOErrorExitHandler(static_cast<Display*>(display_), nullptr, nullptr);
    watch.window = 0;
}

bool X11WindowWatch::lost() const
{
    return display_ && watched().lost;
}

bool X11WindowWatch::disconnected() const
{
    return display_ && watched().disconnected;
}

} // namespace platform
