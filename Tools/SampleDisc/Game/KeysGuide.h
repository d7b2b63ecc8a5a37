// What the greeter in the square tells a new player: the controller's buttons with the keyboard's default keys beside
// them, read from the bindings that a fresh settings file gets, so that he never tells of a key that has moved.
#pragma once

#include "kernel/pad/BindingAction.h"

#include <string>

namespace sample {

/// "E or Enter": the keyboard's default keys of an action, as a person says them.
std::string keyboardKeysOf(corvath::BindingAction action);

/// "{Cross}", "R2 (4)": a face button as the font shows it, which the game draws as the key or the button in hand,
/// or another button by its name with its keyboard keys.
std::string buttonAndKeysOf(corvath::BindingAction action);

/// One message of several pages, each of at most three lines that fit the widest window.
std::string keysGuideText();

} // namespace sample
