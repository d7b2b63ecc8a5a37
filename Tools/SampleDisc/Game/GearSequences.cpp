#include "Game/GearSequences.h"

#include <cstdlib>

namespace sample {

BattleSequence& endMove(BattleSequence& sequence)
{
    return sequence.add(SequenceOp::EndSignalled).add(SequenceOp::End);
}

namespace {

constexpr u8 kOwnSlot = 253, kFirstMarkedSlot = 255, kOntoTarget = 251;

/// The object's speed, which its waits for nearness compare with, as the stage's units: its scale left out.
BattleSequence& setRawSpeed(BattleSequence& sequence, s16 speed)
{
    return sequence.add(SequenceOp::SetSpeed, 0, {0}).add(SequenceOp::AddRawSpeed, 0, {speed});
}

/// A model is made at the stage's middle: it goes to its own place, the stage layout's place of its gear. The
/// instruction that puts an object at a slot's place reads the place's halves unsigned, which would send the
/// party's gear, on the layout's near side (z below 0), 65,536 further; so the place is taken as the object's target,
/// signed, and the object set down on the target at no distance from it.
BattleSequence standAtItsPlace()
{
    return BattleSequence()
        .add(SequenceOp::TargetSlotPlace, kOwnSlot)
        .add(SequenceOp::SetSpeed, 0, {0})
        .add(SequenceOp::GoToTarget, kOntoTarget);
}

/// Forward until it stands `walk.stopShort` from the place of the first slot that the playback marks.
BattleSequence approach(GearWalk walk)
{
    BattleSequence sequence;
    sequence.add(SequenceOp::TargetSlotPlace, kFirstMarkedSlot);
    setRawSpeed(sequence, walk.stopShort)
        .add(SequenceOp::SetVelocity, 0, {0, 0, walk.forward})
        .add(SequenceOp::WaitUntilNear)
        .add(SequenceOp::StopMotion);
    return endMove(sequence);
}

/// Backwards until it is near its place, and then onto it.
BattleSequence walkHome(GearWalk walk)
{
    BattleSequence sequence;
    sequence.add(SequenceOp::TargetSlotPlace, kOwnSlot);
    setRawSpeed(sequence, static_cast<s16>(2 * std::abs(walk.forward)))
        .add(SequenceOp::SetVelocity, 0, {0, 0, static_cast<s16>(-walk.forward)})
        .add(SequenceOp::WaitUntilNear)
        .add(SequenceOp::StopMotion);
    return setRawSpeed(sequence, 0).add(SequenceOp::GoToTarget, kOntoTarget).add(SequenceOp::End);
}

} // namespace

std::vector<BattleSequence> gearShowSequences(BattleSequence made, const std::map<u8, BattleSequence>& moves,
                                              GearWalk walk)
{
    const u8 count = std::max<u8>(GearSequence::Count, moves.empty() ? 0 : static_cast<u8>(moves.rbegin()->first + 1));
    std::vector<BattleSequence> sequences(count, BattleSequence().add(SequenceOp::End));
    // A model made from its files is busy from just after its sequence 0 starts: the sequence lets a step go by.
    // Its placing follows `made`, which a field's gear scene walks to its group check.
    sequences[GearSequence::Made] = made.raw(standAtItsPlace().bytes())
                                        .add(SequenceOp::WaitSteps, 0, {1})
                                        .add(SequenceOp::SetBusy, 0)
                                        .add(SequenceOp::End);
    sequences[GearSequence::Approach] = approach(walk);
    BattleSequence settles;
    sequences[GearSequence::Settles] = endMove(settles.add(SequenceOp::StopMotion));
    sequences[GearSequence::Home] = walkHome(walk);
    sequences[GearSequence::Falls] =
        BattleSequence().add(SequenceOp::StopMotion).add(SequenceOp::SetBusy, 0).add(SequenceOp::End);
    for (const auto& [number, move] : moves)
        sequences[number] = move;
    return sequences;
}

} // namespace sample
