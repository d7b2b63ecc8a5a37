#include "Playthrough/Harness/FieldWalk.h"

#include "field/FieldProgram.h"

#include <stdexcept>

namespace corvath::test {

FieldState& fieldOf(Playthrough& game)
{
    FieldProgram* field = game.runner().fieldProgram();
    if (!field)
        throw std::logic_error("the field is not running");
    return field->runner().state;
}

FieldActor& leaderOf(Playthrough& game)
{
    FieldState& field = fieldOf(game);
    return field.actors.at(field.party.leader);
}

testing::AssertionResult walkTo(Playthrough& game, s32 x, s32 z, s32 near)
{
    using namespace platform::keys;
    for (int step = 0; step < 200; ++step) {
        const FieldActor& leader = leaderOf(game);
        const s32 dx = x - leader.x(), dz = z - leader.z();
        if (dx * dx + dz * dz < near * near)
            return testing::AssertionSuccess();
        game.hold(std::abs(dx) > std::abs(dz) ? (dx > 0 ? Right : Left) : (dz > 0 ? Up : Down), 0.1);
    }
    return testing::AssertionFailure() << "the leader stops at (" << leaderOf(game).x() << ", " << leaderOf(game).z()
                                       << "), short of (" << x << ", " << z << ")";
}

testing::AssertionResult walkUpTo(Playthrough& game, s32 actor)
{
    const FieldActor& other = fieldOf(game).actors.at(actor);
    return walkTo(game, other.x(), other.z(), kTalkingDistance);
}

} // namespace corvath::test
