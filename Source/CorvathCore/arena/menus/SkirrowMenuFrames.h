// The arena's own frames while its menus choose the matches: the menu frame with the idle timer that starts a
// demonstration, the presentation of the two chosen gears before a bout, the gear chooser of menus 5 and 6 with its
// carousel, the value column of the match-setup menu, and the reset that brings the arena back to its top menu.
#pragma once

#include "arena/menus/SkirrowMenuTables.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {

/// Every frame of the end of a match in script mode.
void resetSkirrowMenus(SkirrowArena& arena);
/// True when it started a demonstration.
bool checkSkirrowIdle(SkirrowArena& arena);
void runSkirrowMenusFrame(SkirrowArena& arena, const SkirrowPadSummary& pads);
void stepSkirrowMenus(SkirrowArena& arena, const SkirrowPadSummary& pads);
/// `done` is 1 once the presentation has ended.
void runSkirrowPresentationFrame(SkirrowArena& arena, s32 done);
void drawSkirrowGearCarousel(SkirrowArena& arena);
void chooseSkirrowGear(SkirrowArena& arena, u32 side);
void runSkirrowGearChooser(SkirrowArena& arena);
void writeSkirrowMatchValues(SkirrowArena& arena, const SkirrowMenuLayout& layout, s32 selectedRow);
void startSkirrowTutorialMatch(SkirrowArena& arena);

} // namespace corvath
