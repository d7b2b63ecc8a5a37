// The application's services, which last for the whole run. They stand in the order of their dependence: each may
// use those above it, from its making to its end.
#pragma once

#include "Audio/GameSoundSubsystem.h"
#include "Platform/Input/Event.h"
#include "Screens/GameScreenSubsystem.h"
#include "Shell/GameAssetsSubsystem.h"
#include "Shell/GameDiscsSubsystem.h"
#include "Shell/GameModsSubsystem.h"
#include "Shell/GameWindowSubsystem.h"
#include "Shell/PlayerFolders.h"
#include "Shell/PlayerSettingsSubsystem.h"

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
    FGameInstance(const FPlatformServices& services, const std::string& rootFolder,
                  const platform::CommandLine& commandLine);
    FGameInstance(const FGameInstance&) = delete;

    void HandleEvent(const platform::Event& event);
    void Tick(double seconds);

    const FPlatformServices Platform;
    const PlayerFolders Folders;
    UPlayerSettingsSubsystem Settings;
    UGameWindowSubsystem Window;
    UGameDiscsSubsystem Discs;
    UGameAssetsSubsystem Assets;
    UGameModsSubsystem Mods;
    UGameSoundSubsystem Sound;
    UGameScreenSubsystem Screen;
};

} // namespace corvath
