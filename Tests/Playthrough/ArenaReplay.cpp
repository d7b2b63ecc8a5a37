// The play that the arena's replay was recorded from: over the meadow's stile onto the island and south along it
// to the strand, where the pilot's first answer takes her bout of Skirrow; the versus screen, and the bout fought
// from the pad, forward and the two blows in turn, until a gear is knocked out; its replay and result, cross through
// the winner's page, the hand-back to the strand and the pilot's words by the result.
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Playthrough/ReplayRoutes.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/state/SkirrowArena.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/Kernel.h"

namespace corvath::test {
namespace {

using namespace island;

SkirrowProgram* arenaOf(ReplayPilot& pilot)
{
    return pilot.runner().arenaProgram();
}

/// The pilot's question stands typed out and her answers take the pad.
bool answersWait(ReplayPilot& pilot)
{
    for (const FieldMessageWindow& window : pilot.field().messageWindows->windows)
        if (window.open && window.isNewest() && window.choice.busy)
            return true;
    return false;
}

/// Neither a winner's page nor the match's end yet.
bool fighting(ReplayPilot& pilot)
{
    const SkirrowArenaState state = arenaOf(pilot)->arena().state;
    return state != SkirrowArenaState::MatchWinner && state != SkirrowArenaState::MatchOver;
}

void toTheStrand(ReplayPilot& pilot)
{
    ASSERT_NO_FATAL_FAILURE(overTheStile(pilot));
    ASSERT_TRUE(walkOnTheMap(pilot, kWreckX, kWreckZ, 30, 90));
    pilot.tap(PadButton::Cross);
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 10 * kSecond)) << "the strand is never entered";
    // The bout is played from the pad as it comes, and the party's gear wins it when it starts three seconds after
    // the strand is entered.
    pilot.wait(3 * kSecond);
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kStrandMap);
}

void acceptTheBout(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.walkUpTo(sample::shore::Challenger));
    pilot.tap(PadButton::Cross);
    ASSERT_TRUE(pilot.runUntil([&] { return answersWait(pilot); }, 10 * kSecond)) << "the pilot asks nothing";
    pilot.tap(PadButton::Cross);
    // She then tells the bout's keys over two pages.
    for (int page = 0; page < 4 && !pilot.runUntilProgram(ProgramId::Arena, kSecond); ++page)
        pilot.tap(PadButton::Cross);
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Arena, 10 * kSecond)) << "the arena is never visited";
    ASSERT_EQ(arenaOf(pilot)->phase(), SkirrowProgramPhase::Presentation);
    ASSERT_TRUE(pilot.runUntil([&] { return arenaOf(pilot)->phase() == SkirrowProgramPhase::Bout; }, 5 * kSecond))
        << "the versus screen never gives way to the bout";
}

/// The direction that drives the party's gear at its opponent, as the screen shows them: right while the camera
/// stands on side 1, where the party's gear is on the left, and left on side 0.
PadButton forward(ReplayPilot& pilot)
{
    return arenaOf(pilot)->arena().camera.sideFlag ? PadButton::Right : PadButton::Left;
}

/// Forward and a blow, square and circle in turn, a quarter of a second a beat, until a gear is knocked out and
/// the match is decided.
void fightToAKnockOut(ReplayPilot& pilot)
{
    for (int beat = 0; beat < 800 && fighting(pilot); ++beat) {
        pilot.hold({forward(pilot), beat % 2 ? PadButton::Square : PadButton::Circle}, 6);
        // A lost match hands back at once, maybe between two holds.
        ASSERT_TRUE(arenaOf(pilot)) << "the arena ended in the bout";
        pilot.hold(forward(pilot), 9);
        ASSERT_TRUE(arenaOf(pilot)) << "the arena ended in the bout";
    }
    ASSERT_FALSE(fighting(pilot)) << "nobody is knocked out";
}

} // namespace

void playTheArena(ReplayPilot& pilot)
{
    pilot.fightMeanwhile = [](ReplayPilot& during) {
        ASSERT_TRUE(fightToTheEnd(during));
        ASSERT_TRUE(during.runUntilProgram(ProgramId::Field, 10 * kSecond));
        during.wait(kSecond);
    };
    ASSERT_NO_FATAL_FAILURE(toTheStrand(pilot));
    ASSERT_NO_FATAL_FAILURE(acceptTheBout(pilot));
    ASSERT_NO_FATAL_FAILURE(fightToAKnockOut(pilot));
    // A won match shows the winner's page, which cross leaves; a lost one hands back at once.
    ASSERT_TRUE(pilot.runUntil(
        [&] {
            pilot.tap(PadButton::Cross);
            return arenaOf(pilot) == nullptr;
        },
        20 * kSecond))
        << "the arena never hands back";
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 10 * kSecond));
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kStrandMap);
    // Below 128 the party's gear won, the pilot's words say so.
    const u8 result = pilot.core().kernel().request.fieldHandOver.skirrowResult;
    EXPECT_TRUE(result != 0 && result < 128) << "the bout is not won: result " << int{result};
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.field().messageWindows->openMask != 0; }, 10 * kSecond))
        << "the pilot says nothing after";
    pilot.wait(kSecond);
    ASSERT_TRUE(pilot.readToTheEnd());
    pilot.wait(kSecond);
}

} // namespace corvath::test
