// A player who presses whatever the default bindings name, at random: keys, mouse buttons and motion, the wheel, pad
// buttons, sticks and triggers, and the state keys among them. Now and then it resizes the window or takes the focus
// away. The same seed plays the same game.
//
//     RandomPlayer player(game, 7);
//     player.play(60, [&] { checkSomething(); });
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include <random>

namespace corvath::test {

class RandomPlayer {
public:
    RandomPlayer(Playthrough& game, u32 seed);

    /// Runs that many seconds of frames, calling `afterFrame` behind each; it stops early when that says so, and when
    /// it has quit the game from the Menu, which it answers with false. Lets go of everything at the end. A frame that
    /// takes a minute of real time fails the test.
    bool play(
        double seconds, const std::function<bool()>& afterFrame = [] { return true; });

    /// Plugs the pad in, as it does when it is made: a game started again after a quit has none.
    void plugInThePad();

    /// Whether the last event it sent was a press of a state key.
    bool pressedSaveState() const { return pressedSave_; }

private:
    void act();
    void pressOrRelease(platform::Key key);
    void moveAxis(platform::Key key);
    void changeWindow();
    void letGo();
    /// What it held goes with the game that quit.
    void forgetHeld();
    size_t below(size_t limit) { return random_() % limit; }
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

    Playthrough& game_;
    std::mt19937 random_;
    std::vector<platform::Key> keys_;
    std::vector<platform::Key> held_;
    platform::Key saveKey_;
    bool pressedSave_ = false;
    bool focused_ = true;
};

} // namespace corvath::test
