/*
 * Collects the input events of a frame and answers what value each action has under the current
 * mapping context. Held keys and axis positions last until an event changes them or
 * FlushPressedKeys clears them, while mouse travel, wheel notches and fresh presses last until
 * EndFrame. Actions therefore have to be read after the frame's events and before EndFrame.
 */
#include "Input/PlayerInput.h"

#include <cmath>

namespace corvath {
namespace {

using namespace platform::keys;

// Values grow from 0 at the lower threshold, so there is no jump at its edge: with thresholds of
// 0.2 and 1, 0.6 becomes 0.4 / 0.8 = 0.5. The upper threshold must be above the lower one.
float ApplyDeadZone(const UInputModifierDeadZone& zone, float value)
{
    const float magnitude = std::fabs(value);
    if (magnitude < zone.LowerThreshold)
        return 0;
    const float stretched =
        std::min(1.0f, (magnitude - zone.LowerThreshold) / (zone.UpperThreshold - zone.LowerThreshold));
    return std::copysign(stretched, value);
}

} // namespace

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* action, platform::Key key)
{
    return Mappings.emplace_back(FEnhancedActionKeyMapping{.Action = action, .Key = key});
}

void UEnhancedPlayerInput::RebuildControlMappings()
{
    // A key that is down while the bindings change gives its actions 0 until it is let go, so the
    // press that chose a binding does not also trigger it.
    ignoredUntilRelease_ = down_;
    ignoredUntilRelease_.insert(pressedThisFrame_.begin(), pressedThisFrame_.end());
}

void UEnhancedPlayerInput::InputKey(const platform::Event& event)
{
    if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
        if (key->action != platform::KeyAction::Repeat)
            SetDown(key->key, key->action == platform::KeyAction::Press);
    } else if (const auto* button = std::get_if<platform::MouseButtonEvent>(&event)) {
        SetDown(button->key, button->pressed);
    } else if (const auto* axis = std::get_if<platform::AxisEvent>(&event)) {
        axes_[axis->key] = axis->value;
    } else if (const auto* move = std::get_if<platform::MouseMoveEvent>(&event)) {
        mouseTravel_.x += move->delta.x;
        mouseTravel_.y += move->delta.y;
    } else if (const auto* wheel = std::get_if<platform::WheelEvent>(&event)) {
        wheel_ += wheel->delta;
        PressScrollKey(wheel->delta);
    }
}

void UEnhancedPlayerInput::SetDown(platform::Key key, bool down)
{
    if (down) {
        down_.insert(key);
        // Kept apart from down_ so that a tap which starts and ends between two reads is still
        // seen once.
        pressedThisFrame_.insert(key);
    } else {
        down_.erase(key);
        ignoredUntilRelease_.erase(key);
    }
}

// A notch of the wheel is also a key that goes down and up again within the frame, so a binding may name it.
void UEnhancedPlayerInput::PressScrollKey(float delta)
{
    // The key never enters down_, since no event reports its release; EndFrame lets it go.
    if (delta != 0)
        pressedThisFrame_.insert(delta > 0 ? MouseScrollUp : MouseScrollDown);
}

void UEnhancedPlayerInput::EndFrame()
{
    pressedThisFrame_.clear();
    mouseTravel_ = {};
    wheel_ = 0;
}

void UEnhancedPlayerInput::FlushPressedKeys()
{
    down_.clear();
    pressedThisFrame_.clear();
    ignoredUntilRelease_.clear();
    axes_.clear();
    EndFrame();
}

bool UEnhancedPlayerInput::IsPressed(platform::Key key) const
{
    return down_.contains(key) || pressedThisFrame_.contains(key);
}

// Unlike KeyValue, this takes no notice of ignoredUntilRelease_.
float UEnhancedPlayerInput::GetRawKeyValue(platform::Key key) const
{
    if (key.isAxis()) {
        const auto axis = axes_.find(key);
        return axis == axes_.end() ? 0 : axis->second;
    }
    return IsPressed(key) ? 1 : 0;
}

float UEnhancedPlayerInput::KeyValue(platform::Key key) const
{
    if (ignoredUntilRelease_.contains(key))
        return 0;
    // The mouse's axes are how far it went in this frame, with up and away from the player positive.
    if (key == MouseX)
        return mouseTravel_.x;
    if (key == MouseY)
        return -mouseTravel_.y;
    if (key == MouseWheelAxis)
        return wheel_;
    return GetRawKeyValue(key);
}

float UEnhancedPlayerInput::GetActionValue(const UInputAction& action) const
{
    if (!context_)
        return 0;
    float strongest = 0;
    for (const FEnhancedActionKeyMapping& mapping : context_->Mappings) {
        // Actions are matched by address, not by name, so callers must pass the very object that
        // was mapped.
        if (mapping.Action != &action)
            continue;
        float value = KeyValue(mapping.Key);
        if (mapping.DeadZone)
            value = ApplyDeadZone(*mapping.DeadZone, value);
        if (mapping.Negate)
            value = -value;
        // Mappings compete and are not added up: 0.3 and -0.8 give -0.8. On equal strength the
        // earlier mapping wins.
        if (std::fabs(value) > std::fabs(strongest))
            strongest = value;
    }
    return strongest;
}

} // namespace corvath
