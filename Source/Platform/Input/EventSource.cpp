/*
 * Drains SDL's event queue and turns it into the platform's own events. Each SDL event goes first
 * to `translate`, which knows the keyboard, mouse, touch, window and quit events; whatever it
 * gives nothing for is offered to the pads, which may append several events or none. Positions are
 * converted to pixels of the window's picture on the way. Pad names and rumble pass straight
 * through to `SdlPads`.
 */
#include "Platform/Input/EventSource.h"

#include "Platform/Input/SdlKeys.h"
#include "Platform/Input/SdlPads.h"

namespace platform {
namespace {

Size pictureSize(Uint32 windowId)
{
    Size size;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return size;
}

/// On a dense display the pointer moves in units larger than a pixel.
Point pointerPosition(Uint32 windowId, int x, int y)
{
    Size units;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &units.width, &units.height);
    const Size pixels = pictureSize(windowId);
    // Multiplying before dividing keeps the integer result exact to the pixel: in a window 1280
    // units wide with 2560 pixels, x = 100 becomes 100 * 2560 / 1280 = 200. Without a usable
    // window size the position stays as it came, which also avoids a division by zero.
    return units.empty() ? Point{x, y} : Point{x * pixels.width / units.width, y * pixels.height / units.height};
}

bool togglesFullScreen(const SDL_Keysym& symbol)
{
    // `KMOD_ALT` matches either Alt key. The Enter of the number pad has another scancode and does
    // not toggle.
    return symbol.scancode == SDL_SCANCODE_F11 || (symbol.scancode == SDL_SCANCODE_RETURN && (symbol.mod & KMOD_ALT));
}

std::optional<Event> translateKey(const SDL_KeyboardEvent& event)
{
    const bool down = event.state == SDL_PRESSED;
    // The repeats of a held key are swallowed, so that one long press toggles once.
    if (down && togglesFullScreen(event.keysym))
        return event.repeat ? std::nullopt : std::optional<Event>(FullScreenToggleEvent{});
    const std::optional<Key> key = keyboardKey(event.keysym);
    if (!key)
        return std::nullopt;
    // Holding W gives one Press, then Repeats, then a Release. The device stays at its default,
    // `kNoDevice`.
    return KeyEvent{*key, !down ? KeyAction::Release : event.repeat ? KeyAction::Repeat : KeyAction::Press};
}

std::optional<Event> translateMouseButton(const SDL_MouseButtonEvent& event)
{
    const std::optional<Key> key = mouseButtonKey(event.button);
    if (!key)
        return std::nullopt;
    return MouseButtonEvent{*key, event.state == SDL_PRESSED, pointerPosition(event.windowID, event.x, event.y)};
}

std::optional<Event> translateTouch(const SDL_TouchFingerEvent& event, TouchPhase phase)
{
    // Fingers on a laptop's touch pad do not point at the picture.
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(event.touchId);
    if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
        return std::nullopt;
    const Size size = pictureSize(event.windowID);
    // The touch device fills the upper half and the finger the lower, so that equal finger numbers
    // on two screens stay apart: device 2, finger 5 gives 0x200000005.
    const std::uint64_t id = std::uint64_t(event.touchId) << 32 | std::uint32_t(event.fingerId);
    // SDL gives finger positions as fractions of the window: 0.5 across a picture 1920 pixels wide
    // is 960.
    return TouchEvent{id, phase, {event.x * float(size.width), event.y * float(size.height)}};
}

std::optional<Event> translateWindow(const SDL_WindowEvent& event)
{
    // Moves, resizes and other window events produce nothing.
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return FocusEvent{true};
    case SDL_WINDOWEVENT_FOCUS_LOST: return FocusEvent{false};
    case SDL_WINDOWEVENT_MINIMIZED: return BackgroundEvent{true};
    case SDL_WINDOWEVENT_RESTORED: return BackgroundEvent{false};
    default: return std::nullopt;
    }
}

std::optional<Event> translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: return QuitEvent{};
    case SDL_WINDOWEVENT: return translateWindow(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translateMouseButton(event.button);
    case SDL_MOUSEMOTION:
        return MouseMoveEvent{pointerPosition(event.motion.windowID, event.motion.x, event.motion.y),
                              {float(event.motion.xrel), float(event.motion.yrel)}};
    case SDL_MOUSEWHEEL:
        // A purely sideways scroll has no vertical part and is dropped.
        return event.wheel.preciseY == 0 ? std::nullopt : std::optional<Event>(WheelEvent{event.wheel.preciseY});
    case SDL_FINGERDOWN: return translateTouch(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return translateTouch(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return translateTouch(event.tfinger, TouchPhase::Ended);
    default: return std::nullopt;
    }
}

class SystemEventSource final : public EventSource {
public:
    // Otherwise SDL would also make mouse events out of touches, and one tap would arrive twice.
    SystemEventSource() { SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); }

    std::vector<Event> poll() override
    {
        std::vector<Event> events;
        // Both branches append to the same list, so events keep the order in which SDL queued
        // them.
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (const std::optional<Event> translated = translate(event))
                events.push_back(*translated);
            else
                pads_.translate(event, events);
        }
        return events;
    }

    std::string padName(DeviceId device) const override { return pads_.name(device); }
    void setRumble(DeviceId device, Rumble rumble) override { pads_.setRumble(device, rumble); }

private:
    // Declared before `pads_`, so it is constructed first and destroyed last.
    SdlSubsystem sdl_{SDL_INIT_EVENTS};
    SdlPads pads_;
};

} // namespace

std::unique_ptr<EventSource> makeSystemEventSource()
{
    return std::make_unique<SystemEventSource>();
}

} // namespace platform
