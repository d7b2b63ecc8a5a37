// The sequences that every model fighting as a gear carries for the battle's show, at the numbers the show plays
// them by, around the model's own moves.
#pragma once

#include "Formats/BattleSequenceWriter.h"

#include <map>

namespace sample {

/// The sequences the show plays on a gear of its own accord.
namespace GearSequence {
inline constexpr u8 Made = 0;     ///< As its object is made.
inline constexpr u8 Approach = 2; ///< It goes up to its target.
inline constexpr u8 Home = 4;     ///< Back to its place.
inline constexpr u8 Others = 5;   ///< The other members' gears as one changes form; all of them as the party does.
inline constexpr u8 Falls = 21;   ///< It is beaten.
inline constexpr u8 Start = 26;   ///< A playback of its turn begins.
inline constexpr u8 Settles = 27; ///< An enemy's gear after its moves, as the rules' last record asks.
inline constexpr u8 End = 31;     ///< The playback ends.
inline constexpr u8 Count = 32;
} // namespace GearSequence

/// Instructions of the objects' sequences, by their numbers.
namespace SequenceOp {
inline constexpr u8 End = 0, WaitSteps = 1, EndSignalled = 2, StopMotion = 12, StaticPose = 16, PlayAnimation = 17,
                    ShowBone = 35, SetShown = 36, WaitUntilNear = 42, TurnTo = 64, GoToTarget = 74, SetVelocity = 75,
                    TargetSlotPlace = 81, SetSpeed = 84, AddRawSpeed = 86, JumpIfGroupFilled = 97, SetBusy = 109,
                    HighlightValue = 113, WaitForHighlight = 114, StartHighlight = 115;
} // namespace SequenceOp

/// A move ends by telling the show that its step is done, and parks.
BattleSequence& endMove(BattleSequence& sequence);

/// How a gear walks up to the one it attacks and back: it goes on facing its foe, as the battle places it.
struct GearWalk {
    s16 forward = 0;   ///< Its velocity along its own z toward its foe, in its own units a step.
    s16 stopShort = 0; ///< How far from its target's place it stops, in the stage's units.
};

/// Sequences 0 to 31 and the moves past them: `made` as the object is made, after which the object stands at its
/// battle place and goes on a step later to leave the object no longer busy; the show's approach, up to its target
/// as `walk` says, and an enemy's settling after its moves, each one step done; the way home, walking backwards onto
/// its place; the start and end of a playback and the other members' turns, which end at once; its fall, which leaves
/// it no longer busy. `moves` take their numbers, the action codes of the model's attacks, and each should end with
/// `endMove`.
std::vector<BattleSequence> gearShowSequences(BattleSequence made, const std::map<u8, BattleSequence>& moves,
                                              GearWalk walk);

} // namespace sample
