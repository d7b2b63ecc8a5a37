#include "options/controls/ControlsRows.h"

#include <algorithm>
#include <array>

namespace corvath {
namespace {

using enum ControlsRowKind;
using Action = BindingAction;

constexpr ControlsRow heading(std::string_view label)
{
    return {Heading, label, std::nullopt};
}

constexpr ControlsRow binding(std::string_view label, Action action, std::string_view first,
                              std::string_view second = {})
{
    return {Binding, label, OptionHelp{label, {first, second, {}}}, action};
}

constexpr ControlsRow setting(ControlsRowKind kind, std::string_view label, std::string_view first,
                              std::string_view second = {}, std::string_view third = {})
{
    return {kind, label, OptionHelp{label, {first, second, third}}};
}

constexpr std::array<ControlsRow, kControlsRowCount> kRows{{
    {Device, "Device", std::nullopt},
    heading("Buttons"),
    binding("Up", Action::Up, "Moves up."),
    binding("Down", Action::Down, "Moves down."),
    binding("Left", Action::Left, "Moves left."),
    binding("Right", Action::Right, "Moves right."),
    binding("Confirm", Action::Cross, "Confirm, talk, fierce attack."),
    binding("Cancel", Action::Circle, "Cancel, run or walk."),
    binding("Menu", Action::Square, "Opens the menu, strong attack."),
    binding("Jump", Action::Triangle, "Jump, weak attack."),
    binding("Camera left", Action::L1, "Rotates camera, slows battle."),
    binding("Camera right", Action::R1, "Rotates camera, speeds battle."),
    binding("Gear L", Action::L2, "With Gear R: get on/off Gear."),
    binding("Gear R", Action::R2, "With Gear L: get on/off Gear."),
    binding("Pause", Action::Start, "Pauses the game."),
    binding("Map", Action::Select, "Shows the map."),
    binding("Message log", Action::MessageLog, "Shows the dialogue so far."),
    setting(AlwaysRun, "Always run", "Run without holding a {}.", "Hold {} to walk."),
    setting(AnalogMovement, "Analog movement", "Walk in any direction with the", "stick, slower when pushed",
            "lightly."),
    setting(WalkIntoDoors, "Walk into doors", "Doors open as you walk into", "them. When off, press {}."),
    setting(DoorPause, "Stop at doors", "Directions wait this long", "after a door, then walk on.",
            "Off: at once, as the original."),
    setting(OriginalButtonIcons, "Original PSX icons", "Shows PlayStation button", "icons. Your bindings still",
            "apply."),
    setting(ControllerIcons, "Controller icons", "Symbols on your controller.", "Your bindings stay the same.",
            "Turn Original PSX icons off."),
    setting(ButtonLayout, "Button layout", "Swaps confirm and cancel.", "Japan swaps jump and menu too."),
    heading("Camera"),
    binding("Rotate", Action::ViewTurn, "Rotates the camera."),
    binding("Tilt", Action::ViewTilt, "Tilts the camera up/down."),
    binding("Zoom", Action::ViewZoom, "Zooms the camera in/out."),
    binding("Reset camera", Action::ViewReset, "Resets zoom and rotation."),
    setting(CameraButtons, "Camera buttons", "Camera left and right rotate", "or zoom the camera.",
            "On-screen buttons rotate."),
    setting(MouseSensitivity, "Mouse sensitivity", "How fast the mouse rotates", "the camera."),
    setting(StickSensitivity, "Stick sensitivity", "How fast the stick rotates", "the camera."),
    heading("Save states"),
    binding("Save state", Action::SaveState, "Saves to the slot, where you", "could open the menu."),
    binding("Load state", Action::LoadState, "Loads the slot's state."),
    binding("Next slot", Action::NextStateSlot, "Chooses the next of ten slots."),
    binding("Previous slot", Action::PreviousStateSlot, "Chooses the slot before."),
    heading("Touch screen"),
    setting(TouchMovement, "Movement", "Use a d-pad or an analog", "stick on the touch screen."),
    setting(TouchOpacity, "Opacity", "How opaque the on-screen", "buttons are."),
    setting(TouchVibration, "Vibration", "Vibrates briefly when you", "press an on-screen button."),
    setting(ResetBindings, "Reset keys", "Restores the default {}s."),
}};

constexpr std::array<AxisPrompt, 3> kAxisPrompts{{
    {Action::ViewTurn, +1, "Move the mouse right.", "Push a stick right.", +1},
    {Action::ViewTilt, -1, "Move the mouse up.", "Push a stick up.", +1},
    {Action::ViewZoom, +1, "Turn the wheel up.", "Push a stick down.", -1},
}};

constexpr std::array<std::string_view, 7> kCapturableAxes{
    "MouseX", "MouseY", "MouseWheelAxis", "Gamepad_LeftX", "Gamepad_LeftY", "Gamepad_RightX", "Gamepad_RightY",
};

} // namespace

std::span<const ControlsRow, kControlsRowCount> controlsRows()
{
    return kRows;
}

s32 controlsRowOfAction(BindingAction action)
{
    const auto row = std::ranges::find_if(
        kRows, [action](const ControlsRow& r) { return r.kind == ControlsRowKind::Binding && r.action == action; });
    return static_cast<s32>(row - kRows.begin());
}

std::string_view bindingActionLabel(u8 action)
{
    if (action >= kBindingActionCount)
        return {};
    return kRows[static_cast<size_t>(controlsRowOfAction(static_cast<BindingAction>(action)))].label;
}

const AxisPrompt* axisPromptOf(BindingAction action)
{
    const auto prompt = std::ranges::find(kAxisPrompts, action, &AxisPrompt::action);
    return prompt == kAxisPrompts.end() ? nullptr : &*prompt;
}

bool isCapturableAxis(std::string_view name)
{
    return std::ranges::find(kCapturableAxes, stripKeySign(name)) != kCapturableAxes.end();
}

} // namespace corvath
