// Playing the Menu's Options with one of the three kinds of input a player has: the keyboard, a pad, or the mouse,
// whose buttons and wheel the settings bind to the Menu's commands. Every device gives the same seven commands, so one
// walk through the pages serves all three.
#pragma once

#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/Playthrough.h"

namespace corvath {
class MainMenu;
}

namespace corvath::test {

enum class InputDevice { Keyboard, Pad, Mouse };

/// What each device can do in the Options.
enum class OptionsKey { Confirm, Cancel, NextPage, Down, Right, Up, Left };

class OptionsDriver {
public:
    /// Settings lines that give the mouse's five buttons and its wheel's two ways the seven commands, written before
    /// the start.
    static const char* const kMouseBindings;

    /// A pad is plugged in for as long as the driver lives; the game must have started for it.
    OptionsDriver(Playthrough& game, InputDevice device);

    void press(OptionsKey key, int times = 1);

    /// From the field: the Menu's button on the keyboard, which the mouse lacks, then down the command list to the
    /// Options with the device, which stand open on the Display page.
    [[nodiscard]] testing::AssertionResult openOptions();
    /// Cancel until the Menu's command list shows again, and once more to leave the Menu for the field.
    [[nodiscard]] testing::AssertionResult closeOptionsAndMenu();

    /// Null while no Menu runs.
    MainMenu* mainMenu();
    bool optionsOpen();

private:
    void tapKey(const char* name);
    void tapButton(VirtualPad::Button button);
    void click(platform::Key button);
    void turnWheel(float notches);

    Playthrough& game_;
    InputDevice device_;
    std::optional<VirtualPad> pad_;
};

std::string nameOf(InputDevice device);

} // namespace corvath::test
