/*
 * Moves the party about the field by pressing keys and reading the field's state back after each
 * step. Everything rests on short axis-aligned steps toward a point, on holding a key until the
 * map or the program changes, and on confirming windows page by page. The longer routes chain
 * these and return the first failure they meet. State is fetched through the running field
 * program, so a route that may leave the field has to check that program before it asks for the
 * field's state.
 */
#include "Playthrough/Harness/FieldWalk.h"

#include "Game/Actors.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "battleprogram/BattleProgram.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"

#include <stdexcept>

namespace corvath::test {
namespace {

/// As near as a step of a tenth of a second comes to a line.
constexpr s32 kLinedUp = 12;

} // namespace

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

namespace {

/// As `walkTo`, ending at once when `stop` answers true.
testing::AssertionResult walkToUnless(Playthrough& game, s32 x, s32 z, s32 near, const std::function<bool()>& stop)
{
    using namespace platform::keys;
    // 200 steps of a tenth of a second allow about 20 seconds of walking. The stop condition is
    // asked before the leader is looked up, so a walk that has already reached its end takes no
    // further step.
    for (int step = 0; step < 200 && !stop(); ++step) {
        const FieldActor& leader = leaderOf(game);
        const s32 dx = x - leader.x(), dz = z - leader.z();
        // Squared distances avoid a root, and the bound is strict: with near 16, an offset of (10,
        // 12) gives 244 against 256 and is close enough.
        if (dx * dx + dz * dz < near * near)
            return testing::AssertionSuccess();
        // The longer axis goes first, and a tie goes to z, where Up raises z. An offset of dx 30,
        // dz -50 therefore holds Down.
        game.hold(std::abs(dx) > std::abs(dz) ? (dx > 0 ? Right : Left) : (dz > 0 ? Up : Down), 0.1);
    }
    // The last step may have met the condition. Success here does not tell a stopped walk from one
    // that arrived, so a caller that cares has to ask the condition again.
    if (stop())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the leader stops at (" << leaderOf(game).x() << ", " << leaderOf(game).z()
                                       << "), short of (" << x << ", " << z << ")";
}

} // namespace

testing::AssertionResult walkTo(Playthrough& game, s32 x, s32 z, s32 near)
{
    return walkToUnless(game, x, z, near, [] { return false; });
}

testing::AssertionResult walkUpTo(Playthrough& game, s32 actor)
{
    // Lined up with it first, so that he comes up to it face on.
    const FieldActor& other = fieldOf(game).actors.at(actor);
    const FieldActor& leader = leaderOf(game);
    // For a leader at (80, 100) and an actor at (100, 300) the way along z is longer, so he first
    // walks to (100, 100) and then straight up.
    const bool closeInAlongZ = std::abs(other.z() - leader.z()) > std::abs(other.x() - leader.x());
    const testing::AssertionResult linedUp =
        closeInAlongZ ? walkTo(game, other.x(), leader.z(), kLinedUp) : walkTo(game, leader.x(), other.z(), kLinedUp);
    if (!linedUp)
        return linedUp;
    // The actor's position is read again after the lining up, so one that has moved meanwhile is
    // approached where it now stands.
    return walkTo(game, other.x(), other.z(), talkingDistanceTo(other, closeInAlongZ));
}

s32 talkingDistanceTo(const FieldActor& other, bool alongZ)
{
    constexpr s32 kCrossReach = 16;
    if (!other.flags.has(ActorFlag::Box))
        return kTalkingDistance;
    // The side that counts is the one he comes up to: a half depth of 40 gives 56 along z.
    return (alongZ ? other.collisionSizes.halfDepth : other.collisionSizes.halfWidth) + kCrossReach;
}

testing::AssertionResult walkInto(Playthrough& game, platform::Key way, s32 map)
{
    game.press(way);
    const bool reached = game.runUntil([&] { return fieldOf(game).map.mapNumber12 == map; }, 20);
    // Released before the result is looked at, so that a failed walk does not leave the key held.
    game.release(way);
    if (!reached)
        return testing::AssertionFailure()
               << "map " << map << " is not reached; the field shows map " << fieldOf(game).map.mapNumber12;
    return testing::AssertionSuccess();
}

testing::AssertionResult walkIntoTheMeadow(Playthrough& game)
{
    // Beside the guardian, where its rider climbs out, first down onto the cobbles in front of it; from there round
    // it on the open cobbles east of it.
    const FieldActor& leader = leaderOf(game);
    if (fieldOf(game).map.mapNumber12 == sample::kSquareMap) {
        const FieldActor& guardian = fieldOf(game).actors.at(sample::square::Guardian);
        const s32 inFront = guardian.z() - 64;
        if (std::abs(leader.z() - guardian.z()) < 64 && std::abs(leader.x() - guardian.x()) < 160)
            if (testing::AssertionResult down = walkTo(game, leader.x(), inFront); !down)
                return down;
        // The step down ends less than 16 from this row, so it leads straight into this one. The
        // leader is held by reference, and the test sees where he has come to.
        if (std::abs(leader.z() - inFront) < 16 && std::abs(leader.x() - guardian.x()) < 160)
            if (testing::AssertionResult before = walkTo(game, guardian.x(), inFront); !before)
                return before;
    }
    if (std::abs(leader.x() - sample::kGuardianParking.x) < 90 && leader.z() < sample::kGuardianParking.z)
        if (testing::AssertionResult round = walkTo(game, 340, leader.z()); !round)
            return round;
    // The east gate takes a walker along any row of its way, so the walk to it may already end in the meadow.
    const auto inTheMeadow = [&] { return fieldOf(game).map.mapNumber12 == sample::kMeadowMap; };
    if (testing::AssertionResult near = walkToUnless(game, 340, 100, 16, inTheMeadow); !near)
        return near;
    // When the walk to the gate has already crossed over, holding Right would only carry him
    // further into the meadow.
    if (!inTheMeadow())
        if (testing::AssertionResult in = walkInto(game, platform::keys::Right, sample::kMeadowMap); !in)
            return in;
    game.runSeconds(1.5);
    return testing::AssertionSuccess();
}

bool walkUntilTheRatsCome(Playthrough& game, const std::function<bool()>& watch)
{
    // Two seconds each way go from fence to fence, north and south of the gate, well clear of the warden.
    constexpr double kLegSeconds = 2;
    constexpr int kLegs = 300;
    const auto battle = [&] { return game.runner().battleProgram() != nullptr; };
    // 300 legs of 2 seconds make up the ten minutes. Even legs go up and odd ones down, so the
    // party keeps to the same stretch.
    for (int leg = 0; leg < kLegs && !battle(); ++leg) {
        const platform::Key way = leg % 2 == 0 ? platform::keys::Up : platform::keys::Down;
        game.press(way);
        const bool stopped = game.runUntil([&] { return watch() || battle(); }, kLegSeconds);
        game.release(way);
        if (stopped)
            break;
    }
    // Only a battle counts: when the watch ends the walk without one, the answer is false.
    return battle();
}

testing::AssertionResult walkOverTheStile(Playthrough& game)
{
    // Stops 40 short of the stile in its own row, so that holding Right alone carries him over.
    if (testing::AssertionResult near = walkTo(game, island::kStileX - 40, island::kStileZ); !near)
        return near;
    game.press(platform::keys::Right);
    const bool out = game.runUntilProgram(ProgramId::WorldMap, 10);
    game.release(platform::keys::Right);
    return out ? testing::AssertionSuccess() : failed("the stile leads nowhere");
}

testing::AssertionResult startAndWalkOverTheStile(Playthrough& game)
{
    // The meadow's own rats would stop the walk.
    game.writeSettings("balance.encounters = none");
    game.start();
    if (testing::AssertionResult started = game.startNewGame(); !started)
        return started;
    game.tap(platform::keys::Left);
    game.runSeconds(1);
    if (testing::AssertionResult in = walkIntoTheMeadow(game); !in)
        return in;
    return walkOverTheStile(game);
}

testing::AssertionResult loseToTheWarden(Playthrough& game)
{
    if (testing::AssertionResult in = walkIntoTheMeadow(game); !in)
        return in;
    if (testing::AssertionResult near = walkUpTo(game, sample::meadow::Warden); !near)
        return near;
    game.tap(platform::keys::Enter);
    // Each confirm is followed by up to a second's wait for the battle, and the presses end once
    // it runs.
    for (int page = 0; page < 10 && !game.runner().battleProgram(); ++page) {
        game.tap(platform::keys::Enter);
        game.runUntil([&] { return game.runner().battleProgram() != nullptr; }, 1);
    }
    // This is also true at once when no battle has begun; the wait for the grass map below then
    // reports the failure.
    if (!fightWithTheKeys(game, {circleKey()}, 180))
        return testing::AssertionFailure() << "the warden's battle never ends";
    const auto fallen = [&] {
        // The field program is checked here by hand because fieldOf throws while the field is not
        // running, as it may not be just after the battle.
        const FieldProgram* field = game.runner().fieldProgram();
        return field && field->runner().state.map.mapNumber12 == sample::kFallenMap;
    };
    if (!game.runUntil(fallen, 10))
        return testing::AssertionFailure() << "the beaten party is not sent to the patch of grass";
    // The words must be up before they are read: readToTheEnd succeeds at once when no window is
    // open.
    if (!game.runUntil([&] { return newestWindow(game) != nullptr; }, 5))
        return testing::AssertionFailure() << "nothing is said where the party comes to";
    return readToTheEnd(game);
}

const FieldMessageWindow* newestWindow(Playthrough& game)
{
    for (const FieldMessageWindow& window : fieldOf(game).messageWindows->windows)
        if (window.open && window.isNewest())
            return &window;
    return nullptr;
}

testing::AssertionResult readToTheEnd(Playthrough& game, const std::function<void()>& meanwhile)
{
    const auto anyOpen = [&] { return fieldOf(game).messageWindows->openMask != 0; };
    for (int page = 0; page < 10 && anyOpen(); ++page) {
        game.tap(platform::keys::Enter);
        game.runUntil(
            [&] {
                // The condition never answers true, so the full second passes after each confirm
                // and the callback is run at every check.
                meanwhile();
                return false;
            },
            1);
    }
    if (anyOpen())
        return testing::AssertionFailure() << "a window is still open after ten pages";
    return testing::AssertionSuccess();
}

testing::AssertionResult pilotOpensTheArena(Playthrough& game)
{
    // The answer's window closes, and the one that tells the keys types before it takes a confirm.
    for (int page = 0; page < 4 && !game.runUntilProgram(ProgramId::Arena, 1.5); ++page)
        game.tap(platform::keys::Enter);
    if (!game.runUntilProgram(ProgramId::Arena, 10))
        return testing::AssertionFailure() << "the arena is never visited";
    return testing::AssertionSuccess();
}

} // namespace corvath::test
