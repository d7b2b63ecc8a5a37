// The start screen's load, as a player takes it: the Menu that the start list runs, and a saved game loaded from it.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include <gtest/gtest.h>

namespace corvath {
class MainMenu;
}

namespace corvath::test {

/// The main Menu while the Menu program runs one (the start list is one), else null.
MainMenu* runningMainMenu(Playthrough& game);

/// From the start list: Load, the first card's first block, and yes to its question; fails, saying where it stopped,
/// until the Menu has gone and the loaded game goes on.
[[nodiscard]] testing::AssertionResult loadTheFirstSaveFromTheStartList(Playthrough& game);

} // namespace corvath::test
