// The closing map's endless loop, told by the first actor's scripts.
#include "field/SelfLoop.h"
#include "field/map/EventScriptImage.h"
#include "field/state/FieldState.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

/// Two bytes of something else, then a wait of no frames at 2 and a jump back to it.
const Bytes kLoopAtTwo{0x92, 0x92, 0x26, 0x00, 0x80, 0x01, 0x02, 0x00};

struct LoopCase {
    const char* what;
    s32 map;
    Bytes bytecode;
    u16 pc;
    u8 priority;
    bool loops;
};

bool standsInLoop(const LoopCase& loop)
{
    EventScriptImage image;
    image.appendBytecode(loop.bytecode);
    FieldState state;
    state.map.mapNumber12 = loop.map;
    state.map.scriptImage = &image;
    state.actors.resize(1);
    ThreadSlot& slot = state.actors.front().threads[3];
    slot.savedPc = loop.pc;
    slot.priority = loop.priority;
    return isInScriptSelfLoop(state);
}

TEST(SelfLoop, IsAJumpBackToAWaitOfNoFramesOnTheClosingMap)
{
    const LoopCase cases[] = {
        {"at the wait", 41, kLoopAtTwo, 2, kLoopPriority, true},
        {"at the jump", 41, kLoopAtTwo, 5, kTalkPriority, true},
        {"in an idle slot", 41, kLoopAtTwo, 2, kIdlePriority, false},
        {"on another map", 40, kLoopAtTwo, 2, kLoopPriority, false},
        {"jumping elsewhere", 41, {0x92, 0x92, 0x26, 0x00, 0x80, 0x01, 0x00, 0x00}, 2, kLoopPriority, false},
        {"cut short by the script's end", 41, {0x26, 0x00, 0x80, 0x01}, 0, kLoopPriority, false},
    };
    for (const LoopCase& loop : cases)
        EXPECT_EQ(standsInLoop(loop), loop.loops) << loop.what;

    FieldState noScript;
    noScript.map.mapNumber12 = 41;
    noScript.actors.resize(1);
    EXPECT_FALSE(isInScriptSelfLoop(noScript));
}

} // namespace
} // namespace corvath
