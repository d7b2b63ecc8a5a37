// The battle-event script machine's registers, variables and message state, which live in the kernel, and the
// end requests and outcome fields its instructions leave for the battle's end.
#pragma once

#include "battle/events/BattleScriptContext.h"

#include <memory>

namespace corvath {

class MessageTable;
class MessageWindow;
struct MessageReplacement;

inline constexpr u32 kBattleVariableCount = 512;

struct ScriptMachineState {
    u8 loaded;
    std::array<s16, kBattleVariableCount> variables;
    ByteSpan image;
    const MessageTable* messages = nullptr;
    const void* overrides = nullptr; ///< The event's text overrides, or none.
    u8 textMode;
    u32 contextCount;
    u64 codeBase;
    std::array<BattleScriptContext, kScriptContextCount> contexts;
    std::array<u16, 5> operands;
    std::array<u8, kScriptContextCount> runOrder;
    struct MessagePlacement {
        s16 x = 0x7FFF, y = 0x7FFF;
        u8 width = 16, lines = 8;
        u16 flags = 0x1F0;
    } placement;
    u8 stop;
    u8 roundsLeft;
    u8 messageWindowOpen;
    std::array<u8, kScriptContextCount> performancePending;
    std::array<u8, kScriptContextCount> performanceRequested;
    u8 pictureShown;
    u16 pictureId;
    u8 pictureParameter;
    u8 scriptLoaded;
    std::unique_ptr<MessageWindow> window; ///< Released before the kernel goes.
    u8 windowEngaged;
    u8 confirmWait;
    u8 timersRunning;
};

/// What the scripts ask of the battle's end, which the outcome record packs.
struct EndRequests {
    std::array<u8, 4> requests; ///< A to D.
    u8 chainedBattle;           ///< The battle that follows, plus 1.
    u8 chainedTransition;
    u8 chainFlag;
    std::array<u8, 3> movieBytes;
    u16 movieWord;
    u8 movieFlag;
    u8 counterReset;
    u8 requestValue;
    u8 requestFlag;
    u8 mode, subState, orderIndex, currentContext, stepBudget, instructionStage;
    u16 counter;
};

} // namespace corvath
