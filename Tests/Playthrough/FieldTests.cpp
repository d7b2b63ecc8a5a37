// The sample's field as a player meets it: the arrow keys walk the party across the square to its tune, and
// through the cottage's door.
#include "Playthrough/Harness/Playthrough.h"
#include "field/FieldProgram.h"

namespace corvath::test {
namespace {

TEST(Field, TheArrowKeysWalkThePartyAcrossTheSquareToItsTuneAndIntoTheCottage)
{
    Playthrough game{{.window = false}};
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
    game.runSeconds(1.5);
    const auto field = [&]() -> FieldState& { return game.runner().fieldProgram()->runner().state; };
    const auto leader = [&]() -> FieldActor& { return field().actors.at(field().party.leader); };
    ASSERT_EQ(field().map.mapNumber12, 1);

    game.audio.take();
    const s32 start = leader().z();
    game.hold(platform::keys::Up, 1);
    EXPECT_GT(leader().z() - start, 100);
    EXPECT_GT(loudness(game.audio.take()), 1000) << "the square's song";

    game.press(platform::keys::Up);
    EXPECT_TRUE(game.runUntil([&] { return field().map.mapNumber12 == 2; }, 20));
    game.release(platform::keys::Up);
}

} // namespace
} // namespace corvath::test
