/*
 * Builds the default key lists for a button layout, and the settings that hold them. The layout
 * only decides which gamepad face key goes to which of the four face actions.
 */
#include "kernel/pad/ControlSettings.h"

namespace corvath {

BindingLists defaultBindings(ButtonLayout layout)
{
    const char* cross = "Gamepad_FaceButton_Bottom";
    const char* circle = "Gamepad_FaceButton_Right";
    const char* square = "Gamepad_FaceButton_Left";
    const char* triangle = "Gamepad_FaceButton_Top";
    // CircleConfirms exchanges only this pair; Japan exchanges this one and the next.
    if (layout != ButtonLayout::Usa)
        std::swap(cross, circle);
    if (layout == ButtonLayout::Japan)
        std::swap(square, triangle);

    // An action without a bind call below, such as ViewTilt, keeps an empty list.
    BindingLists lists;
    // Writes the list directly, without the checks of bindKey, so a key must not be given to two
    // actions here. The order within a kind sets the slots: "Enter" is keyboard slot 1 of Cross.
    const auto bind = [&](BindingAction action, std::initializer_list<const char*> keys) {
        lists[static_cast<size_t>(action)].assign(keys.begin(), keys.end());
    };
    using enum BindingAction;
    bind(Up, {"W", "Up", "Gamepad_DPad_Up", "Gamepad_LeftStick_Up"});
    bind(Down, {"S", "Down", "Gamepad_DPad_Down", "Gamepad_LeftStick_Down"});
    bind(Left, {"A", "Left", "Gamepad_DPad_Left", "Gamepad_LeftStick_Left"});
    bind(Right, {"D", "Right", "Gamepad_DPad_Right", "Gamepad_LeftStick_Right"});
    bind(Cross, {"E", "Enter", cross});
    bind(Circle, {"Q", "Escape", circle});
    bind(Square, {"F", square});
    bind(Triangle, {"SpaceBar", triangle});
    bind(L1, {"Tab", "Gamepad_LeftShoulder"});
    bind(R1, {"R", "Gamepad_RightShoulder"});
    bind(L2, {"One", "Gamepad_LeftTrigger"});
    bind(R2, {"Four", "Gamepad_RightTrigger"});
    bind(Start, {"P", "Gamepad_Special_Right"});
    bind(Select, {"BackSpace", "Gamepad_Special_Left"});
    bind(ViewTurn, {"MouseX", "Gamepad_RightX"});
    bind(ViewZoom, {"MouseWheelAxis", "-Gamepad_RightY"});
    bind(ViewReset, {"MiddleMouseButton", "Gamepad_RightThumbstick"});
    bind(SaveState, {"F5"});
    bind(LoadState, {"F9"});
    bind(NextStateSlot, {"F7"});
    bind(PreviousStateSlot, {"F6"});
    bind(MessageLog, {"L", "Gamepad_LeftThumbstick"});
    return lists;
}

ControlSettings fillDefaultControls(ButtonLayout layout)
{
    // Members are initialised in declaration order, and buttonLayout stands before bindings, so
    // the default bindings are built from the layout given here.
    return {.buttonLayout = layout};
}

} // namespace corvath
