// A watch that keeps the states and steps a battle's machines took, and the turn's steps in their order.
#pragma once

#include "battle/session/BattleSession.h"
#include "battle/session/StepWatch.h"
#include "battle/session/TurnSteps.h"

#include <bitset>
#include <vector>

namespace corvath::testing {

struct StepRecorder : StepWatch {
    void sessionState(SessionState state) override { session.set(static_cast<u8>(state)); }
    void turnStep(TurnStep step) override
    {
        turn.set(static_cast<u8>(step));
        turnOrder.push_back(step);
    }
    void resultStep(u8 step) override { results.set(step); }

    std::bitset<11> session;
    std::bitset<30> turn;    ///< Steps 1 to 29.
    std::bitset<35> results; ///< Steps 1 to 34.
    std::vector<TurnStep> turnOrder;
};

} // namespace corvath::testing
