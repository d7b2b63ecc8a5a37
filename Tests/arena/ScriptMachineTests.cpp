/*
 * Runs short hand-written byte scripts through the arena's script machine and checks, frame by
 * frame, where the script position stands and what the instructions did to gears, camera, messages
 * and match state. The fixture's tests swap a script into the shared program data, step the
 * machine and read the outcome from the arena, which must therefore see changes made to that data
 * after it was built. Later tests go through the tutorial's lesson list, feed random bytes to both
 * the checker and the machine, and play a whole sequence from a sample disc.
 */
#include "Formats/ArctangentMaker.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowScriptCheck.h"
#include "arena/menus/SkirrowScriptMachine.h"
#include "arena/menus/SkirrowTutorial.h"
#include "arena/state/SkirrowArena.h"
#include "base/Random.h"
#include "disc/identity/DiscRelease.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum SkirrowOpcode;

// A scoped enum does not convert to a byte by itself, and the scripts mix opcodes with plain
// operand bytes in one list.
constexpr u8 op(SkirrowOpcode opcode)
{
    return static_cast<u8>(opcode);
}

/// Two gears facing each other on flat ground, and a script area the test fills.
struct ScriptMachine : testing::Test {
    ScriptMachine()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        // The eight neighbouring steps in order round the circle, starting at +x and turning
        // through +z.
        data.program.directionPairs = {{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
        arena = std::make_unique<SkirrowArena>(data, seed);
        for (SkirrowGear& gear : arena->gears) {
            gear.hitPoints = gear.maximumHitPoints = 300;
            gear.position = {0, 0, 16000};
        }
        arena->gears[0].position.x = kSkirrowStartX0;
        arena->gears[1].position.x = kSkirrowStartX1;
    }

    // Only the script bytes and the position are replaced. Selected gear, command rings, message,
    // stick values and any fault carry over from the script before, so a test that loads twice has
    // to select its gear again or count on the old state.
    void load(Bytes script)
    {
        data.program.scriptArea = std::move(script);
        arena->script.position = 0;
    }

    void frame(s32 count = 1)
    {
        for (s32 i = 0; i < count; ++i)
            runLessonScript(*arena, 2);
    }

    // A byte offset into the script area, not a count of instructions: an instruction with one
    // operand moves it on by 2.
    u16 position() const { return arena->script.position; }
    SkirrowGear& gear(size_t side) { return arena->gears[side]; }

    // The arena is built from data and seed, so both are declared before it and outlive it on
    // destruction.
    SkirrowData data;
    u32 seed = 1;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(ScriptMachine, AWaitYieldsItsFramesAndStepsOnInTheNext)
{
    // Wait and its operand fill bytes 0 and 1, the selection is byte 2 and the end byte 3. Three
    // frames stay at 0; the fourth leaves the wait, selects gear 1 and reaches the end, all in one
    // frame.
    load({op(Wait), 3, op(SelectGear1), op(End)});
    frame(3);
    EXPECT_EQ(position(), 0);
    frame();
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(arena->script.selectedGear, 1);
    // The end yields every frame and stays.
    frame(5);
    EXPECT_EQ(position(), 3);
}

TEST_F(ScriptMachine, CirclingDrivesOneFrameFewerThanItsCount)
{
    struct Case {
        SkirrowOpcode opcode;
        u8 count;
        s32 framesDriven;
        s32 direction;
    };
    const Case cases[] = {
        {CircleLeft, 1, 0, -1024}, {CircleLeft, 4, 3, -1024}, {CircleRight, 3, 2, 1024}, {BoostLeft, 2, 1, -1024}};
    for (const Case& c : cases) {
        load({op(SelectGear0), op(c.opcode), c.count, op(End)});
        // The gears outlive each case, so a boost left by an earlier one would spoil the check
        // after the loop.
        gear(0).status.clear(SkirrowGearStatus::Boost);
        s32 driven = 0;
        // The end stands at byte 3. The limit of 10 frames stops the loop if the position never
        // gets there.
        for (s32 f = 0; f < 10 && position() != 3; ++f) {
            frame();
            // The frame that steps on to the end must not leave 240 behind, or it would count as
            // driven. A count of 4 gives three driven frames and a count of 1 gives none.
            if (gear(0).stickMagnitude == 240) {
                ++driven;
                EXPECT_EQ(gear(0).stickDirection, c.direction);
                EXPECT_EQ(gear(0).stickAngleOffset, 0);
            }
        }
        EXPECT_EQ(position(), 3) << int(c.opcode);
        EXPECT_EQ(driven, c.framesDriven) << int(c.opcode) << " " << int(c.count);
        EXPECT_EQ(gear(0).status.has(SkirrowGearStatus::Boost), c.opcode == BoostLeft && c.count > 1);
    }
}

TEST_F(ScriptMachine, CommandsGoIntoTheSelectedGearsRingUpTo32)
{
    // None of these yields, so one frame queues all six. The third attack comes after the jump to
    // show that the ring keeps script order: 4 stands before 3. Both back dashes queue the same
    // value, 5.
    load({op(SelectGear1), op(FirstAttack), op(SecondAttack), op(Jump), op(ThirdAttack), op(BackDash),
          op(BackDashAgain), op(End)});
    frame();
    SkirrowGear& second = gear(1);
    EXPECT_EQ(second.commandsPending, 6);
    EXPECT_EQ(std::vector<u8>(second.commands.begin(), second.commands.begin() + 6),
              (std::vector<u8>{1, 2, 4, 3, 5, 5}));
    EXPECT_EQ(gear(0).commandsPending, 0);
    // Forty commands for 32 places: the surplus 8 are dropped without stopping the script. Gear 0
    // is selected first because gear 1 is still selected from the script before.
    Bytes many(40, op(FirstAttack));
    many.insert(many.begin(), op(SelectGear0));
    many.push_back(op(End));
    load(many);
    frame();
    EXPECT_EQ(gear(0).commandsPending, 32);
    load({op(SelectGear0), op(FlushCommands), op(End)});
    frame();
    EXPECT_EQ(gear(0).commandsPending, 0);
    EXPECT_EQ(gear(0).commandCount, 0);
}

TEST_F(ScriptMachine, DistanceWaitsDriveUntilTheGearsAreNearOrFar)
{
    load({op(SelectGear0), op(Approach), op(Retreat), op(End)});
    // The distance is written straight into the bout while the gears stay put, because the waits
    // read this field.
    arena->bout.groundDistance = 512;
    frame();
    EXPECT_EQ(position(), 1);
    EXPECT_EQ(gear(0).stickMagnitude, 240);
    EXPECT_EQ(gear(0).stickDirection, 0);
    // 255 ends the approach, and the retreat starts in the same frame, turning the stick from 0 to
    // 2048.
    arena->bout.groundDistance = 255;
    frame();
    EXPECT_EQ(position(), 2);
    EXPECT_EQ(gear(0).stickDirection, 2048);
    arena->bout.groundDistance = 1025;
    frame();
    EXPECT_EQ(position(), 3);
    EXPECT_EQ(gear(0).stickMagnitude, 0);
}

TEST_F(ScriptMachine, OnTheEdgeAGearDrivesInwardAgainstTheBearing)
{
    load({op(SelectGear0), op(LeaveEdge), op(End)});
    // A bearing other than zero shows that it is subtracted from the direction: 3072 becomes 2972
    // here, and 2048 becomes 1948 below.
    arena->bout.bearing = 100;
    // The quadrant past the centre is edge ground; (20000, 20000) lies at 512 from the centre's z axis.
    gear(0).position = {20000, 0, 20000};
    frame();
    EXPECT_EQ(gear(0).stickMagnitude, 255);
    EXPECT_EQ(gear(0).stickDirection, 3072 - 100);
    gear(0).position = {24000, 0, 17000};
    frame();
    EXPECT_EQ(gear(0).stickDirection, 2048 - 100);
    // Off the edge and far from the other gear: on.
    gear(0).position = {16000, 0, 16000};
    arena->bout.groundDistance = 2049;
    frame();
    EXPECT_EQ(position(), 2);
    // Off the heightfield: fault 1.
    load({op(SelectGear0), op(LeaveEdge), op(End)});
    // A negative x has no cell. The machine stays on the instruction at byte 1 instead of stepping
    // past it, and load does not clear the fault, so this case comes last.
    gear(0).position = {-5000, 0, 100};
    frame();
    EXPECT_EQ(arena->fault, SkirrowFault::OffTheField);
    EXPECT_EQ(position(), 1);
}

TEST_F(ScriptMachine, PlacingTheGearsMovesTheirMidpointToTheSpot)
{
    arena->camera.position = {1000, -100, 2000};
    load({op(PlaceGears), 1, op(End)});
    frame();
    EXPECT_EQ(gear(0).position.x / 2 + gear(1).position.x / 2, 24576);
    EXPECT_EQ(gear(0).position.z / 2 + gear(1).position.z / 2, 24576);
    EXPECT_EQ(gear(1).position.x - gear(0).position.x, 512);
    // The camera shifts by as much as the midpoint does: from 16256 to 24576 is 8320, so x goes
    // from 1000 to 9320. Its height is set outright, whatever it was before.
    EXPECT_EQ(arena->camera.position.x, 1000 + 24576 - 16256);
    EXPECT_EQ(arena->camera.position.y, -768);
    // An unknown spot moves nothing but still sets the heights.
    gear(0).position.y = 300;
    const LongVector before = gear(0).position;
    load({op(PlaceGears), 7, op(End)});
    frame();
    EXPECT_EQ(gear(0).position.x, before.x);
    EXPECT_EQ(gear(0).position.y, 0);
    EXPECT_EQ(position(), 2);
}

TEST_F(ScriptMachine, SettlingGear0TellsWhichGearHasTheLargerShare)
{
    // Both gears have 300 of 300 here, and a tie gives 68. Taking one point from gear 1 puts gear
    // 0 ahead and gives 67.
    load({op(Special), 1, op(End)});
    frame();
    EXPECT_EQ(arena->script.message, 68u);
    // On flat ground the gear stays where it is.
    EXPECT_EQ(gear(0).position.x, kSkirrowStartX0);
    gear(1).hitPoints = 299;
    load({op(Special), 1, op(End)});
    frame();
    EXPECT_EQ(arena->script.message, 67u);
    arena->bout.groundDistance = 2000;
    load({op(Special), 3, op(End)});
    frame();
    EXPECT_EQ(arena->camera.position.y, -1536);
}

TEST_F(ScriptMachine, HitPointsHeatAndGuardGoToTheGearsNamed)
{
    // With gear 1 selected, the drain with operand 1 leaves gear 0 one hit point, and the restore
    // with operand 0 fills gear 1 from 7 to its maximum. Heat operands count in sixteenths of the
    // stored scale: 100 becomes 1600, and the floor of 50 below becomes 800.
    load({op(SelectGear1), op(DrainHitPoints), 1, op(RestoreHitPoints), 0, op(SetHeat), 100, op(Guard), 1, op(End)});
    gear(1).hitPoints = 7;
    frame();
    EXPECT_EQ(gear(0).hitPoints, 1);
    EXPECT_EQ(gear(1).hitPoints, 300);
    EXPECT_EQ(gear(1).heat, 1600);
    EXPECT_TRUE(gear(1).status.has(SkirrowGearStatus::GuardHeld));
    // Set by hand so that releasing the guard is seen to clear the build-up as well as the held
    // flag.
    gear(1).status.set(SkirrowGearStatus::GuardBuildUp);
    load({op(SelectGear1), op(Guard), 0, op(HeatFloor), 50, op(Wait), 5, op(End)});
    frame();
    EXPECT_FALSE(gear(1).status.hasAny(Flags<SkirrowGearStatus>(SkirrowGearStatus::GuardHeld) |
                                       SkirrowGearStatus::GuardBuildUp));
    // The floor holds the heat up from the next frame on.
    gear(1).heat = 10;
    frame();
    EXPECT_EQ(gear(1).heat, 800);
}

TEST_F(ScriptMachine, ThePointerMessagesAndTheEndOfTheMatch)
{
    arena->state = SkirrowArenaState::Tutorial;
    // The pointer's x operand is doubled, 30 giving 60, while y is taken as it is.
    load({op(PointAt), 30, 40, op(Message), 5, op(TutorialCamera), 3, op(SequencePhase), 2, op(MatchOver), op(End)});
    frame();
    EXPECT_EQ(arena->script.pointerTargetX, 60);
    EXPECT_EQ(arena->script.pointerTargetY, 40);
    EXPECT_TRUE(arena->script.pointerShown);
    EXPECT_EQ(arena->script.message, 5u);
    EXPECT_EQ(arena->script.tutorialCamera, 3);
    EXPECT_EQ(arena->script.sequencePhase, 2u);
    EXPECT_EQ(arena->state, SkirrowArenaState::MatchOver);
    load({op(HidePointer), op(AwaitText), op(End)});
    frame();
    EXPECT_EQ(arena->script.pointerX, 160);
    EXPECT_FALSE(arena->script.pointerShown);
    // No text is waiting: the machine waits on the instruction.
    EXPECT_EQ(position(), 1);
}

TEST_F(ScriptMachine, TheLessonListWrapsHighlightsItsCursorAndStartsTheLessonChosen)
{
    // Entry 0 and each lesson n (entry 1 + n, at byte 2 + 2n) wait; the opening script is empty.
    Bytes area(32, op(End));
    for (size_t entry = 0; entry <= 8; ++entry) {
        // Each script waits 200 frames, far longer than the test runs, so the position stays on a
        // script's first byte and tells which one is running.
        area[2 * entry] = op(Wait);
        area[2 * entry + 1] = 200;
        data.program.scriptEntries[entry] = static_cast<u16>(2 * entry);
    }
    load(area);
    // Entry 9 is the opening script. Byte 31 is the last of the area and holds an end, so it
    // finishes at once.
    data.program.scriptEntries[9] = 31;
    startTutorial(*arena);
    EXPECT_EQ(arena->script.position, 31);
    const SkirrowPadSummary idle{};
    // The opening script has ended: the list shows and the idle script runs.
    runTutorialFrame(*arena, idle, 2);
    EXPECT_TRUE(arena->tutorial.lessonMenuShown);
    EXPECT_EQ(arena->tutorial.lessonWindowY, 180);
    EXPECT_EQ(arena->script.position, 0);
    SkirrowPadSummary up;
    // Moving the cursor reads the repeat bits, while confirming reads the pressed bits. Up from
    // lesson 0 wraps to 7, the last of eight.
    up.ports[0].repeat = static_cast<u16>(SkirrowButton::Up);
    arena->frameCounter = 13;
    runTutorialFrame(*arena, up, 2);
    EXPECT_EQ(arena->tutorial.lessonCursor, 7);
    EXPECT_EQ(arena->listWindow.highlightLine, 7);
    // 13 times 7 is 91, which leaves 27 after wrapping at 64.
    EXPECT_EQ(arena->listWindow.highlightPhase, 13 * 7 % 64);
    EXPECT_EQ(arena->listWindow.highlightValue, 4288);
    SkirrowPadSummary down;
    down.ports[0].repeat = static_cast<u16>(SkirrowButton::Down);
    runTutorialFrame(*arena, down, 2);
    EXPECT_EQ(arena->tutorial.lessonCursor, 0);
    runTutorialFrame(*arena, down, 2);
    SkirrowPadSummary confirm;
    confirm.ports[0].pressed = static_cast<u16>(SkirrowButton::Confirm);
    runTutorialFrame(*arena, confirm, 2);
    // Lesson 1 is entry 2, at byte 4.
    EXPECT_FALSE(arena->tutorial.lessonMenuShown);
    EXPECT_EQ(arena->tutorial.lessonWindowY, 154);
    EXPECT_EQ(arena->script.position, 4);
}

TEST(SkirrowScripts, RandomScriptsArePassedOrRefusedByTheCheckAndNeverRunAstray)
{
    SkirrowData data;
    data.heightfield.cells.assign(kSkirrowCells, 0);
    data.program.arctangents = sample::makeArctangentTable();
    u32 seed = 7;
    s32 passed = 0;
    for (s32 trial = 0; trial < 400; ++trial) {
        Bytes area(48);
        for (u8& byte : area)
            byte = static_cast<u8>(nextRandom(seed) % 40);
        // Starts run from 0 to 49 over an area of 48 bytes, so some trials begin past its end.
        const std::array<u16, 1> starts{static_cast<u16>(nextRandom(seed) % 50)};
        const bool ok = checkSkirrowScripts(area, starts);
        passed += ok;
        data.program.scriptArea = area;
        u32 arenaSeed = static_cast<u32>(trial);
        SkirrowArena arena(data, arenaSeed);
        for (SkirrowGear& gear : arena.gears) {
            gear.hitPoints = gear.maximumHitPoints = 300;
            gear.position = {16256, 0, 16256};
        }
        arena.script.position = starts[0];
        // Checked or not, the machine stays inside its area and its gears, or stops the bout with its fault.
        for (s32 frame = 0; frame < 300 && arena.fault == SkirrowFault::None; ++frame) {
            runLessonScript(arena, 2);
            // The position may stand up to two bytes beyond the area, but no further.
            ASSERT_LE(arena.script.position, area.size() + 2);
        }
    }
    // The seed is fixed, so the mix is the same on every run. Both bounds together show that the
    // check accepted some scripts and refused others.
    EXPECT_GT(passed, 0);
    EXPECT_LT(passed, 400);
}

TEST(SkirrowScripts, TheSamplesEdgeRuleSequenceDefeatsGear0AndHandsBack127)
{
    const sample::OpenedDisc disc = test::openSampleDisc();
    const auto loaded = loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1);
    ASSERT_OK(loaded);
    u32 seed = 3;
    SkirrowArena arena(**loaded, seed);
    for (SkirrowGear& gear : arena.gears) {
        gear.hitPoints = gear.maximumHitPoints = 300;
        gear.position = {16000, 0, 16000};
    }
    arena.gears[1].position.x = 16512;
    for (SkirrowGear& gear : arena.gears)
        gear.guardTimer = 20;
    startScriptedSequence(arena);
    EXPECT_TRUE(arena.tutorial.sequenceRunning);
    EXPECT_EQ(arena.script.position, arena.data.program.eleventhScript);
    for (const SkirrowGear& gear : arena.gears)
        EXPECT_EQ(gear.guardTimer, 0) << "a guard held into the sequence ends as it starts";
    // A second start does not restart it.
    runScriptedSequenceFrame(arena, 2);
    const u16 reached = arena.script.position;
    startScriptedSequence(arena);
    EXPECT_EQ(arena.script.position, reached);
    // One frame has already run above, before the second start.
    s32 frames = 1;
    while (arena.bout.result != kSkirrowSequenceResult && frames < 2000 && arena.fault == SkirrowFault::None) {
        runScriptedSequenceFrame(arena, 2);
        ++frames;
    }
    // The loop also ends on a fault or after 2000 frames, so the result is checked again here.
    EXPECT_EQ(arena.bout.result, kSkirrowSequenceResult);
    EXPECT_TRUE(arena.requests.leave);
    EXPECT_EQ(arena.gears[0].hitPoints, 1);
    EXPECT_EQ(arena.gears[0].heat, kSkirrowHeatMost);
    EXPECT_EQ(arena.tutorial.shownMessage, 60u);
    EXPECT_EQ(arena.tutorial.fadeLevel, 255);
}

} // namespace
} // namespace corvath
