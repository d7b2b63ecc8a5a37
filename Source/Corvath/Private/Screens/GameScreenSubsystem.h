// Holds the running game, and drives it once a frame with the time that has passed and what the player did.
#pragma once

#include <memory>

namespace corvath {

class FGameLoopScreen;
struct FGameInstance;

class UGameScreenSubsystem {
public:
    explicit UGameScreenSubsystem(FGameInstance& game);
    ~UGameScreenSubsystem();

    void SetScreen(std::unique_ptr<FGameLoopScreen> screen);
    void ClearScreen();
    /// Null while no game runs.
    FGameLoopScreen* Screen() const { return screen_.get(); }

    void Tick(double seconds);

private:
    FGameInstance& game_;
    std::unique_ptr<FGameLoopScreen> screen_;
};

} // namespace corvath
