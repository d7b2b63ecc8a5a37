/*
 * Builds the application's services in one initializer list, then leads platform events and frames
 * through them. An event first reaches the services that follow pads, focus and the background,
 * and after that the input processors, with the player controller last. A frame ages the settings
 * before anything else reads them.
 */
#include "Shell/GameInstance.h"

#include "Platform/Input/EventSource.h"
#include "Platform/System/CommandLine.h"
#include "Platform/System/Folders.h"
#include "Shell/CommandLineOptions.h"

namespace corvath {

// Members are made in the order of the header's declarations, whatever the order here. Screen is
// given the whole instance while PlayerController is still unmade, so its constructor must not
// touch the controller.
FGameInstance::FGameInstance(const FPlatformServices& services, const std::string& rootFolder,
                             const platform::CommandLine& commandLine,
                             std::optional<UGameDiscsSubsystem::FFolderScan> earlyDiscs)
    : Platform(services), Folders(rootFolder, commandLine), Settings(Folders.SettingsFolder()),
      ButtonGlyphs(Settings, InputProcessors, [this](platform::DeviceId pad) { return Platform.Events.padName(pad); }),
      KeyListener(Settings, ButtonGlyphs, InputProcessors),
      PadPorts(ButtonGlyphs, KeyListener, InputProcessors, Platform.Events),
      TouchControls(Settings, ButtonGlyphs, KeyListener),
      Window(Settings, Platform.Window, Platform.Audio, commandLine.hasSwitch(UnattendedSwitch)),
      Discs(Folders.GamesFolder(), platform::contentFolder(rootFolder), std::move(earlyDiscs)),
      Assets(Folders, Discs, Settings), Mods(Folders.ModsFolder(), Discs, Settings.Settings().mods),
      Sound(Platform.Audio), SaveStore(Folders), Screen(*this), PlayerController(Settings, PadPorts)
{
    // The lambda reaches PlayerController through `this` when it is called, not when it is set.
    PadPorts.FlushPort1Keys = [this] { PlayerController.PlayerInput.FlushPressedKeys(); };
}

void FGameInstance::HandleEvent(const platform::Event& event)
{
    if (const auto* connection = std::get_if<platform::PadConnectionEvent>(&event)) {
        ButtonGlyphs.OnDeviceConnection(connection->device, connection->connected);
        if (!connection->connected) {
            KeyListener.ForgetDevice(connection->device);
            PadPorts.OnDeviceConnection(connection->device, false);
        }
    }
    if (const auto* focus = std::get_if<platform::FocusEvent>(&event)) {
        Window.SetFocus(focus->focused);
        // A key let go while another application has the focus may send no release here, so it
        // would otherwise seem held on return.
        if (!focus->focused)
            LoseInput();
    }
    if (const auto* background = std::get_if<platform::BackgroundEvent>(&event);
        background && background->inBackground) {
        Settings.OnWillEnterBackground();
        LoseInput();
    }
    // The branches above do not use the event up: it still comes here, and goes to the controller
    // when Process returns false.
    if (!InputProcessors.Process(event))
        PlayerController.InputKey(event);
}

void FGameInstance::LoseInput()
{
    KeyListener.ForgetHeldKeys();
    PlayerController.PlayerInput.FlushPressedKeys();
}

void FGameInstance::Tick(double seconds)
{
    // First, so that a change made in this frame is not aged by the time before it.
    Settings.Tick(seconds);
    Screen.Tick(seconds);
    Assets.Tick();
    PlayerController.UpdateForceFeedback();
    PlayerController.EndFrame();
    Sound.Tick(seconds);
}

} // namespace corvath
