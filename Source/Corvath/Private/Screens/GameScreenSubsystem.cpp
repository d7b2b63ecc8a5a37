#include "Screens/GameScreenSubsystem.h"

#include "Screens/GameLoopScreen.h"
#include "Shell/GameInstance.h"

namespace corvath {

UGameScreenSubsystem::UGameScreenSubsystem(FGameInstance& game) : game_(game) {}

UGameScreenSubsystem::~UGameScreenSubsystem() = default;

void UGameScreenSubsystem::SetScreen(std::unique_ptr<FGameLoopScreen> screen)
{
    screen_ = std::move(screen);
}

void UGameScreenSubsystem::ClearScreen()
{
    screen_.reset();
}

void UGameScreenSubsystem::Tick(double seconds)
{
    if (!screen_)
        return;
    const bool paused = game_.Window.ShouldPauseInBackground();
    game_.Sound.SetPaused(paused);
    if (paused)
        return;

    screen_->SetPort2(FPort2Input{});
    screen_->Tick(PadSample{}, seconds);
}

} // namespace corvath
