// Keys, buttons and axes of every device, known by the names that bindings are written in.
#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace platform {

// Tells devices apart and buttons from axes. A stick direction or a trigger pull that acts as a
// button is a `PadButton`, and a wheel notch is a `MouseButton`.
enum class KeyKind { Keyboard, MouseButton, MouseAxis, PadButton, PadAxis };

// A small value to be passed and stored by copy. It refers to its name without owning it.
struct Key {
    // Has to come from a literal or other permanent text; a view of a temporary string would be
    // left dangling in every copy.
    std::string_view name; ///< Lives as long as the program.
    // The default lets the keyboard's table and constants give a name alone; keys of other devices
    // must state their kind.
    KeyKind kind = KeyKind::Keyboard;

    // True also for the buttons that stand for stick directions and triggers.
    constexpr bool isGamepad() const { return kind == KeyKind::PadButton || kind == KeyKind::PadAxis; }
    constexpr bool isAxis() const { return kind == KeyKind::MouseAxis || kind == KeyKind::PadAxis; }
    // Compares the text of the name and then the kind, so keys made in different places are equal
    // and can be kept in ordered sets. Case counts here, unlike in `findKey`.
    auto operator<=>(const Key&) const = default;
};

/// The key of that name, in any case ("W", "SpaceBar", "Gamepad_DPad_Up"); none when no device has one.
std::optional<Key> findKey(std::string_view name);

namespace keys {

// The keyboard keys that code asks for by name. `findKey` knows them all.
inline constexpr Key Enter{"Enter"};
// The spelling must match the keyboard table in `Key.cpp`, since a key from an event equals this
// constant only when both names are the same.
inline constexpr Key SpaceBar{"SpaceBar"};
inline constexpr Key Up{"Up"};
inline constexpr Key Down{"Down"};
inline constexpr Key Left{"Left"};
inline constexpr Key Right{"Right"};

// The mouse buttons that events carry; the table in `Key.cpp` refers to these constants, so their
// names are written only here.
inline constexpr Key LeftMouseButton{"LeftMouseButton", KeyKind::MouseButton};
inline constexpr Key MiddleMouseButton{"MiddleMouseButton", KeyKind::MouseButton};
inline constexpr Key RightMouseButton{"RightMouseButton", KeyKind::MouseButton};
inline constexpr Key ThumbMouseButton{"ThumbMouseButton", KeyKind::MouseButton};
inline constexpr Key ThumbMouseButton2{"ThumbMouseButton2", KeyKind::MouseButton};

// No event carries these: they name what a `MouseMoveEvent` and a `WheelEvent` report.
inline constexpr Key MouseX{"MouseX", KeyKind::MouseAxis};
inline constexpr Key MouseY{"MouseY", KeyKind::MouseAxis};
inline constexpr Key MouseWheelAxis{"MouseWheelAxis", KeyKind::MouseAxis};
// The two scroll directions are buttons, so `isAxis` is false for them although `MouseWheelAxis`
// names the same wheel.
inline constexpr Key MouseScrollUp{"MouseScrollUp", KeyKind::MouseButton};
inline constexpr Key MouseScrollDown{"MouseScrollDown", KeyKind::MouseButton};

// The four face buttons are named for their position, which holds whatever letters or symbols the
// pad has printed on them.
inline constexpr Key Gamepad_FaceButton_Bottom{"Gamepad_FaceButton_Bottom", KeyKind::PadButton};
inline constexpr Key Gamepad_FaceButton_Right{"Gamepad_FaceButton_Right", KeyKind::PadButton};
inline constexpr Key Gamepad_FaceButton_Left{"Gamepad_FaceButton_Left", KeyKind::PadButton};
inline constexpr Key Gamepad_FaceButton_Top{"Gamepad_FaceButton_Top", KeyKind::PadButton};
inline constexpr Key Gamepad_DPad_Up{"Gamepad_DPad_Up", KeyKind::PadButton};
inline constexpr Key Gamepad_DPad_Down{"Gamepad_DPad_Down", KeyKind::PadButton};
inline constexpr Key Gamepad_DPad_Left{"Gamepad_DPad_Left", KeyKind::PadButton};
inline constexpr Key Gamepad_DPad_Right{"Gamepad_DPad_Right", KeyKind::PadButton};
inline constexpr Key Gamepad_LeftShoulder{"Gamepad_LeftShoulder", KeyKind::PadButton};
inline constexpr Key Gamepad_RightShoulder{"Gamepad_RightShoulder", KeyKind::PadButton};
// Pressing the stick itself down, as distinct from pushing it to a side.
inline constexpr Key Gamepad_LeftThumbstick{"Gamepad_LeftThumbstick", KeyKind::PadButton};
inline constexpr Key Gamepad_RightThumbstick{"Gamepad_RightThumbstick", KeyKind::PadButton};
// The buttons that SDL calls Back and Start.
inline constexpr Key Gamepad_Special_Left{"Gamepad_Special_Left", KeyKind::PadButton};
inline constexpr Key Gamepad_Special_Right{"Gamepad_Special_Right", KeyKind::PadButton};

// These four run from -1 to 1; the two trigger axes below run from 0 to 1.
inline constexpr Key Gamepad_LeftX{"Gamepad_LeftX", KeyKind::PadAxis};
inline constexpr Key Gamepad_LeftY{"Gamepad_LeftY", KeyKind::PadAxis};
inline constexpr Key Gamepad_RightX{"Gamepad_RightX", KeyKind::PadAxis};
inline constexpr Key Gamepad_RightY{"Gamepad_RightY", KeyKind::PadAxis};
// The analogue pull. The same trigger as a button is `Gamepad_LeftTrigger`.
inline constexpr Key Gamepad_LeftTriggerAxis{"Gamepad_LeftTriggerAxis", KeyKind::PadAxis};
inline constexpr Key Gamepad_RightTriggerAxis{"Gamepad_RightTriggerAxis", KeyKind::PadAxis};

// An axis pushed far enough is a button as well.
inline constexpr Key Gamepad_LeftStick_Up{"Gamepad_LeftStick_Up", KeyKind::PadButton};
// A stick pushed diagonally can hold two of these at once, such as up and right.
inline constexpr Key Gamepad_LeftStick_Down{"Gamepad_LeftStick_Down", KeyKind::PadButton};
inline constexpr Key Gamepad_LeftStick_Left{"Gamepad_LeftStick_Left", KeyKind::PadButton};
inline constexpr Key Gamepad_LeftStick_Right{"Gamepad_LeftStick_Right", KeyKind::PadButton};
inline constexpr Key Gamepad_RightStick_Up{"Gamepad_RightStick_Up", KeyKind::PadButton};
inline constexpr Key Gamepad_RightStick_Down{"Gamepad_RightStick_Down", KeyKind::PadButton};
inline constexpr Key Gamepad_RightStick_Left{"Gamepad_RightStick_Left", KeyKind::PadButton};
inline constexpr Key Gamepad_RightStick_Right{"Gamepad_RightStick_Right", KeyKind::PadButton};
// Pressed and released by the value of the trigger's axis, since SDL has no button code for it.
inline constexpr Key Gamepad_LeftTrigger{"Gamepad_LeftTrigger", KeyKind::PadButton};
inline constexpr Key Gamepad_RightTrigger{"Gamepad_RightTrigger", KeyKind::PadButton};

} // namespace keys
} // namespace platform
