// For the window's own source: on an X server another program can destroy our window, and Xlib's own handler ends
// the process on the first error that names it. While a window is watched, such errors are taken as its loss.
#pragma once

struct SDL_Window;

namespace platform {

/// One window at a time. Any other error goes on to the handler that was there before.
class X11WindowWatch {
public:
    /// Watches nothing unless SDL shows the window through X11.
    explicit X11WindowWatch(SDL_Window* window);
    /// Waits for the server's answer to everything asked of the window so far, and puts the earlier handler back. To
    /// be destroyed after the window, whose destruction the server may refuse.
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    /// Whether the server has said that the window is no longer there, or has closed the connection.
    bool lost() const;
    /// Whether the server has closed the connection, and with it every window that it held for us.
    bool disconnected() const;

private:
    void* display_ = nullptr;
};

} // namespace platform
