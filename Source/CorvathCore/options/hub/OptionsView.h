// Draws the Options' page into the main Menu's elements: the title between its page arrows, the seven rows in view
// with their scroll bar, the help lines of the cursor's row and the cursor itself.
#pragma once

#include "options/OptionsState.h"

namespace corvath {

class MainMenu;

void drawOptionRows(MainMenu& menu, const OptionsState& state);
/// The last help line shares the title's row of the text image, so this draws the title again.
void drawOptionHelp(MainMenu& menu, const OptionsState& state);
void drawOptionCursor(MainMenu& menu, const OptionsState& state);
/// Hides every element and closes the two windows.
void hideOptions(MainMenu& menu);

/// The scroll bar's top and height for a list of `rows` shown from `scrollTop`.
struct ScrollBarPlace {
    s32 y = 0;
    s32 height = 0;

    bool operator==(const ScrollBarPlace&) const = default;
};
ScrollBarPlace scrollBarPlace(s32 rows, s32 scrollTop);

} // namespace corvath
