// The Controls page's fixed rows: what each of its 42 rows edits, its label and its help, which row shows each
// binding action, and what the page asks the player to do when it captures a camera axis.
#pragma once

#include "kernel/pad/BindingAction.h"
#include "options/rows/OptionRow.h"

#include <optional>
#include <span>

namespace corvath {

/// What a row of the Controls page edits: a binding, one control setting, or none.
enum class ControlsRowKind : u8 {
    Device,
    Heading,
    Binding,
    AlwaysRun,
    AnalogMovement,
    WalkIntoDoors,
    DoorPause,
    OriginalButtonIcons,
    ControllerIcons,
    ButtonLayout,
    CameraButtons,
    MouseSensitivity,
    StickSensitivity,
    TouchMovement,
    TouchOpacity,
    TouchVibration,
    ResetBindings,
};

constexpr size_t kControlsRowKindCount = 17;

struct ControlsRow {
    ControlsRowKind kind;
    /// The reset row's label depends on the device; this is its keyboard one.
    std::string_view label;
    std::optional<OptionHelp> help;
    /// Only a binding row has one.
    BindingAction action = BindingAction::Up;
};

constexpr s32 kControlsRowCount = 42;

std::span<const ControlsRow, kControlsRowCount> controlsRows();

/// The row that shows the action's bindings.
s32 controlsRowOfAction(BindingAction action);

/// The label of the action's row; empty for a number that names no action.
std::string_view bindingActionLabel(u8 action);

/// The camera axes are captured by a motion, in the direction the prompt asks for.
struct AxisPrompt {
    BindingAction action;
    /// A motion this way binds the bare name; the other way binds it with "-".
    s32 plainDirection;
    /// Always asks for +1.
    std::string_view keyboardPrompt;
    std::string_view gamepadPrompt;
    s32 gamepadDirection;
};

/// None for an action that is not an axis.
const AxisPrompt* axisPromptOf(BindingAction action);

/// The axes that an axis action takes.
bool isCapturableAxis(std::string_view name);

} // namespace corvath
