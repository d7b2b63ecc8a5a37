#include "Screens/GameScreenSubsystem.h"

#include "Screens/GameLoopScreen.h"
#include "Shell/GameInstance.h"

namespace corvath {
namespace {

/// Save state, load state, the next and the previous slot, and the message log.
constexpr u8 kPortActionCount = 5;

} // namespace

UGameScreenSubsystem::UGameScreenSubsystem(FGameInstance& game) : game_(game) {}

UGameScreenSubsystem::~UGameScreenSubsystem() = default;

void UGameScreenSubsystem::SetScreen(std::unique_ptr<FGameLoopScreen> screen)
{
    screen_ = std::move(screen);
}

void UGameScreenSubsystem::ClearScreen()
{
    screen_.reset();
    game_.PadPorts.SetPort2Wanted(false);
    game_.PadPorts.Rumble1 = false;
    game_.PadPorts.Rumble2 = false;
}

void UGameScreenSubsystem::Tick(double seconds)
{
    if (!screen_)
        return;
    const bool paused = game_.Window.ShouldPauseInBackground();
    // The open message log holds the game still, and its sound with it.
    game_.Sound.SetPaused(paused || screen_->IsMessageLogOpen());
    // Those pressed while paused are dropped: a key still down when the game comes back does not act on it.
    const std::vector<BindingAction> portActions = TakePortActions();
    if (paused) {
        game_.PadPorts.Rumble1 = false;
        game_.PadPorts.Rumble2 = false;
        return;
    }

    ReadView(seconds);
    HandlePortActions(portActions);
    SetPort2();
    screen_->Tick(ReadPort1(), seconds);

    const FRumbleBits rumble = screen_->RumbleBits();
    game_.PadPorts.Rumble1 = rumble[0];
    game_.PadPorts.Rumble2 = rumble[1];
}

void UGameScreenSubsystem::ReadView(double seconds)
{
    ACorvathPlayerController& player = game_.PlayerController;
    if (!player.PadActions)
        return;
    ViewInput view;
    // While the game may be hurried along, the shoulders choose its speed and do not zoom.
    player.PadActions->ReadView(view, player.PlayerInput, !screen_->AllowsFastForward(), float(seconds));
    screen_->PointerInput(view);
}

std::vector<BindingAction> UGameScreenSubsystem::TakePortActions()
{
    ACorvathPlayerController& player = game_.PlayerController;
    std::vector<BindingAction> actions =
        player.PadActions ? player.PadActions->ReadPortActions(player.PlayerInput) : std::vector<BindingAction>{};
    const u8 chords = std::exchange(game_.KeyListener.PortActionFlags, 0);
    for (u8 bit = 0; bit < kPortActionCount; ++bit) {
        const auto action = static_cast<BindingAction>(static_cast<u8>(BindingAction::SaveState) + bit);
        if (chords >> bit & 1 && std::ranges::find(actions, action) == actions.end())
            actions.push_back(action);
    }
    return actions;
}

void UGameScreenSubsystem::HandlePortActions(const std::vector<BindingAction>& actions)
{
    if (game_.KeyListener.Capturing)
        return;
    for (const BindingAction action : actions)
        screen_->HandlePortAction(action);
}

void UGameScreenSubsystem::SetPort2()
{
    // A pad is claimed for port 2 only while the arena plays one.
    game_.PadPorts.SetPort2Wanted(screen_->ArenaWantsPort2());
    const UButtonGlyphSubsystem& glyphs = game_.ButtonGlyphs;
    const FPadPort2& port2 = game_.PadPorts.Port2();
    screen_->SetPort2({.DevicePresent = glyphs.DevicePresent,
                       .GamepadInUse = glyphs.LastWasPad && glyphs.LastPadDevice >= 0,
                       .Active = port2.Port2Device >= 0,
                       .State = port2.ReadPad(game_.Settings.Settings().controls)});
}

PadSample UGameScreenSubsystem::ReadPort1() const
{
    const ACorvathPlayerController& player = game_.PlayerController;
    PadSample port1 = player.PadActions ? player.PadActions->ReadPad(player.PlayerInput) : PadSample{};
    const PadButtons touched = game_.TouchControls.PadState().buttons;
    port1.buttons.set(touched);
    port1.extraButtons = port1.extraButtons.without(touched);
    const UButtonGlyphSubsystem& glyphs = game_.ButtonGlyphs;
    port1.flags = glyphs.LastWasPad && glyphs.LastPadDevice >= 0 ? PadSampleFlag::Analogue : Flags<PadSampleFlag>{};

    UKeyListenerSubsystem& keys = game_.KeyListener;
    if (keys.Capturing)
        keys.HoldNeutral = true;
    else if (!keys.HoldNeutral || port1.buttons.none())
        keys.HoldNeutral = false;
    return keys.HoldNeutral ? PadSample{} : port1;
}

} // namespace corvath
