#include "Game/GearSequences.h"

namespace sample {

BattleSequence& endMove(BattleSequence& sequence)
{
    return sequence.add(SequenceOp::EndSignalled).add(SequenceOp::End);
}

std::vector<BattleSequence> gearShowSequences(BattleSequence made, const std::map<u8, BattleSequence>& moves)
{
    const u8 count = std::max<u8>(GearSequence::Count, moves.empty() ? 0 : static_cast<u8>(moves.rbegin()->first + 1));
    std::vector<BattleSequence> sequences(count, BattleSequence().add(SequenceOp::End));
    // A model made from its files is busy from just after its sequence 0 starts: the sequence lets a step go by.
    sequences[GearSequence::Made] =
        made.add(SequenceOp::WaitSteps, 0, {1}).add(SequenceOp::SetBusy, 0).add(SequenceOp::End);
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
