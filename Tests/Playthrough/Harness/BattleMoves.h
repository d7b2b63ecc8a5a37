// What a player presses next in a battle of the sample, reading the battle only to know what it waits for: the ring's
// command when a member's ring stands open, an attack button while his attack takes presses, and the confirm for an
// event's line and through the results. The fights of the play-throughs and of the replays share it.
#pragma once

namespace corvath {
class BattleProgram;
}

namespace corvath::test {

enum class BattleMove {
    Wait,    ///< Nothing to press this frame.
    Ring,    ///< The ring's command: the presses that choose it.
    Attack,  ///< Square, a hit a press, until the turn's points run out (in a gear, the first level).
    Confirm, ///< Circle: an event's line, or the results.
};

BattleMove nextBattleMove(const BattleProgram& battle);

} // namespace corvath::test
