// The controls' share of the player's settings: a few options, and a list of keys for each action. A key belongs to
// one action at most. A list holds keys of both kinds, and a key's slot is its position among those of its own kind.
#pragma once

#include "kernel/pad/BindingAction.h"

#include <string>

namespace corvath {

/// Chooses the default gamepad keys of the four face buttons.
enum class ButtonLayout : u8 { Usa, CircleConfirms, Japan };
enum class CameraButtons : u8 { Rotate, Zoom };
enum class IconStyleSetting : u8 { Automatic, Xbox, PlayStation, Nintendo, SteamDeck };
enum class TouchMovement : u8 { Cross, Stick };

using KeyList = std::vector<std::string>;
using BindingLists = std::array<KeyList, kBindingActionCount>;

BindingLists defaultBindings(ButtonLayout layout);

struct KeyBinding {
    BindingAction action;
    size_t slot;

    bool operator==(const KeyBinding&) const = default;
};

struct ControlSettings {
    bool alwaysRun = true;
    bool analogMovement = true;
    bool walkIntoDoors = true;

    /// In tenths of a second.
    s32 doorPause = 5;
    CameraButtons cameraButtons = CameraButtons::Rotate;
    bool originalButtonIcons = false;
    IconStyleSetting padIconStyle = IconStyleSetting::Automatic;
    ButtonLayout buttonLayout = ButtonLayout::Usa;
    s32 mouseSensitivity = 5;
    s32 stickSensitivity = 5;
    TouchMovement touchMovement = TouchMovement::Cross;
    s32 touchOpacity = 10;
    bool touchVibration = true;
    BindingLists bindings = defaultBindings(buttonLayout);

    KeyList& keysOf(BindingAction action) { return bindings[static_cast<size_t>(action)]; }
    const KeyList& keysOf(BindingAction action) const { return bindings[static_cast<size_t>(action)]; }
    KeyList gamepadKeysOf(BindingAction action) const;

    /// Empty when the slot is free.
    std::string bindingKey(BindingAction action, KeyKind kind, size_t slot) const;
    std::string firstKeyOfKind(BindingAction action, KeyKind kind) const { return bindingKey(action, kind, 0); }
    size_t countBindingKeys(BindingAction action, KeyKind kind) const;
    std::optional<KeyBinding> findKeyBinding(std::string_view name) const;

    /// Takes the key from wherever it is and puts it into the slot, or behind the list when the slot is free.
    void bindKey(BindingAction action, size_t slot, std::string name);
    void setBindingList(BindingAction action, KeyList names);

    /// As `bindKey`, but the key that it displaces goes where this one came from, if it may.
    void assignKeyToSlot(BindingAction action, size_t slot, std::string name);

    void unbindKeyEverywhere(std::string name);
    void removeBindingKey(BindingAction action, KeyKind kind, size_t slot);

    /// False when there are fewer than two.
    bool swapFirstTwoKeys(BindingAction action, KeyKind kind);
    void resetBindingsOfKind(KeyKind kind);

    /// Moves the face buttons' gamepad keys. A pair that the player has rebound stays, and the answer is then false.
    bool changeButtonLayout(ButtonLayout layout);

    bool operator==(const ControlSettings&) const = default;
};

ControlSettings fillDefaultControls(ButtonLayout layout);

/// What mouse motion and stick travel are multiplied by at a sensitivity of 1 to 10.
float sensitivityScale(s32 sensitivity);
float stickSensitivityScale(s32 sensitivity);

} // namespace corvath
