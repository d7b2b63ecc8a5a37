// The arena's menus as they run: the pad's input on the current menu (its cursor, its back button and the command
// of the item under the cursor), the fifteen commands that start matches, practice and the tutorial or change the
// options, opening the pause menus over a bout, and the drawing of a menu's items in the arena's own text.
#pragma once

#include "arena/menus/SkirrowMenuTables.h"
#include "arena/state/SkirrowArena.h"

namespace corvath {

/// One frame of the current menu; nothing while none shows. Menu 5 is the gear chooser's.
void runMenuFrame(SkirrowArena& arena, const SkirrowPadSummary& pads);
/// The input of `menu` from the pad of `port` (0 or 1).
void menuInput(SkirrowArena& arena, u8 menu, u8 port);
/// Over a paused bout: menu 7 in practice, else menu 0; `kSkirrowNoMenu` closes every menu.
void openMenu(SkirrowArena& arena, u8 menu);
void pushMenu(SkirrowArena& arena, u8 menu);
/// The caption requests and the resume flag last one frame: a caption is asked for once, when it changes.
void clearSkirrowMenuRequests(SkirrowArena& arena);

enum class SkirrowOptionStep : u8 {
    /// Wraps within 0 to the most, with the effect whenever left or right is down.
    Wrap = 0x1,
    /// Reads the repeat word instead of the newly pressed buttons.
    Repeat = 0x2,
    /// Left adds and right subtracts.
    Reversed = 0x4,
};

/// Left and right step `value` within 0 to `most` by the menu port's buttons.
s32 stepOption(SkirrowArena& arena, s32 value, s32 most, u8 flags);

/// Plays a menu's effect, keyed by the frame.
void playMenuEffect(SkirrowArena& arena, u8 effect);

inline constexpr u8 kSkirrowCursorEffect = 30;
inline constexpr u8 kSkirrowOpenEffect = 31;
inline constexpr u8 kSkirrowOptionEffect = 32;
inline constexpr u8 kSkirrowConfirmEffect = 33;
inline constexpr u8 kSkirrowBackEffect = 34;
inline constexpr u8 kSkirrowRefuseEffect = 36;

} // namespace corvath
