// The play that the battle's replay was recorded from: out of the square into the meadow, where the rats come and are
// fought with the pad to the end; the bandit by the path, with his battle's events, and his rats, whose battle follows
// his at once; the warden, whom nobody beats, and the way home from where the party falls; and the iron hound, which
// comes in at the square's east gate as Wren rides out in the guardian, fought in gears.
#include "Game/Actors.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleMoves.h"
#include "Playthrough/ReplayRoutes.h"
#include "battleprogram/BattleProgram.h"
#include "field/windows/FieldMessageWindows.h"

namespace corvath::test {
namespace {

BattleProgram* battleOf(ReplayPilot& pilot)
{
    return pilot.runner().battleProgram();
}

/// Up and down the meadow by its gate, never leaving it, until the rats come: a minute's walk on average.
testing::AssertionResult walkUntilABattle(ReplayPilot& pilot)
{
    for (int leg = 0; leg < 300; ++leg)
        if (pilot.runUntil([&] { return battleOf(pilot) != nullptr; }, 2 * kSecond,
                           leg % 2 == 0 ? PadButton::Up : PadButton::Down))
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no rats come in ten minutes' walk";
}

/// Back on the field after a battle, the map settled.
testing::AssertionResult backOnTheField(ReplayPilot& pilot)
{
    if (!pilot.runUntilProgram(ProgramId::Field, 10 * kSecond))
        return testing::AssertionFailure() << "the field never comes back";
    pilot.wait(kSecond);
    return testing::AssertionSuccess();
}

/// Whatever the meadow sends up out of the grass during a walk is fought, and the walk goes on.
void fightWhatComes(ReplayPilot& pilot)
{
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(backOnTheField(pilot));
}

/// Confirms what is said until the battle that follows it begins.
testing::AssertionResult confirmUntilABattle(ReplayPilot& pilot)
{
    for (int page = 0; page < 10; ++page) {
        pilot.tap(PadButton::Cross);
        if (pilot.runUntil([&] { return battleOf(pilot) != nullptr; }, kSecond))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no battle comes of what is said";
}

/// Talks to the actor, whose words start his battle, and fights it to its end.
void challengeAndFight(ReplayPilot& pilot, u8 actor)
{
    ASSERT_TRUE(pilot.walkUpTo(actor));
    pilot.tap(PadButton::Cross);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 2 * kSecond));
    ASSERT_TRUE(confirmUntilABattle(pilot));
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(backOnTheField(pilot));
}

} // namespace

/// Presses as a player would (`nextBattleMove`): the ring's first command, the attack; square after square until
/// the turn's points run out; the confirm for the events' lines and through the results.
testing::AssertionResult fightToTheEnd(ReplayPilot& pilot)
{
    for (int blank = 0; blank < 120 * kSecond; ++blank) {
        const BattleProgram* battle = battleOf(pilot);
        if (!battle)
            return testing::AssertionSuccess();
        switch (nextBattleMove(*battle)) {
        case BattleMove::Ring:
        case BattleMove::Confirm: pilot.tap(PadButton::Circle); break;
        case BattleMove::Attack: pilot.tap(PadButton::Square); break;
        case BattleMove::Wait: pilot.wait(1); break;
        }
    }
    return testing::AssertionFailure() << "the battle is not over in two minutes";
}

void playTheSampleBattles(ReplayPilot& pilot)
{
    pilot.fightMeanwhile = fightWhatComes;
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_TRUE(pilot.walkIntoTheMeadow());
    ASSERT_TRUE(walkUntilABattle(pilot));
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(backOnTheField(pilot));
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kMeadowMap) << "the field goes on where the rats came";
    // Back to the middle of the meadow first, wherever the rats came: a walk up to the bandit from its east end would
    // go along the edge and out at the east road. From the fence by the gate the path comes first, clear of the warden.
    ASSERT_TRUE(pilot.walkTo(-270, 0, 24));
    ASSERT_TRUE(pilot.walkTo(0, 0, 24));

    ASSERT_NO_FATAL_FAILURE(challengeAndFight(pilot, sample::meadow::Bandit));
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kMeadowMap);
    ASSERT_NO_FATAL_FAILURE(challengeAndFight(pilot, sample::meadow::Warden));
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().map.mapNumber12 == sample::kFallenMap; }, 5 * kSecond))
        << "nobody beats the warden";
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 5 * kSecond));
    ASSERT_TRUE(pilot.readToTheEnd());
    ASSERT_TRUE(pilot.walkInto(PadButton::Up, sample::kSquareMap));

    ASSERT_TRUE(pilot.walkTo(sample::kGuardianParking.x - 80, sample::kGuardianParking.z));
    pilot.tap(PadButton::R2); // The guardian takes Wren aboard.
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 5 * kSecond));
    ASSERT_TRUE(pilot.readToTheEnd());
    ASSERT_TRUE(pilot.walkTo(280, 100));
    ASSERT_TRUE(
        pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 10 * kSecond, PadButton::Right));
    ASSERT_TRUE(confirmUntilABattle(pilot));
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(backOnTheField(pilot));
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kSquareMap) << "the hound is fought where it came";
}

} // namespace corvath::test
