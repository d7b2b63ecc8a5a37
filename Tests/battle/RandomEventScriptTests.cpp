/*
 * Runs the battle's event script machine on images built from random instructions. `randomImage`
 * strings opcodes and operands together, patches jump targets to instruction starts and wraps the
 * code in an image; the test loads each one and plays up to 300 calls while the stage, the frames
 * and the signals change at random. Odd seeds take the gentle form, whose operands stay in narrow
 * ranges, and even seeds take wilder words and strict warnings.
 */
#include "battle/events/ScriptInstructions.h"
#include "battle/support/ScriptFixture.h"
#include "text/TextContext.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

#include <gtest/gtest.h>

#include <random>

namespace corvath {
namespace {

using testing::EntryRecord;
using testing::ScriptFixture;

/// Operand words as scripts write them, and now and then one that no script writes.
u16 randomWord(std::mt19937& random, bool gentle)
{
    const u32 pick = random() % (gentle ? 8 : 16);
    // Gentle words turn picks 4 and 5 into the default, so half of them are even numbers from 0 to
    // 46, the form in which scripts name variables: v3 is written as 6.
    switch (gentle && (pick == 4 || pick == 5) ? 6 : pick) {
    case 0:
    case 1: return static_cast<u16>(0x8000 | random() % 20);
    case 2: return static_cast<u16>(0x8000 | (243 + random() % 14));
    case 3: return static_cast<u16>(0x8000 | (13 + random() % 8));
    case 4: return static_cast<u16>(random() % 0x400);
    case 5: return static_cast<u16>(random());
    default: return static_cast<u16>(2 * (random() % 24));
    }
}

/// Instructions whose words name variables.
bool namesVariables(u8 opcode)
{
    return opcode == 7 || opcode == 8 || opcode == 13 || opcode == 14 || (opcode >= 18 && opcode <= 21);
}

/// Instructions whose first word names their variable and whose sixth byte says how their words read.
bool hasFlagByte(u8 opcode)
{
    return opcode == 2 || opcode == 6 || (opcode >= 9 && opcode <= 12) || (opcode >= 15 && opcode <= 17) ||
           opcode == 22 || opcode == 23;
}

/// Instructions of every opcode, now and then one past them, with operands of their lengths and jumps to the
/// starts of instructions; entry records that mostly name starts too.
Bytes randomImage(std::mt19937& random, bool gentle)
{
    Bytes code;
    std::vector<u16> starts;
    std::vector<size_t> targets;
    const u32 count = 2 + random() % 24;
    for (u32 i = 0; i < count; ++i) {
        starts.push_back(static_cast<u16>(code.size()));
        const u8 opcode = static_cast<u8>(random() % 50 == 0 ? 76 + random() % 4 : random() % 76);
        code.push_back(opcode);
        const u32 length = opcode < 76 ? scriptInstructions()[opcode].length : 1 + random() % 4;
        // Opcodes 0 and 1 set the pc themselves, so two operand bytes are written for them
        // whatever length the table holds. For the others, an odd count ends on a lone low byte.
        const u32 operands = opcode < 2 ? 2 : length > 0 ? length - 1 : 0;
        for (u32 k = 0; k < operands; k += 2) {
            const u16 word = randomWord(random, gentle);
            code.push_back(static_cast<u8>(word));
            if (k + 1 < operands)
                code.push_back(static_cast<u8>(word >> 8));
        }
        if (gentle && namesVariables(opcode))
            for (size_t at = starts.back() + (opcode == 21 ? 3 : 1); at + 1 < code.size(); at += 2) {
                code[at] = static_cast<u8>(2 * (random() % 24));
                code[at + 1] = 0;
            }
        if (gentle && hasFlagByte(opcode)) {
            const size_t at = starts.back();
            code[at + 1] = static_cast<u8>(2 * (random() % 24));
            code[at + 2] = 0;
            code[at + 5] = static_cast<u8>(0xC0 | random() % 16);
        }
        // The jump target is the last word of the instruction. It is filled in after the loop,
        // because a forward target has no known start yet.
        if (opcode == 1)
            targets.push_back(code.size() - 2);
        if (opcode == 2)
            targets.push_back(code.size() - 2);
    }
    // The code closes with an end or with a jump to offset 0, so a script that reaches the bottom
    // stops or loops.
    code.push_back(random() % 2 == 0 ? 0 : 1);
    code.push_back(0);
    code.push_back(0);
    for (const size_t at : targets) {
        const u16 target = starts[random() % starts.size()];
        code[at] = static_cast<u8>(target);
        code[at + 1] = static_cast<u8>(target >> 8);
    }
    std::vector<EntryRecord> contexts(random() % 8 == 0 ? random() % 17 : 1 + random() % 4);
    for (EntryRecord& entries : contexts)
        for (u16& entry : entries)
            entry = random() % 16 == 0 ? static_cast<u16>(random()) : starts[random() % starts.size()];
    Bytes image = testing::scriptImage(contexts, code);
    // One image in sixteen is cut short, possibly down to nothing, so the loader also meets images
    // that end inside their header.
    if (random() % 16 == 0)
        image.resize(random() % image.size());
    return image;
}

/// Seeded random images run with a stage and a HUD that answer at random: each ends in the rules' fault or
/// plays on, and no call of the machine fails to return.
TEST(RandomEventScripts, EndInAFaultOrPlayOn)
{
    const std::vector<MessageEntry> entries{*makeMessageEntry("One."), *makeMessageEntry("Two{page}Three.")};
    const Bytes messages = *buildMessageTable(entries);
    const TextContext text;
    u32 faults = 0;
    for (u32 seed = 1; seed <= 400; ++seed) {
        // The standard fixes the output of `mt19937`, so the seed printed with a failure rebuilds
        // the same image and the same answers.
        std::mt19937 random(seed);
        ScriptFixture f;
        f.seed = seed;
        f.messages = messages;
        f.textMode = static_cast<u8>(seed % 3);
        f.warnings.strict = seed % 2 == 0;
        for (u32 slot : {0u, 1u, 4u, 7u})
            f.standing(slot, 100);
        f.loadImage(randomImage(random, seed % 2 == 1));
        f.kernel.startScriptRun();
        for (u32 call = 0; call < 300 && !f.kernel.failed(); ++call) {
            f.stage.showRunning = random() % 3 == 0;
            f.kernel.presentation.frameReady = random() % 2;
            f.kernel.signalScriptContext(static_cast<u8>(random() % 20));
            f.kernel.clearPendingPerformance(static_cast<u8>(random() % 20));
            f.kernel.tickScriptFrame(random() % 4 == 0);
            if (f.kernel.script.window)
                f.kernel.script.window->tick(text);
            // False without a fault means that the run has ended; a new run or the closing is
            // started so that the remaining calls still do work.
            if (!runBattleScripts(f.kernel) && !f.kernel.failed()) {
                if (random() % 4 == 0)
                    f.kernel.startScriptClose();
                else
                    f.kernel.startScriptRun();
            }
        }
        faults += f.kernel.failed();
        if (f.kernel.failed()) {
            EXPECT_LE(static_cast<u32>(f.kernel.fault), 28u) << seed;
            // A fault is final: a further call must return false.
            EXPECT_FALSE(runBattleScripts(f.kernel)) << seed;
        }
    }
    // Both limits guard the generator: with no faults, or with nothing but faults, the test would
    // cover only half of its claim.
    EXPECT_GT(faults, 0u);
    EXPECT_LT(faults, 400u) << "some play on";
}

} // namespace
} // namespace corvath
