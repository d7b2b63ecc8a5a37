/*
 * Keeps the player's input mappings in step with the settings, from the start of play until its
 * end, and passes rumble on to the pad ports.
 */
#include "Input/CorvathPlayerController.h"

#include "Input/PadPortsSubsystem.h"
#include "Shell/PlayerSettingsSubsystem.h"

namespace corvath {

ACorvathPlayerController::ACorvathPlayerController(UPlayerSettingsSubsystem& settings, UPadPortsSubsystem& padPorts)
    : settings_(settings), padPorts_(padPorts)
{
}

ACorvathPlayerController::~ACorvathPlayerController()
{
    EndPlay();
}

void ACorvathPlayerController::BeginPlay()
{
    PadActions = UPadActions::Create();
    PadActions->ApplyBindings(settings_.Settings().controls);
    PlayerInput.AddMappingContext(&PadActions->Context());
    PlayerInput.RebuildControlMappings();
    // Subscribed last, since the handler uses `PadActions`, which is null until the lines above.
    settingsHandle_ = settings_.OnSettingsChanged.Add([this] { OnSettingsChanged(); });
}

void ACorvathPlayerController::EndPlay()
{
    // Dropping the handle ends the subscription, whose callback captures `this`.
    settingsHandle_.reset();
}

void ACorvathPlayerController::OnSettingsChanged()
{
    PadActions->ApplyBindings(settings_.Settings().controls);
    PlayerInput.RebuildControlMappings();
}

void ACorvathPlayerController::UpdateForceFeedback()
{
    padPorts_.ApplyRumble();
}

} // namespace corvath
