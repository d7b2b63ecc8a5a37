// One run of a sequence as its instructions see it, and the table of their 118 handlers. An instruction begins
// with a half whose low byte is its opcode and whose high byte is its operand; further operands follow as halves.
#pragma once

#include "gears/runtime/ModelRuntime.h"

#include <array>
#include <optional>

namespace corvath {

class BattleMachine;
struct ObjectSlot;

struct SequenceStep {
    u32 originSlot = 0;  ///< The slot the run is for.
    u32 currentSlot = 0; ///< The slot whose record the instructions receive; one of them switches it.
    MotionCursor pc;
    u8 operand = 0;
    MotionCursor next; ///< pc + 2 before each instruction.
    s32 eventBits = 0; ///< -1 just after a start.
    s32 steps = 0;     ///< The steps this run stands for; a finished wait takes them.
    bool stop = false;
    MotionCursor resume;
    bool end = false;    ///< The run ends keeping no program counter: it restarted or freed its sequence.
    bool notify = false; ///< A finished performance is counted when the run stops.

    /// The run stops here and takes this instruction again next time.
    void wait()
    {
        stop = true;
        resume = pc;
    }
    void stopAt(const MotionCursor& at)
    {
        stop = true;
        resume = at;
    }
};

using SequenceHandler = void (*)(BattleMachine&, SequenceStep&, ObjectSlot&);
inline constexpr size_t kSequenceOpcodeCount = 118;
using SequenceOpTable = std::array<SequenceHandler, kSequenceOpcodeCount>;

/// Filled once, by four registrars.
const SequenceOpTable& sequenceOpTable();
void registerFlowInstructions(SequenceOpTable& table);
void registerAnimationInstructions(SequenceOpTable& table);
void registerMotionInstructions(SequenceOpTable& table);
void registerServiceInstructions(SequenceOpTable& table);

/// Half `k` of the instruction, 2k bytes after its start.
u16 readSequenceHalf(BattleMachine& machine, const SequenceStep& step, u32 k);
s16 readSequenceSigned(BattleMachine& machine, const SequenceStep& step, u32 k);
/// The instruction's start plus its signed half `k`.
MotionCursor sequenceBranchTarget(BattleMachine& machine, const SequenceStep& step, u32 k);
/// Halves `k` to `k` + 2.
ShortVector readSequenceTriple(BattleMachine& machine, const SequenceStep& step, u32 k);

/// Animation `number` of the object's packs; the faulting lookup names it when there is none. `hold` is set
/// when a chosen stance asks to keep the present one.
std::optional<AnimationHeader> findAnimation(BattleMachine& machine, ObjectSlot& slot, u8 number, bool faulting,
                                             bool* hold = nullptr);
/// From the animation's own stream; a loop starts them again at its last frame.
void startKeyEvents(ObjectSlot& slot, const AnimationHeader& header, bool looping);
/// A distance or speed scaled as the object and its root are.
s32 scaledBySlot(const ObjectSlot& slot, s32 value);

} // namespace corvath
