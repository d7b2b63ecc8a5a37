// Holds the running game, and drives it once a frame with the time that has passed and what the player did: the
// pause, the sound's pause, both pad ports and the motors.
#pragma once

#include "kernel/pad/BindingAction.h"
#include "kernel/pad/PadSample.h"

#include <memory>
#include <vector>

namespace corvath {

class FGameLoopScreen;
struct FGameInstance;

class UGameScreenSubsystem {
public:
    explicit UGameScreenSubsystem(FGameInstance& game);
    ~UGameScreenSubsystem();

    void SetScreen(std::unique_ptr<FGameLoopScreen> screen);
    /// Also lets port 2 go and stops the motors.
    void ClearScreen();
    /// Null while no game runs.
    FGameLoopScreen* Screen() const { return screen_.get(); }

    void Tick(double seconds);

private:
    /// The camera's input from the view controls, for the running program.
    void ReadView(double seconds);
    /// The state slots' and the message log's actions that began since the last tick, by their keys or by the key
    /// listener's chords, which it then forgets.
    std::vector<BindingAction> TakePortActions();
    void HandlePortActions(const std::vector<BindingAction>& actions);
    PadSample ReadPort1() const;
    void SetPort2();

    FGameInstance& game_;
    std::unique_ptr<FGameLoopScreen> screen_;
};

} // namespace corvath
