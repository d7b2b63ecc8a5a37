// What the player and the desktop tell the program. Positions are in pixels of the window's picture.
#pragma once

#include "Platform/Geometry.h"
#include "Platform/Input/Key.h"

#include <cstdint>
#include <variant>

namespace platform {

/// A pad keeps its number while it is plugged in. A new one takes the lowest free number, from 0.
using DeviceId = int;
/// The keyboard and the mouse.
inline constexpr DeviceId kNoDevice = -1;

enum class KeyAction { Press, Release, Repeat };

/// A keyboard key or a pad button.
struct KeyEvent {
    Key key;
    KeyAction action = KeyAction::Press;
    DeviceId device = kNoDevice;
};

/// A stick (-1 to 1, positive to the right and up) or a trigger (0 to 1), with no dead zone.
struct AxisEvent {
    Key key;
    float value = 0;
    DeviceId device = 0;
};

struct MouseButtonEvent {
    Key key;
    bool pressed = true;
    Point position{};
};

struct MouseMoveEvent {
    Point position{};
    Vec2 delta{}; ///< Positive to the right and down.
};

struct WheelEvent {
    float delta = 0; ///< In notches, positive away from the player.
};

enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
    std::uint64_t id = 0; ///< Distinct among the fingers that are down.
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
};

/// A pad that leaves first releases its buttons and centres its axes.
struct PadConnectionEvent {
    DeviceId device = 0;
    bool connected = true;
};

struct FocusEvent {
    bool focused = true;
};

/// The window was minimised or brought back.
struct BackgroundEvent {
    bool inBackground = true;
};

/// Alt+Enter or F11, which are not reported as keys.
struct FullScreenToggleEvent {};

/// The window was closed, or SIGINT or SIGTERM came.
struct QuitEvent {};

using Event = std::variant<KeyEvent, AxisEvent, MouseButtonEvent, MouseMoveEvent, WheelEvent, TouchEvent,
                           PadConnectionEvent, FocusEvent, BackgroundEvent, FullScreenToggleEvent, QuitEvent>;

} // namespace platform
