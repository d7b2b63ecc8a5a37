// The local player: the input that the processors left to the game, read through the player's bindings.
#pragma once

#include "Input/PadActions.h"
#include "Input/PlayerInput.h"
#include "Shell/ChangeEvent.h"

namespace corvath {

class UPadPortsSubsystem;
class UPlayerSettingsSubsystem;

class ACorvathPlayerController {
public:
    ACorvathPlayerController(UPlayerSettingsSubsystem& settings, UPadPortsSubsystem& padPorts);
    ~ACorvathPlayerController();

    void BeginPlay();
    void EndPlay();

    void InputKey(const platform::Event& event) { PlayerInput.InputKey(event); }
    /// Each frame, after the game has read its input; the motors follow the pad ports.
    void UpdateForceFeedback();
    void EndFrame() { PlayerInput.EndFrame(); }

    UEnhancedPlayerInput PlayerInput;
    /// Null before play begins.
    std::unique_ptr<UPadActions> PadActions;

private:
    void OnSettingsChanged();

    UPlayerSettingsSubsystem& settings_;
    UPadPortsSubsystem& padPorts_;
    FChangeEvent::FHandle settingsHandle_;
};

} // namespace corvath
