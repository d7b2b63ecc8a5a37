/*
 * Turns finger positions into pad samples. `buildTouchPad` lays out the circles; the touch events
 * then keep `touches` current and add to `latched` the buttons a finger leaves, and `takeSample`
 * joins those with the buttons still held, sends them through the player's bindings and empties
 * `latched`. Buttons are worked out afresh from a touch's position whenever they are asked for,
 * but whether it steers is fixed when it begins. The movement circle must be at the front of
 * `circles`, since it is found by that place.
 */
#include "kernel/pad/TouchPad.h"

#include "base/Arithmetic.h"

#include <algorithm>
#include <cmath>

namespace corvath {
namespace {

/// In radii: how far from its centre a circle still takes a touch, and where the movement circle does nothing.
constexpr float kReach = 1.25f;
constexpr float kDeadZone = 0.2f;

// clang-format off
constexpr std::array<std::string_view, kPadBitCount> kKeyOfBit{
    "Gamepad_Special_Left", "Gamepad_LeftThumbstick", "Gamepad_RightThumbstick", "Gamepad_Special_Right",
    "Gamepad_DPad_Up", "Gamepad_DPad_Right", "Gamepad_DPad_Down", "Gamepad_DPad_Left",
    "Gamepad_LeftTrigger", "Gamepad_RightTrigger", "Gamepad_LeftShoulder", "Gamepad_RightShoulder",
    "Gamepad_FaceButton_Top", "Gamepad_FaceButton_Right", "Gamepad_FaceButton_Bottom", "Gamepad_FaceButton_Left",
};
// clang-format on

constexpr std::array<std::string_view, 4> kStickKeys{"Gamepad_LeftStick_Up", "Gamepad_LeftStick_Right",
                                                     "Gamepad_LeftStick_Down", "Gamepad_LeftStick_Left"};

bool hasStick(const TouchPad& pad)
{
    return !pad.circles.empty() && pad.circles.front().kind == TouchCircleKind::MovementStick;
}

// Dividing by the radius lets circles of different sizes be compared: a touch 0.06 from the centre
// is 1.2 radii out on a circle of radius 0.05, but 0.8 on one of 0.075.
float radiiFromCentre(const TouchCircle& circle, float x, float y)
{
    return std::hypot(x - circle.x, y - circle.y) / circle.radius;
}

PadButtons directionsOf(const TouchCircle& circle, const TouchPoint& touch)
{
    const float dx = touch.x - circle.x;
    const float dy = touch.y - circle.y;
    const float distance = std::hypot(dx, dy);
    const float deadZone = kDeadZone * circle.radius;
    if (distance <= deadZone)
        return {};
    // The stick tests each axis against the dead zone, so an offset of 0.15 radii both ways passes
    // the distance test above yet gives no direction. The cross tests against half the distance,
    // so a direction counts within 60 degrees of its axis and two overlap on the diagonals: (0.10,
    // 0.04) is Right alone, (0.10, 0.08) is Right and Down.
    const float threshold = circle.kind == TouchCircleKind::MovementStick ? deadZone : distance / 2;
    PadButtons directions;
    directions.set(PadButton::Right, dx > threshold);
    directions.set(PadButton::Left, dx < -threshold);
    // y grows downwards, so a positive `dy` is Down.
    directions.set(PadButton::Down, dy > threshold);
    directions.set(PadButton::Up, dy < -threshold);
    return directions;
}

PadButtons nearestButton(const std::vector<TouchCircle>& circles, const TouchPoint& touch)
{
    PadButtons nearest;
    // Starting at the reach makes a touch beyond it match nothing. On a tie the later circle wins.
    float nearestDistance = kReach;
    for (const TouchCircle& circle : circles) {
        const float distance = radiiFromCentre(circle, touch.x, touch.y);
        if (circle.kind == TouchCircleKind::Button && distance <= nearestDistance) {
            nearest = padButtonAt(circle.bit);
            nearestDistance = distance;
        }
    }
    return nearest;
}

// A key with no binding, or one bound to an action that has no pad bit, adds nothing. Two keys
// bound to the same button merge into one.
PadButtons throughBindings(const TouchPad& pad, PadButtons touched, const ControlSettings& controls)
{
    PadButtons buttons;
    for (u8 bit = 0; bit < kPadBitCount; ++bit) {
        if (!touched.has(padButtonAt(bit)))
            continue;
        const std::optional<KeyBinding> binding = controls.findKeyBinding(pad.keyNameOfBit(bit));
        if (const std::optional<u8> padBit = binding ? padBitOfAction(binding->action) : std::nullopt)
            buttons.set(padButtonAt(*padBit));
    }
    return buttons;
}

u8 stickByte(float offset)
{
    // An offset of -1 gives 0 and an offset of 0 gives the centre. At 1 the result is twice the
    // centre, hence the wide integer before it is narrowed to a byte.
    return saturate<u8>(static_cast<s64>(std::floor(offset * kStickCentre + kStickCentre)));
}

} // namespace

TouchPad buildTouchPad(TouchMovement movement, float width)
{
    const auto button = [](PadButton which, float x, float y, float radius) {
        return TouchCircle{TouchCircleKind::Button, padBitOf(which), x, y, radius};
    };
    const TouchCircleKind movementKind =
        movement == TouchMovement::Stick ? TouchCircleKind::MovementStick : TouchCircleKind::MovementCross;
    TouchPad pad;
    // Right-hand buttons are placed from `width` and so keep their distance from that edge.
    // Triangle and Circle lie about 0.170 apart, while their reaches add up to 0.1875, so a touch
    // can be within both; `nearestButton` settles which one it presses.
    pad.circles = {
        {movementKind, padBitOf(PadButton::Up), 0.24f, 0.70f, 0.17f},
        button(PadButton::Triangle, width - 0.24f, 0.58f, 0.075f),
        button(PadButton::Circle, width - 0.12f, 0.70f, 0.075f),
        button(PadButton::Cross, width - 0.24f, 0.82f, 0.075f),
        button(PadButton::Square, width - 0.36f, 0.70f, 0.075f),
        button(PadButton::L2, 0.10f, 0.09f, 0.065f),
        button(PadButton::L1, 0.10f, 0.26f, 0.065f),
        button(PadButton::R2, width - 0.10f, 0.09f, 0.065f),
        button(PadButton::R1, width - 0.10f, 0.26f, 0.065f),
        button(PadButton::Select, 0.30f, 0.09f, 0.05f),
        button(PadButton::Start, width - 0.30f, 0.09f, 0.05f),
    };
    return pad;
}

bool TouchPad::touchBegan(u64 id, float x, float y)
{
    // An id that is still listed is ended first, which latches its buttons and keeps ids unique in
    // `touches`.
    touchEnded(id);
    const bool movement = !circles.empty() && radiiFromCentre(circles.front(), x, y) <= kReach;
    // A touch that lands on nothing is kept too, because it may slide onto a button later.
    touches.push_back({id, x, y, movement});
    return movement || buttonsOfTouch(touches.back()).any();
}

void TouchPad::touchMoved(u64 id, float x, float y)
{
    const auto touch = std::ranges::find(touches, id, &TouchPoint::id);
    if (touch == touches.end())
        return;
    // Must come before the position changes: the buttons are worked out from the old place. A
    // finger that slides from one button to another between two samples therefore reports both.
    latched.set(buttonsOfTouch(*touch));
    touch->x = x;
    touch->y = y;
}

void TouchPad::touchEnded(u64 id)
{
    const auto touch = std::ranges::find(touches, id, &TouchPoint::id);
    if (touch == touches.end())
        return;
    latched.set(buttonsOfTouch(*touch));
    touches.erase(touch);
}

PadButtons TouchPad::buttonsOfTouch(const TouchPoint& touch) const
{
    return touch.movement ? directionsOf(circles.front(), touch) : nearestButton(circles, touch);
}

PadButtons TouchPad::heldButtons() const
{
    PadButtons held;
    for (const TouchPoint& touch : touches)
        held.set(buttonsOfTouch(touch));
    return held;
}

PadButtons TouchPad::pressedOfCircle(size_t index) const
{
    if (index >= circles.size())
        return {};
    const TouchCircle& circle = circles[index];
    // Shows what is touched at this moment, before bindings and without `latched`. The movement
    // circle answers with whichever directions are held.
    return heldButtons() & (circle.kind == TouchCircleKind::Button ? padButtonAt(circle.bit) : kPadDirections);
}

std::optional<StickVector> TouchPad::stickVector() const
{
    // With several touches on the movement circle the oldest sets the vector, whereas
    // `heldButtons` merges the directions of them all.
    const auto touch = std::ranges::find_if(touches, &TouchPoint::movement);
    if (!hasStick(*this) || touch == touches.end())
        return std::nullopt;
    const TouchCircle& stick = circles.front();
    const float dx = (touch->x - stick.x) / stick.radius;
    const float dy = (touch->y - stick.y) / stick.radius;
    // Offsets inside the circle pass unchanged, with no dead zone; longer ones are shortened along
    // their own direction. For (1.5, 2) the length is 2.5 and the result (0.6, 0.8).
    const float excess = std::max(1.0f, std::hypot(dx, dy));
    return StickVector{dx / excess, dy / excess};
}

std::string_view TouchPad::keyNameOfBit(u8 bit) const
{
    if (bit >= kPadBitCount)
        return {};
    const bool fromStick = hasStick(*this) && kPadDirections.has(padButtonAt(bit));
    // `kStickKeys` relies on the direction bits running Up, Right, Down, Left without a gap, as
    // they do in `kKeyOfBit`.
    return fromStick ? kStickKeys[bit - padBitOf(PadButton::Up)] : kKeyOfBit[bit];
}

PadSample TouchPad::takeSample(const ControlSettings& controls)
{
    // Read before `latched` is emptied, so that a release is reported in one sample and not again
    // in the next.
    const PadButtons touched = heldButtons() | latched;
    latched = {};
    PadSample sample{.buttons = throughBindings(*this, touched, controls)};
    if (hasStick(*this)) {
        sample.stickButtons = throughBindings(*this, touched & kPadDirections, controls);
        sample.flags = PadSampleFlag::Analogue;
    }
    // With no finger on the stick, both axes keep the defaults of `PadSample`.
    if (const std::optional<StickVector> offset = stickVector()) {
        sample.stickX = stickByte(offset->dx);
        sample.stickY = stickByte(offset->dy);
    }
    return sample;
}

} // namespace corvath
