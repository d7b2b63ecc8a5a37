// The play that the Movie's replay was recorded from: after the boot notice the opening plays for a while, the player
// skips the rest of it with Cross, and the start screen that follows it takes a new game.
#include "Playthrough/ReplayRoutes.h"
#include "kernel/Kernel.h"

namespace corvath::test {

void playTheOpeningMovie(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Movie, 5 * kSecond)) << "the boot notice leads to no movie";
    EXPECT_EQ(pilot.core().kernel().request.movieNumber, 16) << "the movie is not the opening";
    pilot.wait(2 * kSecond);
    ASSERT_EQ(pilot.runner().programId(), ProgramId::Movie) << "the opening is over before it can be skipped";
    // The opening has more than two seconds still to play; skipped, it fades out in a few blanks.
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.runner().programId() != ProgramId::Movie; }, kSecond / 2))
        << "Cross does not skip the opening";
    ASSERT_TRUE(pilot.startNewGame());
}

} // namespace corvath::test
