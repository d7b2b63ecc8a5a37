/*
 * Turns the player's control settings into key mappings, and reads them back each frame as camera
 * movement, port actions and the pad of port 1. ApplyBindings repairs its own copy of the settings
 * and fills the mapping context, which the player input evaluates when asked for an action's
 * value. ReadView and ReadPortActions compare what is held with what they stored in the frame
 * before, so they have to run once a frame; ReadPad stores nothing. The free functions at the end
 * work from their arguments alone, so port 2 can share them.
 */
#include "Input/PadActions.h"

#include "CorvathLog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace corvath {
namespace {

// clang-format off
constexpr std::array<const char*, kBindingActionCount> kActionNames{
    "Up", "Down", "Left", "Right", "Cross", "Circle", "Square", "Triangle", "L1", "R1", "L2", "R2", "Start",
    "Select", "ViewTurn", "ViewTilt", "ViewZoom", "ViewReset", "SaveState", "LoadState", "NextStateSlot",
    "PreviousStateSlot", "MessageLog",
};
// clang-format on

constexpr std::array kDirectionActions{BindingAction::Up, BindingAction::Down, BindingAction::Left,
                                       BindingAction::Right};
constexpr std::array<std::string_view, 6> kLeftStickKeys{"Gamepad_LeftX",           "Gamepad_LeftY",
                                                         "Gamepad_LeftStick_Up",    "Gamepad_LeftStick_Down",
                                                         "Gamepad_LeftStick_Right", "Gamepad_LeftStick_Left"};
constexpr std::array<std::string_view, 6> kRightStickKeys{"Gamepad_RightX",           "Gamepad_RightY",
                                                          "Gamepad_RightStick_Up",    "Gamepad_RightStick_Down",
                                                          "Gamepad_RightStick_Right", "Gamepad_RightStick_Left"};
constexpr u8 kFirstPortAction = static_cast<u8>(BindingAction::SaveState);
constexpr u8 kPortActionCount = 5;

/// An action is held while its value's squared magnitude, taken in double precision, reaches the square of this.
constexpr float kHeldMagnitude = 1e-4f;
constexpr double kHeldThreshold = kHeldMagnitude * kHeldMagnitude;
/// The squared radius of the sticks' dead zone.
constexpr float kStickDeadZone = 0.04f;
constexpr float kTurnDegreesPerSecond = 180;
constexpr float kTiltDegreesPerSecond = 60;
constexpr float kZoomPerWheelNotch = 0.125f;

// These three report how far the mouse or its wheel went in the frame, while a pad axis reports a
// position. ApplyBindings sends them to MouseActions so that ReadView can scale the two kinds
// differently.
bool IsMouseAxis(platform::Key key)
{
    using namespace platform::keys;
    return key == MouseX || key == MouseY || key == MouseWheelAxis;
}

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::ranges::find(names, name) != names.end();
}

// Maps -1 to 0, 0 to 128 and 0.5 to 192. An offset of 1 comes to 256, which does not fit a byte,
// so the clamp makes it 255.
u8 StickByte(float offset)
{
    return static_cast<u8>(std::clamp(std::floor(128 + 128 * offset), 0.0f, 255.0f));
}

// A chord does not count, since ApplyBindings maps none: a console button bound to chords alone is
// treated as unbound.
bool IsKeyThereIs(const std::string& name)
{
    return !splitKeyChord(name) && platform::findKey(stripKeySign(name));
}

/// A console button that no key there is holds would lock the player out (none could talk or walk): such a button
/// keeps its default keys. Those may take a key from a button already looked at, hence a second look.
void KeepConsoleButtonsBound(ControlSettings& controls)
{
    const ControlSettings defaults = fillDefaultControls(controls.buttonLayout);
    // When restoring a later action takes the last key of an earlier one, the first look is
    // already past that one and only the second can restore it.
    for (int look = 0; look < 2; ++look)
        for (const BindingAction action : kBindingActions) {
            // Actions without a pad bit may stay unbound; one usable key is enough for the others
            // to keep their whole list.
            if (!padBitOfAction(action) || std::ranges::any_of(controls.keysOf(action), IsKeyThereIs))
                continue;
            controls.setBindingList(action, defaults.keysOf(action));
            std::string key = kActionNames[static_cast<size_t>(action)];
            std::ranges::transform(key, key.begin(), [](char c) { return std::tolower(c); });
            LogCorvath.warning("controls.%s names no key there is, so it keeps its default keys", key.c_str());
        }
}

} // namespace

// The mappings hold pointers into Actions and MouseActions, and values are looked up by those
// addresses, so the object must not move once bindings are applied.
std::unique_ptr<UPadActions> UPadActions::Create()
{
    return std::unique_ptr<UPadActions>(new UPadActions());
}

UPadActions::UPadActions()
{
    for (const BindingAction action : kBindingActions) {
        const size_t index = static_cast<size_t>(action);
        const auto type = isAxisAction(action) ? UInputAction::EValueType::Axis1D : UInputAction::EValueType::Boolean;
        Actions[index] = {kActionNames[index], type};
        if (isAxisAction(action))
            MouseActions[index] = {std::string(kActionNames[index]) + "ByMouse", type};
    }
}

void UPadActions::ApplyBindings(const ControlSettings& controls)
{
    context_.UnmapAll();
    // The repair below changes this copy, so a caller's separate settings keep the names as they
    // were written.
    if (&controls != &Controls)
        Controls = controls;
    // This comes before the stick is chosen and the keys are mapped, because the default keys it
    // puts back may name a stick.
    KeepConsoleButtonsBound(Controls);
    Stick = DirectionStick(Controls);
    MouseScale = sensitivityScale(Controls.mouseSensitivity);
    StickScale = stickSensitivityScale(Controls.stickSensitivity);

    for (const BindingAction action : kBindingActions) {
        const size_t index = static_cast<size_t>(action);
        for (const std::string& name : Controls.keysOf(action)) {
            // Chords are left to the key listener. Mapping their parts here would let one button
            // alone fire the action.
            if (splitKeyChord(name))
                continue;
            const std::optional<platform::Key> key = platform::findKey(stripKeySign(name));
            if (!key) {
                LogCorvath.warning("The controls name a key there is none of: %s", name.c_str());
                continue;
            }
            const bool byMouse = isAxisAction(action) && IsMouseAxis(*key);
            FEnhancedActionKeyMapping& mapping =
                context_.MapKey(byMouse ? &MouseActions[index] : &Actions[index], *key);
            // A stick at rest seldom reads exactly 0, and IsHeld accepts very small values, so
            // without a dead zone a resting stick could press its direction.
            if (key->kind == platform::KeyKind::PadAxis)
                mapping.DeadZone = UInputModifierDeadZone{};
            if (isInvertedKey(name))
                mapping.Negate = UInputModifierNegate{};
        }
    }
}

float UPadActions::ValueOf(const UEnhancedPlayerInput& input, const UInputAction* action) const
{
    // An entry without a name is an action that has no mouse twin; nothing is mapped to it.
    return action->Name.empty() ? 0 : input.GetActionValue(*action);
}

bool UPadActions::IsHeld(const UEnhancedPlayerInput& input, BindingAction action) const
{
    // Squaring drops the sign, so an axis pushed the negative way counts as held too.
    const double value = input.GetActionValue(Action(action));
    return value * value >= kHeldThreshold;
}

void UPadActions::ReadView(ViewInput& out, const UEnhancedPlayerInput& input, bool cameraButtons, float seconds)
{
    // The two values are read apart because GetActionValue returns only the strongest mapping,
    // which would not tell whether a stick or the mouse gave it.
    const auto values = [&](BindingAction action) {
        const size_t index = static_cast<size_t>(action);
        return std::pair{ValueOf(input, &Actions[index]), ValueOf(input, &MouseActions[index])};
    };
    const auto [turn, turnByMouse] = values(BindingAction::ViewTurn);
    const auto [tilt, tiltByMouse] = values(BindingAction::ViewTilt);
    const auto [zoom, zoomByMouse] = values(BindingAction::ViewZoom);
    // A stick gives a speed: fully over at a scale of 1, a frame of 1/60 s turns by 180 / 60 = 3
    // degrees. Mouse travel is already the distance of this frame, so multiplying it by the
    // seconds would tie it to the frame rate.
    out.Turn = turn * kTurnDegreesPerSecond * StickScale * seconds + turnByMouse * MouseScale;
    out.Tilt = tilt * kTiltDegreesPerSecond * StickScale * seconds + tiltByMouse * MouseScale;
    out.Zoom = zoom * seconds + zoomByMouse * kZoomPerWheelNotch;
    out.MouseZoom = zoomByMouse;
    out.Wheel = input.WheelNotches();
    if (cameraButtons && Controls.cameraButtons == CameraButtons::Zoom) {
        // Holding both buttons cancels out; R1 alone for half a second adds 0.5 to the zoom.
        const float towards =
            (IsHeld(input, BindingAction::R1) ? 1.0f : 0) - (IsHeld(input, BindingAction::L1) ? 1.0f : 0);
        out.Zoom += seconds * towards;
    }
    const bool resetHeld = IsHeld(input, BindingAction::ViewReset);
    // Compared before ResetHeld is overwritten, so a button kept down resets the view once and not
    // in every frame.
    out.ResetPressed = resetHeld && !ResetHeld;
    ResetHeld = resetHeld;
}

// Reports an action in the frame it goes down and not again until it has been let go. If bit 0 was
// held before and bits 0 and 1 are held now, only action 19 is returned.
FPortActionList UPadActions::ReadPortActions(const UEnhancedPlayerInput& input)
{
    FPortActionList pressed;
    u8 held = 0;
    for (u8 i = 0; i < kPortActionCount; ++i) {
        const auto action = static_cast<BindingAction>(kFirstPortAction + i);
        if (!IsHeld(input, action))
            continue;
        held |= u8(1u << i);
        if (!(HeldPortActions & (1u << i)))
            pressed.push_back(action);
    }
    HeldPortActions = held;
    return pressed;
}

PadSample UPadActions::ReadPad(const UEnhancedPlayerInput& input) const
{
    PadSample pad;
    for (const BindingAction action : kBindingActions) {
        if (const std::optional<u8> bit = padBitOfAction(action); bit && IsHeld(input, action))
            pad.buttons.set(padButtonAt(*bit));
    }
    // Keys are checked by name here because an action's value does not tell which of its keys
    // produced it.
    pad.stickButtons = StickMadeDirections(pad.buttons, Controls, [&](std::string_view name) {
        const std::optional<platform::Key> key = platform::findKey(name);
        return key && input.IsPressed(*key);
    });
    if (Stick != EAnalogStick::None) {
        using namespace platform::keys;
        const bool left = Stick == EAnalogStick::Left;
        // Raw axis values bypass the mappings, so their dead zone and negation do not apply;
        // StickBytes has a dead zone of its own. When no direction names a stick, the bytes keep
        // the defaults of PadSample.
        std::tie(pad.stickX, pad.stickY) = StickBytes(input.GetRawKeyValue(left ? Gamepad_LeftX : Gamepad_RightX),
                                                      input.GetRawKeyValue(left ? Gamepad_LeftY : Gamepad_RightY));
    }
    // Held L1 and R1 are copied, not moved: they stay in `buttons` as well.
    if (Controls.cameraButtons == CameraButtons::Zoom)
        pad.extraButtons = pad.buttons & PadButtons{PadButton::L1, PadButton::R1};
    return pad;
}

// The first stick key found decides, looking through Up, Down, Left and Right in turn. With Up on
// the left stick and Down on the right one, the answer is Left.
EAnalogStick DirectionStick(const ControlSettings& controls)
{
    for (const BindingAction action : kDirectionActions) {
        for (const std::string& name : controls.keysOf(action)) {
            if (Contains(kLeftStickKeys, stripKeySign(name)))
                return EAnalogStick::Left;
            if (Contains(kRightStickKeys, stripKeySign(name)))
                return EAnalogStick::Right;
        }
    }
    return EAnalogStick::None;
}

// Expects a name without its sign; callers strip it first.
bool IsStickKey(std::string_view name)
{
    return Contains(kLeftStickKeys, name) || Contains(kRightStickKeys, name);
}

PadButtons StickMadeDirections(PadButtons buttons, const ControlSettings& controls,
                               const std::function<bool(std::string_view)>& isPressed)
{
    PadButtons stickMade;
    for (const BindingAction action : kDirectionActions) {
        const PadButton direction = padButtonAt(*padBitOfAction(action));
        if (!buttons.has(direction))
            continue;
        const KeyList& names = controls.keysOf(action);
        // A direction held by stick and key together counts as the key's. Stick names are passed
        // over before `isPressed` is asked, so it need not know them.
        const bool byKey = std::ranges::any_of(names, [&](const std::string& name) {
            const std::string_view key = stripKeySign(name);
            return !IsStickKey(key) && isPressed(key);
        });
        stickMade.set(direction, !byKey);
    }
    return stickMade;
}

std::pair<u8, u8> StickBytes(float x, float y)
{
    // The dead zone is a circle of radius 0.2 around both axes: (0.1, 0.1) gives 0.02 and is
    // centred, while (0.15, 0.15) gives 0.045 and becomes the bytes 147 and 108. The second is
    // lower because y is negated, so that up runs towards 0.
    if (x * x + y * y < kStickDeadZone)
        return {kStickCentre, kStickCentre};
    return {StickByte(x), StickByte(-y)};
}

} // namespace corvath
