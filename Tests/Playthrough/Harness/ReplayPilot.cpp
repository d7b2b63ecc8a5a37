/*
 * Turns what a player means to do into held buttons on the first port. Every press, wait and walk
 * comes down to `hold`, which feeds the core and throws when a blank fails. The other methods look
 * at the live game between blanks and give up after a fixed count, so how many blanks they feed
 * depends on what the game does. Walking and talking need the field to be running.
 */
#include "Playthrough/Harness/ReplayPilot.h"

#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "battleprogram/BattleProgram.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"

#include <stdexcept>

namespace corvath::test {
namespace {

/// About a tenth of a second.
constexpr int kStepBlanks = 6;
/// As near as a step comes to a line.
constexpr s32 kLinedUp = 12;
/// The Menu's mode for the game's start screen.
constexpr u8 kStartScreenMode = 2;

/// The start screen's list stands drawn and waits for the player.
bool onStartList(MenuHost* host)
{
    // No host, or a module other than the main Menu, counts as not there yet, so a caller can
    // simply go on polling.
    const auto* menu = host ? dynamic_cast<const MainMenu*>(&host->module()) : nullptr;
    return menu && menu->request.mode == kStartScreenMode && !menu->commandListHidden &&
           menu->lastDrawnCursor == menu->listCursor;
}

} // namespace

void ReplayPilot::hold(PadButtons buttons, int blanks)
{
    for (int blank = 0; blank < blanks; ++blank)
        if (const Outcome ran = core_.blank({.first = {.buttons = buttons}}); ran.failed())
            throw std::runtime_error(ran.error());
}

void ReplayPilot::tap(PadButtons buttons)
{
    // Six blanks down and six up, twelve in all. Without the release, two taps in a row would
    // reach the game as one long press.
    hold(buttons, kStepBlanks);
    wait(kStepBlanks);
}

bool ReplayPilot::runUntil(const std::function<bool()>& done, int mostBlanks, PadButtons held)
{
    // The condition is asked before each blank and once more after the last. With a limit of 3 it
    // is asked up to four times, and one that already holds feeds no blank.
    for (int blank = 0; !done(); ++blank) {
        if (blank == mostBlanks)
            return false;
        hold(held, 1);
    }
    return true;
}

bool ReplayPilot::runUntilProgram(ProgramId program, int mostBlanks)
{
    const ProgramRunner& runner = core_.runner();
    return runUntil([&] { return runner.state() == RunnerState::Running && runner.programId() == program; },
                    mostBlanks);
}

testing::AssertionResult ReplayPilot::startNewGame()
{
    if (!runUntil([&] { return onStartList(core_.menuFactory().currentHost); }, 60 * kSecond))
        return testing::AssertionFailure() << "the start screen does not come";
    wait(kSecond / 2);
    // The list opens on loading a save; the new game is the entry above it, the settings and the quit entry below.
    tap(PadButton::Up);
    tap(kConfirmButton);
    const auto inTheSquare = [&] {
        // Looked up at each check, since the field comes up only while this waits. The Menu has to
        // be gone as well as the square's map shown.
        FieldProgram* field = core_.runner().fieldProgram();
        return field && !core_.menuFactory().currentHost && field->runner().state.map.mapNumber12 == sample::kSquareMap;
    };
    if (!runUntil(inTheSquare, 20 * kSecond))
        return testing::AssertionFailure() << "the new game does not come to the square";
    wait(3 * kSecond / 2);
    return testing::AssertionSuccess();
}

FieldState& ReplayPilot::field()
{
    FieldProgram* field = core_.runner().fieldProgram();
    if (!field)
        throw std::logic_error("the field is not running");
    return field->runner().state;
}

FieldActor& ReplayPilot::leader()
{
    // Goes through `field()`, so it throws while another program runs.
    return field().actors.at(field().party.leader);
}

testing::AssertionResult ReplayPilot::walkTo(s32 x, s32 z, s32 near)
{
    // A pass spent on a battle or on waiting counts among the 200 as well.
    for (int step = 0; step < 200; ++step) {
        if (fightMeanwhile && !core_.runner().fieldProgram()) {
            // Between the field and a battle that broke into the walk, neither runs for a blank or so.
            if (core_.runner().battleProgram())
                fightMeanwhile(*this);
            else
                wait(1);
            continue;
        }
        const s32 dx = x - leader().x(), dz = z - leader().z();
        // Compares squares, which spares the root: with `near` 16, an offset of 12 and 10 gives
        // 244, under 256, and he has arrived.
        if (dx * dx + dz * dz < near * near)
            return testing::AssertionSuccess();
        // From (0, 0) to (100, 40) he goes Right until the x left is no more than 40, and then the
        // z is served first. Up is towards greater z.
        const PadButton way = std::abs(dx) > std::abs(dz) ? (dx > 0 ? PadButton::Right : PadButton::Left)
                                                          : (dz > 0 ? PadButton::Up : PadButton::Down);
        hold(way, kStepBlanks);
    }
    // Asked first because `leader()` throws without a field, and the message below needs his
    // position.
    if (!core_.runner().fieldProgram())
        return testing::AssertionFailure()
               << "the walk to (" << x << ", " << z << ") ends in " << programName(core_.runner().programId());
    return testing::AssertionFailure() << "the leader stops at (" << leader().x() << ", " << leader().z()
                                       << "), short of (" << x << ", " << z << ")";
}

testing::AssertionResult ReplayPilot::walkUpTo(s32 actor)
{
    const FieldActor& other = field().actors.at(actor);
    // With the leader at (0, 0) and the actor at (100, 300), z is the longer way. He first walks
    // along x to about (100, 0), so that the last stretch runs along z and leaves him turned to
    // the actor.
    const bool closeInAlongZ = std::abs(other.z() - leader().z()) > std::abs(other.x() - leader().x());
    const testing::AssertionResult linedUp =
        closeInAlongZ ? walkTo(other.x(), leader().z(), kLinedUp) : walkTo(leader().x(), other.z(), kLinedUp);
    if (!linedUp)
        return linedUp;
    return walkTo(other.x(), other.z(), talkingDistanceTo(other, closeInAlongZ));
}

testing::AssertionResult ReplayPilot::walkInto(PadButton way, s32 map)
{
    if (!runUntil([&] { return field().map.mapNumber12 == map; }, 20 * kSecond, way))
        return testing::AssertionFailure()
               << "map " << map << " is not reached; the field shows map " << field().map.mapNumber12;
    // Waits with nothing held, so he does not walk on through the new map while it settles.
    wait(3 * kSecond / 2);
    return testing::AssertionSuccess();
}

testing::AssertionResult ReplayPilot::walkIntoTheMeadow()
{
    if (testing::AssertionResult near = walkTo(340, 100); !near)
        return near;
    return walkInto(PadButton::Right, sample::kMeadowMap);
}

testing::AssertionResult ReplayPilot::talk()
{
    tap(kConfirmButton);
    if (!runUntil([&] { return field().messageWindows->openMask != 0; }, 2 * kSecond))
        return testing::AssertionFailure() << "nothing is said";
    wait(kSecond);
    return readToTheEnd();
}

testing::AssertionResult ReplayPilot::readToTheEnd()
{
    const auto anyOpen = [&] { return field().messageWindows->openMask != 0; };
    // A pass takes one second: twelve blanks for the tap and 48 of waiting. The windows are
    // checked before each tap, so no further confirm is sent once they have closed.
    for (int page = 0; page < 10 && anyOpen(); ++page) {
        tap(kConfirmButton);
        wait(kSecond - 2 * kStepBlanks);
    }
    if (anyOpen())
        return testing::AssertionFailure() << "a window is still open after ten pages";
    return testing::AssertionSuccess();
}

} // namespace corvath::test
