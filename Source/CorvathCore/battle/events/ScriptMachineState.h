// The battle-event script machine's registers, variables and message state, which live in the kernel, the
// closing driver's registers, and the end requests and outcome fields its instructions leave for the battle's end.
#pragma once

#include "battle/events/BattleScriptContext.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

#include <memory>

namespace corvath {

struct OverriddenTable;

inline constexpr u32 kBattleVariableCount = 512;

/// One event's script as the events' archive holds it: 64 bytes the machine does not read, the context count,
/// eight entry offsets for each context, then the code.
using ScriptImage = ByteSpan;
inline constexpr u8 kNoSpeaker = 0xFF;

/// What the machine is doing: `runBattleScripts` advances it.
enum class ScriptMode : u8 { Idle = 0, Load = 1, Run = 2, Close = 3 };

/// The registers of one mode's work, cleared together whenever a mode ends or starts.
struct ScriptRunRegisters {
    ScriptMode mode;
    u8 subState;
    u8 orderPosition;
    u8 currentContext;
    u8 stepBudget;
    u8 instructionStage; ///< Kept by an instruction that spans several calls.
    u16 waitCounter;
    // The message being shown.
    s16 messageX, messageY;
    u16 messageFlags;
    u8 portrait;
};

/// Where and how the next message's window opens; every message restores the defaults when it ends.
struct MessagePlacement {
    static constexpr s16 kAutomatic = 0x7FFF;
    static constexpr u8 kDefaultWidth = 16, kDefaultLines = 8;
    static constexpr u16 kDefaultFlags = 0x1F0;

    s16 x = kAutomatic, y = kAutomatic;
    u8 width = kDefaultWidth; ///< In characters of the event's text mode.
    u8 lines = kDefaultLines;
    u16 flags = kDefaultFlags;
};

/// The typing of an event's message and its confirm cursor, which the HUD reads to draw them.
struct EventTextState {
    u8 typing;
    u8 textShifted; ///< The text stands beside a portrait.
    u8 openingCountdown;
    u8 cursorShown;
    u8 cursorPhase; ///< Steps 4, 3, 2, 1, 0, 4, ...
    s16 cursorX, cursorY;
    s16 textX, textY;
};

struct ScriptMachineState {
    /// Set once a load has run, cleared by a new image: other rules write the variables only while it is set.
    u8 variablesLive;
    std::array<s16, kBattleVariableCount> variables;
    ScriptImage image;
    MessageTable messages;
    const OverriddenTable* overrides = nullptr; ///< The event's text overrides, or none.
    u8 textMode;                                ///< 0 the disc's, 1 a mod's, 2 the translation's.
    u32 contextCount;
    u64 codeBase;
    std::array<BattleScriptContext, kScriptContextCount> contexts;
    std::array<u16, 5> operands;
    std::array<u8, kScriptContextCount> runOrder;
    MessagePlacement placement;
    u8 stop;       ///< Every later run ends at once.
    u8 passesLeft; ///< 2: the run ends after the pass under way.
    u8 messageWindowOpen;
    std::array<u8, kScriptContextCount> performancePending;
    std::array<u8, kScriptContextCount> performanceRequested;
    // The event's own music.
    u8 musicPlaying;
    u16 musicId;
    u8 keptVolume;
    u8 loaded;                             ///< A load succeeded; the close mode clears it.
    std::unique_ptr<MessageWindow> window; ///< Made for the battle's first message; released before the kernel.
    EventTextState text;
    u8 confirmWait;
    s32 autoAdvanceTimer;
    u8 timersRunning;
    ScriptRunRegisters run;
    /// Where the leader stood on foot before an instruction put him into his gear.
    u8 leaderFootPosition, leaderFootOccupant;
};

/// The closing events' driver, which runs the scripts once more as the battle ends.
struct ClosingDriver {
    u8 running;
    u8 state;
    u8 endKind; ///< 0 won, 1 escaped, 2 lost, 3 lost while the event goes on; 0xFF none.
    u8 showArgument;
    u8 savedEndCode;
    u8 notedMusic;
};

/// What the scripts ask of the battle's end, which the outcome record packs.
struct EndRequests {
    /// Which of `requests`: the events end, the results' display is skipped, the battle is won, it may be lost.
    static constexpr u32 kEndEvents = 0, kSkipDisplay = 1, kWin = 2, kAllowDefeat = 3;

    std::array<u8, 4> requests;
    u8 chainedBattle; ///< The battle that follows, plus 1.
    u8 chainedTransition;
    u8 chainFlag;
    std::array<u8, 3> movieBytes;
    u16 movieWord;
    u8 movieFlag;
    u8 counterReset; ///< The scripts stored the place to return to.
    u8 requestValue;
    u8 requestFlag;
};

} // namespace corvath
