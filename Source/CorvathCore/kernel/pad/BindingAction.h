// What the player can bind keys to, and the conventions of a key's name: "W", "Gamepad_DPad_Up", "-Gamepad_RightY"
// for an inverted axis, and two gamepad keys joined by "+" for a chord.
#pragma once

#include "base/Types.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvath {

enum class BindingAction : u8 {
    Up,
    Down,
    Left,
    Right,
    Cross,
    Circle,
    Square,
    Triangle,
    L1,
    R1,
    L2,
    R2,
    Start,
    Select,
    ViewTurn,
    ViewTilt,
    ViewZoom,
    ViewReset,
    SaveState,
    LoadState,
    NextStateSlot,
    PreviousStateSlot,
    MessageLog,
};

constexpr size_t kBindingActionCount = 23;

constexpr auto kBindingActions = [] {
    std::array<BindingAction, kBindingActionCount> actions{};
    for (size_t i = 0; i < actions.size(); ++i)
        actions[i] = static_cast<BindingAction>(i);
    return actions;
}();

/// Only the console's buttons have a pad bit, and L3 and R3 have no action.
std::optional<u8> padBitOfAction(BindingAction action);
std::optional<BindingAction> actionOfPadBit(u8 padBit);

bool isAxisAction(BindingAction action);

enum class KeyKind : u8 { KeyboardAndMouse, Gamepad };

constexpr std::string_view kGamepadKeyPrefix = "Gamepad_";

/// The sign is no part of a key's identity.
std::string_view stripKeySign(std::string_view name);
bool isInvertedKey(std::string_view name);

/// A chord counts as a gamepad key.
bool isGamepadKey(std::string_view name);
KeyKind keyKindOf(std::string_view name);

struct KeyChord {
    std::string_view first;
    std::string_view second;
};

/// Nothing unless the name is exactly two different gamepad keys.
std::optional<KeyChord> splitKeyChord(std::string_view name);

/// Only the save-state actions and the message log take chords.
bool canBindKey(BindingAction action, std::string_view name);

} // namespace corvath
