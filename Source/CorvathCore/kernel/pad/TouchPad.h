// The controller drawn on a touch screen. Each circle acts as a gamepad key and goes through the player's bindings.
// Positions are in screen heights: y runs from 0 to 1, x from 0 to the window's width over its height.
#pragma once

#include "kernel/pad/ControlSettings.h"
#include "kernel/pad/PadSample.h"

namespace corvath {

enum class TouchCircleKind : u8 { MovementCross, Button, MovementStick };

struct TouchCircle {
    TouchCircleKind kind;

    /// The pad bit of the button in this place on a gamepad, before any binding.
    u8 bit;
    float x;
    float y;
    float radius;
};

struct TouchPoint {
    u64 id;
    float x;
    float y;

    /// It began on the movement circle, and steers wherever it goes.
    bool movement;
};

/// From the movement circle's centre, in radii.
struct StickVector {
    float dx;
    float dy;
};

struct TouchPad {
    /// The movement circle first.
    std::vector<TouchCircle> circles{};

    /// In the order in which they began.
    std::vector<TouchPoint> touches{};

    /// What touches have let go of since the last sample, so that a tap shorter than a frame still counts.
    PadButtons latched{};

    /// Whether the touch landed on a control.
    bool touchBegan(u64 id, float x, float y);
    void touchMoved(u64 id, float x, float y);
    void touchEnded(u64 id);

    PadButtons buttonsOfTouch(const TouchPoint& touch) const;
    PadButtons heldButtons() const;
    PadButtons pressedOfCircle(size_t index) const;

    /// At most 1 long. Nothing unless the movement circle is a stick with a touch on it.
    std::optional<StickVector> stickVector() const;

    std::string_view keyNameOfBit(u8 bit) const;

    PadSample takeSample(const ControlSettings& controls);
};

/// `width` is the window's width over its height.
TouchPad buildTouchPad(TouchMovement movement, float width);

} // namespace corvath
