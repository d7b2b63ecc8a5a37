#include "Platform/Window/Window.h"

#include "Platform/System/Log.h"
#include "Platform/System/SdlSubsystem.h"
#include "Platform/Window/X11WindowWatch.h"

#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <link.h>

#ifdef __SANITIZE_ADDRESS__
// Graphics drivers keep memory in their globals, and the leak check would blame us for it once SDL had unloaded them.
extern "C" int dlclose(void*) noexcept
{
    return 0;
}

// SDL never frees the error of a session bus that is not there.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1";
}
#endif

namespace platform {
namespace {

constexpr int kUsualRefreshRate = 60;

/// Left to itself SDL would end on a driver that shows nothing. SDL_VIDEODRIVER still overrides our list.
std::unique_ptr<SdlSubsystem> startVideo()
{
    // Wayland's library complains aloud when it has nowhere to look.
    const bool mayHaveWayland = std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, mayHaveWayland ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    return std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
}

void askForOpenGl45()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

std::set<std::string> loadedLibraries()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

/// The graphics driver that a window's OpenGL brought in stays loaded until the process ends. Unloaded with the last
/// window, it would take its code from under the threads that it leaves to finish on their own.
void keepLoadedSince(const std::set<std::string>& before)
{
    for (const std::string& name : loadedLibraries())
        if (!before.contains(name))
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

Window::Window() : video_(startVideo()) {}

Window::~Window()
{
    if (context_)
        SDL_GL_DeleteContext(context_);
    // A server that killed us has taken the window with it, and SDL would wait for ever on its answer while it takes
    // the window down. The process is about to end, which frees the rest.
    if (watch_ && watch_->disconnected()) {
        video_->abandon();
        return;
    }
    if (window_)
        SDL_DestroyWindow(window_);
    watch_.reset();
}

Expected<std::unique_ptr<Window>> Window::open(const std::string& title, Size size,
                                               const std::function<void()>& alongside)
{
    std::unique_ptr<Window> window(new Window);
    if (!window->video_->started())
        return Error{"there is no display to open a window on"};
    // Joined on every way out, before the window is let go.
    const std::jthread beside = alongside ? std::jthread(alongside) : std::jthread();

    if (const Size desktop = window->desktopSize(); !desktop.empty())
        size = {std::min(size.width, desktop.width), std::min(size.height, desktop.height)};
    askForOpenGl45();
    const std::set<std::string> before = loadedLibraries();
    window->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_)
        return Error{std::string("a window with OpenGL cannot be opened (") + SDL_GetError() + ")"};
    window->watch_ = std::make_unique<X11WindowWatch>(window->window_);
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_)
        return Error{"the graphics driver does not offer OpenGL 4.5"};
    keepLoadedSince(before);

    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // Keys are buttons here; an input method must not swallow them.
    SDL_StopTextInput();
    return window;
}

Size Window::size() const
{
    Size size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

void Window::setWindowedSize(Size size)
{
    const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(display());
    SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, size.width, size.height);
    SDL_SetWindowPosition(window_, centred, centred);
}

bool Window::isFullScreen() const
{
    return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
}

void Window::setFullScreen(bool fullScreen)
{
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setMouseCaptured(bool captured)
{
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void Window::setPointerShown(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::pointerShown() const
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

int Window::display() const
{
    return window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
}

Size Window::desktopSize() const
{
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(display(), &mode);
    return {mode.w, mode.h};
}

std::vector<Size> Window::displayModes() const
{
    std::vector<Size> sizes;
    for (int i = 0; i < SDL_GetNumDisplayModes(display()); ++i) {
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(display(), i, &mode) == 0)
            sizes.push_back({mode.w, mode.h});
    }
    return sizes;
}

void Window::swap()
{
    if (!watch_->lost())
        SDL_GL_SwapWindow(window_);
    if (watch_->lost() && !quitAsked_) {
        LogPlatform.log(watch_->disconnected() ? "The display's server closed its connection, so the game ends"
                                               : "Another program destroyed the window, so the game ends");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        quitAsked_ = true;
    }
}

double Window::shortestFrame() const
{
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(display(), &mode);
    const double period = 1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : kUsualRefreshRate);
    // A driver may grant vsync and still not wait, as for a hidden window. So there is a limit with vsync too, short
    // enough never to cost a blank.
    return vsync_ ? period * 0.9 : period;
}

} // namespace platform
