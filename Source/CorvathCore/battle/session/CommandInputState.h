// The party's command input as the kernel keeps it between frames: whose turn it is, the ring and menus, the
// combo inputs, the task stack and the automatic action.
#pragma once

#include "base/Types.h"

#include <array>

namespace corvath {

inline constexpr u8 kNoInput = 255;

/// A party member's sixteen command words: each bit a command the ring offers.
using CommandWords = std::array<u16, 16>;

/// Where a list's cursor stands, and its scroll between rows.
struct CommandListState {
    u8 entry;           ///< The entry under the cursor.
    u8 firstRow;        ///< The first row shown.
    u8 scrollDirection; ///< 0 none; 1 right and 3 down past the last row shown, 2 left and 4 up past the first.
    s8 scrollOffset;    ///< Units moved toward the next row.
    u8 pendingEntry;    ///< Where the cursor goes once the list has scrolled a row.
    u8 rowUnits;        ///< How far the list scrolls for a row.
    u8 chosenRow, chosenColumn;
    std::array<u8, 7> chain; ///< The daravuvads of a chain, in the order chosen.
    u8 chainCount;
    u8 budget; ///< The saved points the chain has left.
};

struct CommandTask {
    u8 kind;
    u8 state;
    u8 spare;
};

struct CommandInputState {
    u8 turnRunning;
    /// The attack the next hit uses: 1 to 7 on foot, 8 + d for daravuvad d, a level in a gear.
    u8 attackKind;
    std::array<u8, 11> firstTargets;
    u8 menuKind;           ///< The ring command the cursor is on.
    u8 lastMenuKind = 255; ///< The ring command last shown; 255 shows the ring again.
    u8 menuSounds;
    u8 actionPointsSpent;
    std::array<u8, 7> comboInputs;
    u8 comboCount;
    u8 inputCode = kNoInput; ///< 0 to 14.
    u8 inputMode;            ///< 0, 1 or 2.
    u8 frameOpen;
    u8 previousDirection = kNoInput, lastDirection = kNoInput;
    std::array<CommandWords, 3> commandWords;
    std::array<CommandTask, 4> tasks;
    u8 taskCount;
    u8 partySlot; ///< The member being served.
    u8 targetLocked, actionDone, inputBlocked, firstHit;
    u8 chosenEntry;
    // The automatic action.
    enum AutoActionMode : u8 { Guard = 0, Attack = 1, Vidiz = 2, GearCall = 4 };
    u8 autoActionMode, autoActionChoice, autoActionTarget, autoActionFlag;
    // The ring and the attack input.
    u8 ringArmed; ///< A locked direction was pressed once; a second press takes its alternate.
    u8 bankAp;    ///< The turn's points left over go to the saved points.
    u8 comboFinished, comboArmed, daravuvadCounter;
    u8 attackInputKind; ///< 8: one hit a press; 4, 6 or 7: every point at once.
    u8 attackPoints, attackPointsStart;
    u8 gearHits;
    u8 gunnerList, gunnerPanel;
    u8 listMode; ///< What the HUD's list shows, 0 to 5.
    u8 targetCursor;
    CommandListState list;
    std::array<u8, 3> hudReadiness; ///< 3 as the input opens; the HUD makes it 1 once the slot's panel stands.
    std::array<u8, 3> charged;
    std::array<u8, 3> acted;
    /// The first word of each party slot's second record as the battle started: the daravuvads he had learned
    /// in its low half, the ethers in its high half.
    std::array<u32, 3> startWords;
};

} // namespace corvath
