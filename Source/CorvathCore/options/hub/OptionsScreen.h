// The Options' screen inside the main Menu: a list window with the page's title, seven rows, a scroll bar and the
// cursor, and a help window with the three lines of the row under the cursor. The main Menu awaits it and goes on
// when the Options close. The Options' state lives on this screen's frame, in the Menu's arena, for as long as they
// are open: the Menu itself holds none.
#pragma once

#include "menu/base/MenuScreen.h"

namespace corvath {

class MainMenu;

/// With `startOnLastPage` the Options open on the Modding page. The frame comes from the Menu's arena, and a full
/// arena stops the Menu.
MenuScreen openOptionsMenu(MainMenu& menu, bool startOnLastPage);

/// Opens the list window and the help window, the first growing, and starts the Menu's transition.
void openOptionsWindows(MainMenu& menu);

} // namespace corvath
