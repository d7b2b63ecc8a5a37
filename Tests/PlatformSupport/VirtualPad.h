// A pad that SDL takes for a real one, plugged in for as long as this lives. The system's event source must exist.
#pragma once

#include "Platform/Input/EventSource.h"

struct _SDL_Joystick;

namespace corvath::test {

class VirtualPad {
public:
    // In SDL's order.
    enum class Button {
        Bottom,
        Right,
        Left,
        Top,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DPadUp,
        DPadDown,
        DPadLeft,
        DPadRight
    };
    enum class Axis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

    explicit VirtualPad(const char* name);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void set(Button button, bool down);
    /// As the hardware counts: a stick from -1 to 1, positive to the right and down; a trigger from 0 to 1.
    void set(Axis axis, float position);
    /// The button, or the stick's direction or the trigger pushed all the way, that the platform reads as `key`. False,
    /// with nothing moved, for a key that is no part of a pad.
    bool set(platform::Key key, bool down);

    /// What the motors were last told.
    platform::Rumble rumble() const { return rumble_; }

private:
    _SDL_Joystick* joystick_ = nullptr;
    platform::Rumble rumble_;
};

} // namespace corvath::test
