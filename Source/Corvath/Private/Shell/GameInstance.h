// The application's services, which last for the whole run. They stand in the order of their dependence: each may
// use those above it, from its making to its end.
#pragma once

#include "Audio/GameSoundSubsystem.h"
#include "Input/ButtonGlyphSubsystem.h"
#include "Input/CorvathPlayerController.h"
#include "Input/InputProcessor.h"
#include "Input/KeyListenerSubsystem.h"
#include "Input/PadPortsSubsystem.h"
#include "Input/TouchControlsSubsystem.h"
#include "Platform/Input/Event.h"
#include "Screens/GameScreenSubsystem.h"
#include "Shell/GameAssetsSubsystem.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Shell/GameModsSubsystem.h"
#include "Shell/GameWindowSubsystem.h"
#include "Shell/PlayerFolders.h"
#include "Shell/PlayerSettingsSubsystem.h"
#include "Shell/SaveStoreSubsystem.h"

namespace platform {
class EventSource;
class FrameLoop;
} // namespace platform

namespace corvath {

/// The platform's objects, which outlive the services.
struct FPlatformServices {
    platform::FrameLoop& Loop;
    platform::EventSource& Events;
    platform::AudioOutput& Audio;
    /// Null under "-nullrhi".
    platform::Window* Window;
};

struct FGameInstance {
    /// `earlyDiscs` is the games folder's first scan, where it was made beforehand.
    FGameInstance(const FPlatformServices& services, const std::string& rootFolder,
                  const platform::CommandLine& commandLine,
                  std::optional<UGameDiscsSubsystem::FFolderScan> earlyDiscs = {});
    FGameInstance(const FGameInstance&) = delete;

    /// Touches go to the viewport, which knows where the touch controls lie.
    void HandleEvent(const platform::Event& event);
    void Tick(double seconds);

    const FPlatformServices Platform;
    const PlayerFolders Folders;
    UPlayerSettingsSubsystem Settings;
    FInputProcessors InputProcessors;
    UButtonGlyphSubsystem ButtonGlyphs;
    UKeyListenerSubsystem KeyListener;
    UPadPortsSubsystem PadPorts;
    UTouchControlsSubsystem TouchControls;
    UGameWindowSubsystem Window;
    UGameDiscsSubsystem Discs;
    UGameAssetsSubsystem Assets;
    UGameModsSubsystem Mods;
    UGameSoundSubsystem Sound;
    USaveStoreSubsystem SaveStore;
    UGameScreenSubsystem Screen;
    ACorvathPlayerController PlayerController;

private:
    /// Nothing stays held once the application has lost the keyboard and the pads.
    void LoseInput();
};

} // namespace corvath
