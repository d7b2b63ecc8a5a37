// What the handler of a gear script's instruction is given.
#pragma once

#include "gears/module/GearModule.h"
#include "gears/script/GearOpcode.h"

namespace corvath {

/// The news of a script that has only just started, or has just started channels: every bit is set, so every wait
/// on channels waits.
constexpr auto kFreshStart = Flags<ChannelNews>::fromBits(-1);

/// Two bytes that share a word.
struct BytePair {
    u8 low;
    u8 high;
};

struct GearScriptStep {
    GearModule& module;
    /// The slot whose script this is, and the one whose model it acts on.
    u32 ownerSlot;
    u32 currentSlot;
    Flags<ChannelNews> value;
    /// How many frames this run stands for.
    s32 frames;

    MotionCursor cursor;
    u8 operand = 0;
    /// Where the script goes on, in the cursor's pack: behind the words that have been taken.
    u32 next = 0;
    /// Ends the run; the next one begins here.
    std::optional<u32> resume;
    /// Ends the run, and leaves the model's place in its script alone.
    bool stop = false;

    s16 takeWord()
    {
        next += sizeof(u16);
        return wrap16(module.readPackHalf(cursor, next - sizeof(u16) - cursor.offset));
    }

    BytePair takeBytes()
    {
        const s16 word = takeWord();
        return {static_cast<u8>(word), static_cast<u8>(word >> 8)};
    }

    ShortVector takeTriple() { return {takeWord(), takeWord(), takeWord()}; }

    /// The place that a jump offset leads to.
    u32 takeTarget() { return cursor.offset + takeWord(); }

    /// Unless `done`, the instruction is run again in the next run.
    void waitUntil(bool done)
    {
        if (!done)
            resume = cursor.offset;
    }

    /// The slot that a code names for this model; it may lie past the slots.
    u8 slotOperand(const GearSlotModel& model, u8 code) const;
};

/// A handler that starts other scripts must not use `model` afterwards, since they may free it.
using GearScriptHandler = void (*)(GearScriptStep& step, GearSlotModel& model);

struct GearScriptRow {
    GearOpcode opcode;
    GearScriptHandler handler;
};

std::span<const GearScriptRow> gearBoneInstructions();
std::span<const GearScriptRow> gearFlowInstructions();
std::span<const GearScriptRow> gearMotionInstructions();
std::span<const GearScriptRow> gearSlotInstructions();

} // namespace corvath
