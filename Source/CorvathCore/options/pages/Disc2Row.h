// The "Disc 2" row that the Fixes page carries during play while a Disc 2 expansion that changes anything is in
// play: it switches the rest of the second disc back to the game as released, once and for good, after a second
// Confirm.
#pragma once

#include "options/OptionsState.h"

#include <optional>

namespace corvath {

class GameState;
struct StartPoint;

/// `expansionChangesAnything` and `openedFromPlay` are the Menu's: the expansion in play changes anything, and the
/// Menu was opened from the field or the world map.
bool showsDisc2Row(bool expansionChangesAnything, bool openedFromPlay, const GameState& game,
                   const OptionsState& state);

/// Once switched, the row is a notice that says so.
OptionRow buildDisc2Row(const OptionsState& state);

enum class Disc2Confirm : u8 {
    /// Already switched: nothing happens.
    Refused,
    /// The first Confirm: the help asks for another.
    Asked,
    Switched,
    /// Switched, and the game was put at the way back, so the Options close.
    SwitchedAndLeaving,
};

/// `wayBack` is the expansion's way back to the original for the game's story value, if it has one; it is taken
/// only while an expansion is being played.
Disc2Confirm confirmDisc2Row(OptionsState& state, GameState& game, const std::optional<StartPoint>& wayBack);

} // namespace corvath
