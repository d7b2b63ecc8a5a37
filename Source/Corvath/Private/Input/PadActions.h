// The player's key bindings as input actions, and port 1's pad, the camera's input and the port actions read back
// from them once a frame.
#pragma once

#include "Input/PlayerInput.h"
#include "kernel/pad/ControlSettings.h"
#include "kernel/pad/PadSample.h"

#include <array>
#include <functional>
#include <memory>

namespace corvath {

/// Which stick the direction bindings name; it gives port 1 its stick bytes.
enum class EAnalogStick : s32 { None, Left, Right };

/// The camera's input of one frame.
struct ViewInput {
    /// In degrees.
    float Turn = 0;
    float Tilt = 0;
    float Zoom = 0;
    bool ResetPressed = false;
    /// The wheel's notches, as they came.
    float MouseZoom = 0;
    /// The same, whatever the wheel is bound to.
    float Wheel = 0;
};

/// The port actions (binding actions 18 to 22) pressed in one frame, in ascending order.
using FPortActionList = std::vector<BindingAction>;

class UPadActions {
public:
    static std::unique_ptr<UPadActions> Create();

    /// Rebuilds the mapping context. The player input must then rebuild its mappings.
    void ApplyBindings(const ControlSettings& controls);
    const UInputMappingContext& Context() const { return context_; }

    // Once a frame, in this order.
    void ReadView(ViewInput& out, const UEnhancedPlayerInput& input, bool cameraButtons, float seconds);
    FPortActionList ReadPortActions(const UEnhancedPlayerInput& input);
    /// Port 1, with its second button word in `extraButtons`.
    PadSample ReadPad(const UEnhancedPlayerInput& input) const;

private:
    UPadActions();

    const UInputAction& Action(BindingAction action) const { return Actions[static_cast<size_t>(action)]; }
    bool IsHeld(const UEnhancedPlayerInput& input, BindingAction action) const;
    float ValueOf(const UEnhancedPlayerInput& input, const UInputAction* action) const;

    std::array<UInputAction, kBindingActionCount> Actions;
    /// The mouse's twins of the camera's axes; the other entries have no name.
    std::array<UInputAction, kBindingActionCount> MouseActions;
    UInputMappingContext context_{"PlayerKeys"};
    ControlSettings Controls;
    EAnalogStick Stick = EAnalogStick::None;
    bool ResetHeld = false;
    /// Bit i for binding action 18 + i.
    u8 HeldPortActions = 0;
    float MouseScale = 1;
    float StickScale = 1;
};

EAnalogStick DirectionStick(const ControlSettings& controls);
bool IsStickKey(std::string_view name);

/// Which directions among `buttons` only a stick holds. `isPressed` tells whether a key of that name is down.
PadButtons StickMadeDirections(PadButtons buttons, const ControlSettings& controls,
                               const std::function<bool(std::string_view)>& isPressed);

/// Both bytes centred when the stick is inside its dead zone; `y` is positive upward.
std::pair<u8, u8> StickBytes(float x, float y);

} // namespace corvath
