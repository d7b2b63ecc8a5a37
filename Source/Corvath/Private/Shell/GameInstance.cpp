#include "Shell/GameInstance.h"

#include "Platform/System/CommandLine.h"
#include "Platform/System/Folders.h"

namespace corvath {

FGameInstance::FGameInstance(const FPlatformServices& services, const std::string& rootFolder,
                             const platform::CommandLine& commandLine)
    : Platform(services), Folders(rootFolder, commandLine), Settings(Folders.SettingsFolder()),
      Window(Settings, Platform.Window, Platform.Audio, commandLine.hasSwitch("-unattended")),
      Discs(Folders.GamesFolder(), platform::contentFolder(rootFolder)), Assets(Folders, Discs, Settings),
      Mods(Folders.ModsFolder(), Discs, Settings.Settings().mods), Sound(Platform.Audio), Screen(*this)
{
}

void FGameInstance::HandleEvent(const platform::Event& event)
{
    if (const auto* focus = std::get_if<platform::FocusEvent>(&event))
        Window.SetFocus(focus->focused);
    if (const auto* background = std::get_if<platform::BackgroundEvent>(&event); background && background->inBackground)
        Settings.OnWillEnterBackground();
}

void FGameInstance::Tick(double seconds)
{
    // First, so that a change made in this frame is not aged by the time before it.
    Settings.Tick(seconds);
    Screen.Tick(seconds);
    Sound.Tick(seconds);
}

} // namespace corvath
