#include "Game/GearSequences.h"

namespace sample {

BattleSequence& endMove(BattleSequence& sequence)
{
    return sequence.add(SequenceOp::EndSignalled).add(SequenceOp::End);
}

namespace {

/// A model is made at the stage's middle: it goes to its own place, the stage layout's place of its gear. The
/// instruction that puts an object at a slot's place reads the place's halves unsigned, which would send the
/// party's gear, on the layout's near side (z below 0), 65,536 further; so the place is taken as the object's target,
/// signed, and the object set down on the target at no distance from it.
BattleSequence standAtItsPlace()
{
    constexpr u8 kOwnSlot = 253, kOntoTarget = 251;
    return BattleSequence()
        .add(SequenceOp::TargetSlotPlace, kOwnSlot)
        .add(SequenceOp::SetSpeed, 0, {0})
        .add(SequenceOp::GoToTarget, kOntoTarget);
}

} // namespace

std::vector<BattleSequence> gearShowSequences(BattleSequence made, const std::map<u8, BattleSequence>& moves)
{
    const u8 count = std::max<u8>(GearSequence::Count, moves.empty() ? 0 : static_cast<u8>(moves.rbegin()->first + 1));
    std::vector<BattleSequence> sequences(count, BattleSequence().add(SequenceOp::End));
    // A model made from its files is busy from just after its sequence 0 starts: the sequence lets a step go by.
    // Its placing follows `made`, which a field's gear scene walks to its group check.
    sequences[GearSequence::Made] = made.raw(standAtItsPlace().bytes())
                                        .add(SequenceOp::WaitSteps, 0, {1})
                                        .add(SequenceOp::SetBusy, 0)
                                        .add(SequenceOp::End);
    for (const u8 step : {GearSequence::Approach, GearSequence::Settles}) {
        BattleSequence done;
        sequences[step] = endMove(done.add(SequenceOp::StopMotion));
    }
    sequences[GearSequence::Falls] =
        BattleSequence().add(SequenceOp::StopMotion).add(SequenceOp::SetBusy, 0).add(SequenceOp::End);
    for (const auto& [number, move] : moves)
        sequences[number] = move;
    return sequences;
}

} // namespace sample
