// The play that the world map's replay was recorded from: out of the square into the meadow and over its stile onto
// the island; a walk east along the shore, a ride north in Wren's guardian and a walk on; north into the wild grass
// until the rats come, fought to the end; and back south to the meadow, which cross enters.
#include "Game/Maps.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Playthrough/ReplayRoutes.h"
#include "battleprogram/BattleProgram.h"
#include "kernel/Kernel.h"
#include "worldmaprunner/WorldMapProgram.h"

namespace corvath::test {

using namespace island;

namespace {

/// About a tenth of a second.
constexpr int kStepBlanks = 6;
constexpr std::array<PadButton, 4> kArrows{PadButton::Up, PadButton::Right, PadButton::Down, PadButton::Left};
/// Together they take the leader into his gear, or out of it.
constexpr PadButtons kRide{PadButton::L2, PadButton::R2};

WorldMapProgram* worldMapOf(ReplayPilot& pilot)
{
    return pilot.runner().worldMapProgram();
}

WorldMapState& worldOf(ReplayPilot& pilot)
{
    return *worldMapOf(pilot)->runner().state;
}

bool uncovered(ReplayPilot& pilot)
{
    const WorldMapProgram* worldMap = worldMapOf(pilot);
    return worldMap && worldMap->state() == WorldMapProgramState::Running && !worldOf(pilot).fading;
}

/// On the world map again after a battle, its screen uncovered.
testing::AssertionResult backOnTheMap(ReplayPilot& pilot)
{
    if (!pilot.runUntil([&] { return uncovered(pilot); }, 20 * kSecond))
        return testing::AssertionFailure() << "the world map never comes back";
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult walkOnTheMap(ReplayPilot& pilot, s32 x, s32 z, s32 near, int mostSeconds, OnABattle onABattle)
{
    for (int step = 0; step < mostSeconds * kSecond / kStepBlanks; ++step) {
        if (pilot.runner().battleProgram()) {
            if (onABattle == OnABattle::Stop)
                return testing::AssertionSuccess();
            if (testing::AssertionResult fought = fightToTheEnd(pilot); !fought)
                return fought;
            if (testing::AssertionResult back = backOnTheMap(pilot); !back)
                return back;
            continue;
        }
        if (!worldMapOf(pilot))
            return testing::AssertionFailure() << "the world map has ended";
        if (standsNear(worldOf(pilot), x, z, near))
            return testing::AssertionSuccess();
        pilot.hold(kArrows[static_cast<size_t>(arrowTowards(worldOf(pilot), x, z))], kStepBlanks);
    }
    const WorldMapTask& leader = leaderOrGear(worldOf(pilot));
    return testing::AssertionFailure() << "the party stops at (" << (leader.x() >> 12) << ", " << (leader.z() >> 12)
                                       << "), short of (" << x << ", " << z << ")";
}

namespace {

/// L2 and R2 together, and the party settled after it.
void toggleTheGuardian(ReplayPilot& pilot)
{
    pilot.tap(kRide);
    pilot.wait(kSecond / 2);
}

} // namespace

void overTheStile(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_TRUE(pilot.walkIntoTheMeadow());
    ASSERT_TRUE(pilot.walkTo(kStileX - 40, kStileZ));
    ASSERT_TRUE(pilot.runUntil([&] { return worldMapOf(pilot) != nullptr; }, 10 * kSecond, PadButton::Right))
        << "the stile leads nowhere";
    ASSERT_TRUE(pilot.runUntil([&] { return uncovered(pilot); }, 10 * kSecond)) << "the screen never uncovers";
}

void playTheWorldMap(ReplayPilot& pilot)
{
    // Whatever the meadow sends up out of the grass on the way to the stile is fought.
    pilot.fightMeanwhile = [](ReplayPilot& during) {
        ASSERT_TRUE(fightToTheEnd(during));
        ASSERT_TRUE(during.runUntilProgram(ProgramId::Field, 10 * kSecond));
        during.wait(kSecond);
    };
    ASSERT_NO_FATAL_FAILURE(overTheStile(pilot));

    ASSERT_TRUE(walkOnTheMap(pilot, kMeadowEntranceX + 320, kMeadowEntranceZ, 24, 20));
    toggleTheGuardian(pilot);
    ASSERT_EQ(worldOf(pilot).travelMode, 2) << "Wren does not board her guardian";
    ASSERT_TRUE(walkOnTheMap(pilot, kMeadowEntranceX + 320, kMeadowEntranceZ - 300, 24, 20));
    toggleTheGuardian(pilot);
    ASSERT_EQ(worldOf(pilot).travelMode, 1) << "Wren does not leave her guardian";

    // The rats come on a step that the seed picks, which the field's figures on the way have turned: up and down the
    // grass until they do.
    for (int leg = 0; leg < 40 && !pilot.runner().battleProgram(); ++leg)
        ASSERT_TRUE(
            walkOnTheMap(pilot, kMeadowEntranceX, kWildEdgeZ - (leg % 2 ? 840 : 1200), 24, 90, OnABattle::Stop));
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Battle, 10 * kSecond)) << "no rats in the wild grass";
    ASSERT_TRUE(fightToTheEnd(pilot));
    ASSERT_TRUE(backOnTheMap(pilot));

    ASSERT_TRUE(walkOnTheMap(pilot, kMeadowEntranceX, kMeadowEntranceZ - 120, 30, 90));
    ASSERT_EQ(worldOf(pilot).trigger.nameMessage, 1) << "the meadow's name is not shown";
    pilot.tap(PadButton::Cross);
    ASSERT_TRUE(pilot.runUntilProgram(ProgramId::Field, 10 * kSecond));
    pilot.wait(3 * kSecond / 2);
    ASSERT_EQ(pilot.field().map.mapNumber12, sample::kMeadowMap) << "cross does not enter the meadow";
}

} // namespace corvath::test
