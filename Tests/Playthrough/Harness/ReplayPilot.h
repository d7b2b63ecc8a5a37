// Plays the sample game on a `ReplayCore` as a player would, so that the play can be recorded: it holds buttons for
// so many vertical blanks, walks the leader along one axis at a time, the longer first, and reads what is said to
// him. A blank that stops the game throws its sentence, which fails the test.
#pragma once

#include "Playthrough/Harness/ReplayCore.h"
#include "field/state/FieldState.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvath::test {

/// A second's vertical blanks, the unit of every hold and wait here.
inline constexpr int kSecond = 60;
/// The pad's buttons that confirm and back out in the field, the Menu, its shops and the start screen. The keyboard's
/// key for backing out, which the default bindings turn into the second, is the application harness's `kCancel`.
inline constexpr PadButton kConfirmButton = PadButton::Cross;
inline constexpr PadButton kCancelButton = PadButton::Circle;

class ReplayPilot {
public:
    explicit ReplayPilot(ReplayCore& core) : core_(core) {}

    void hold(PadButtons buttons, int blanks);
    void wait(int blanks) { hold({}, blanks); }
    /// Down, and then up, each for long enough that any program sees it.
    void tap(PadButtons buttons);
    /// False when the blanks run out first.
    bool runUntil(const std::function<bool()>& done, int mostBlanks, PadButtons held = {});
    bool runUntilProgram(ProgramId program, int mostBlanks);

    /// From the boot to the square: waits for the start screen, takes its New Game, and lets the square settle.
    [[nodiscard]] testing::AssertionResult startNewGame();

    /// Throws while the field does not run.
    FieldState& field();
    ProgramRunner& runner() { return core_.runner(); }
    ReplayCore& core() { return core_; }
    FieldActor& leader();

    /// Called between a walk's steps while a battle runs, which the walk goes on after; none: the walk fails.
    std::function<void(ReplayPilot&)> fightMeanwhile;

    /// Fails, saying where he stopped, when the leader does not come within `near` of the point in 200 steps.
    [[nodiscard]] testing::AssertionResult walkTo(s32 x, s32 z, s32 near = 16);
    /// Lines up with the actor across the longer way to it, and then walks up to it, facing it.
    [[nodiscard]] testing::AssertionResult walkUpTo(s32 actor);
    /// Holds `way` until the field shows map `map`, and then lets the map settle.
    [[nodiscard]] testing::AssertionResult walkInto(PadButton way, s32 map);
    /// From where a new game leaves the leader on the square, out by its east side into the meadow.
    [[nodiscard]] testing::AssertionResult walkIntoTheMeadow();
    /// Confirms, and reads what is said to the end.
    [[nodiscard]] testing::AssertionResult talk();
    [[nodiscard]] testing::AssertionResult readToTheEnd();

private:
    ReplayCore& core_;
};

} // namespace corvath::test
