// The program's window with its OpenGL 4.5 context, and the display that it stands on.
#pragma once

#include "Platform/Expected.h"
#include "Platform/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class SdlSubsystem;
class X11WindowWatch;

class Window {
public:
    /// Opens a resizable window, no larger than the desktop, and makes its context current on this thread. Making it
    /// is mostly loading the graphics driver; `alongside` runs meanwhile on a thread of its own, once the display is
    /// reached, and has ended when this returns. SDL starts one of its parts at a time, and starts none meanwhile.
    static Expected<std::unique_ptr<Window>> open(const std::string& title, Size size,
                                                  const std::function<void()>& alongside = {});
    ~Window();

    /// The picture's size in pixels.
    Size size() const;
    /// The size to have whenever it is not full screen. The window is centred anew.
    void setWindowedSize(Size size);

    bool isFullScreen() const;
    /// Full screen is a borderless window over the desktop; the display's mode never changes.
    void setFullScreen(bool fullScreen);

    /// Hides the pointer and keeps it in the window, so that the mouse can move without end.
    void setMouseCaptured(bool captured);
    /// Whether the pointer shows while it is over the window; elsewhere the desktop's own pointer is untouched.
    void setPointerShown(bool shown);
    bool pointerShown() const;

    Size desktopSize() const;
    /// The display's modes as it lists them: a size appears once for each refresh rate.
    std::vector<Size> displayModes() const;

    /// Shows what was drawn, waiting for the vertical blank where the driver can. A window that another program has
    /// destroyed shows nothing, and asks once for a quit, as a window closed by its frame's button does.
    void swap();
    /// The seconds that a frame should last at least, for when `swap` does not wait.
    double shortestFrame() const;

private:
    Window();
    int display() const;

    std::unique_ptr<SdlSubsystem> video_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<X11WindowWatch> watch_;
    bool vsync_ = false;
    bool quitAsked_ = false;
};

} // namespace platform
