/*
 * Checks how a gear turns pad input, hits, heat and motion events into movement, queued commands
 * and lost hit points. The fixture builds an arena with two gears on flat ground that share one
 * motion file and one table entry, with gear 0 as the usual subject. The tests call the gear's
 * methods directly; the walking test shows a frame's order: readInput, tickTimers,
 * processCommands, integrate, followGround. Thrust, the command queue and the run of hits carry
 * over from call to call, so a case that needs a fresh start calls reset and then sets its own
 * values again. Angles run 4096 to a turn.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowHitDamage.h"
#include "arena/state/SkirrowArena.h"
#include "arena/state/SkirrowInput.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using enum SkirrowGearStatus;
namespace button = skirrow_button;

struct GearControl : testing::Test {
    GearControl()
    {
        // With each cell at 0 the ground is flat at y 0, so no slope enters into the walks or the
        // landings.
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        // A digital pad's directions leave the stick at its centre.
        data.program.dpadTableA.fill(128);
        data.program.dpadTableB.fill(128);
        // chainMove looks up the pair of the move in progress, and true takes its first number:
        // from 0 to move 1, then from 1 to move 3. Move 1 has flags that give it a motion, while
        // move 3 is left blank so that the second step has nothing to play.
        data.program.moveChains[0] = {1, 2};
        data.program.moveChains[1] = {3, 2};
        file.moveFlags[1] = {.motion = 1, .kind = 1};
        file.moveFlags[3] = {};
        entry.strengthPercent = 100;
        entry.computerProfile[3] = 10;
        entry.specialStrengths[0] = 14;
        entry.hitValue = 8;
        arena = std::make_unique<SkirrowArena>(data, seed);
        // Both gears point at the fixture's own file and entry, so a test may change either after
        // this and the gears see it. The tests that call reset again rely on these pointers
        // outliving it.
        for (SkirrowGear& gear : arena->gears) {
            gear.file = &file;
            gear.tableEntry = &entry;
            gear.reset(*arena);
        }
        // The gears stand 16512 - 16000 = 512 apart along x, which is the greatest distance at
        // which a back dash still starts.
        arena->gears[1].position = {16512, 0, 16256};
        arena->gears[0].position = {16000, 0, 16256};
        arena->match.vibration = {true, true};
    }

    SkirrowGear& gear() { return arena->gears[0]; }

    // Fills port 0, the one gear 0 reads. Held buttons drive the thrust and pressed ones queue
    // commands, so held(0, button::Jump) is a press without any thrust, and held(button::Left) a
    // thrust that queues no press.
    SkirrowInput held(u16 buttons, u16 pressed = 0) const
    {
        SkirrowInput input;
        input.ports[0] = {.kind = SkirrowPortKind::Digital, .held = buttons, .pressed = pressed};
        return input;
    }

    SkirrowData data;
    SkirrowGearFile file;
    SkirrowGearTableEntry entry;
    u32 seed = 1;
    // Declared last so that it is destroyed first: members go in reverse order, and the arena's
    // gears hold pointers to the file and the entry above.
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(GearControl, AfterTwoChangesOfCameraSideTheControlsAreAsTheyWere)
{
    ASSERT_TRUE(gear().status.has(CameraSide)) << "where a reset leaves the gear";
    EXPECT_EQ(gear().stickAngleOffset, 1024 + 2048);
    arena->camera.sideFlag = true;
    // A thrust gains 16 a frame and needs 16 frames to reach 256, so after 20 the direction has
    // settled and no longer depends on the thrust left by the previous call. The mask brings
    // negative angles and those past a full turn into 0 to 4095.
    const auto directionOfLeft = [&] {
        for (s32 frame = 0; frame < 20; ++frame)
            gear().readInput(*arena, held(button::Left));
        return gear().stickDirection & 0xFFF;
    };
    const s32 before = directionOfLeft();
    const s32 headingBase = gear().headingBase, headingOffset = gear().headingOffset;
    arena->camera.sideFlag = false;
    const s32 across = directionOfLeft();
    // readInput compares the camera's side with the one kept in the gear's status and, on a
    // change, takes half a turn off the offset: 3072 - 2048 = 1024.
    EXPECT_EQ(gear().stickAngleOffset, 1024);
    EXPECT_EQ(across, (before - 2048) & 0xFFF) << "the gears have changed sides on the screen";
    // The heading turns half round once for each change, not on every frame after it.
    EXPECT_EQ(gear().headingBase, headingBase + 2048);
    EXPECT_EQ(gear().headingOffset, headingOffset + 2048);
    arena->camera.sideFlag = true;
    EXPECT_EQ(directionOfLeft(), before);
    // The second change takes off another 2048. The offset is not wrapped, and -1024 is the same
    // angle as the 3072 it began with, which is why the direction matches again while the number
    // does not.
    EXPECT_EQ(gear().stickAngleOffset, -1024);
    // The heading values are not wrapped either: two half turns leave them 4096 higher, a whole
    // turn, and so facing as before.
    EXPECT_EQ(gear().headingBase, headingBase + 4096);
    EXPECT_EQ(gear().headingOffset, headingOffset + 4096);
}

// The gears stand on the x axis, gear 0 at the smaller x, so the bearing from gear 1 to gear 0 is -1024. The fight
// camera stands a quarter turn to one side of it: on side 1 at bearing -2048, on the -z side of the gears looking
// toward +z, and with y growing down the screen's right (down x forward) is +x; on side 0 at bearing 0, on the +z
// side looking toward -z, with the screen's right at -x. Up leads into the screen. Either gear goes the way the
// screen shows, so on side 1 right takes gear 0 to its opponent and left takes gear 1 to its.
TEST_F(GearControl, EachDirectionMovesEitherGearThatWayOnTheScreen)
{
    // alongX and alongZ form a unit vector on the ground, the way the gear should go in world axes
    // for that camera side and button.
    struct Case {
        bool cameraSide;
        u16 button;
        s32 alongX, alongZ;
    };
    constexpr std::array<Case, 8> kCases{{
        {true, button::Right, 1, 0},
        {true, button::Left, -1, 0},
        {true, button::Up, 0, 1},
        {true, button::Down, 0, -1},
        {false, button::Right, -1, 0},
        {false, button::Left, 1, 0},
        {false, button::Up, 0, -1},
        {false, button::Down, 0, 1},
    }};
    // A full stick then drives 16 units a frame.
    file.body.baseRate = 256;
    file.body.kept15 = 16;
    for (const Case& c : kCases) {
        for (u32 side = 0; side < 2; ++side) {
            for (SkirrowGear& each : arena->gears)
                each.reset(*arena);
            arena->gears[1].position = {16512, 0, 16256};
            arena->gears[0].position = {16000, 0, 16256};
            arena->camera.sideFlag = c.cameraSide;
            // The bout's bearing and distance are written by hand to agree with the positions just
            // set: 16512 - 16000 = 512, seen from gear 1 toward smaller x.
            arena->bout.bearing = -1024;
            arena->bout.groundDistance = 512;
            SkirrowGear& walker = arena->gears[side];
            const LongVector start = walker.position;
            // Forty frames at the full 16 units would cover 640. The thrust has to build up first,
            // and below 48 it moves nothing, so the check below asks only for more than 200.
            for (s32 frame = 0; frame < 40; ++frame) {
                SkirrowInput input;
                input.ports[side] = {.kind = SkirrowPortKind::Digital, .held = c.button};
                walker.readInput(*arena, input);
                walker.tickTimers(*arena);
                walker.processCommands(*arena);
                walker.integrate(*arena);
                walker.followGround(*arena);
            }
            const s32 dx = walker.position.x - start.x, dz = walker.position.z - start.z;
            // The dot product gives the distance covered in the expected direction and the cross
            // product the drift to its side. For up on side 1, (0, 1), along is dz and across is
            // -dx; walking the wrong way makes along negative and fails the first check.
            const s32 along = c.alongX * dx + c.alongZ * dz, across = c.alongX * dz - c.alongZ * dx;
            EXPECT_GT(along, 200) << "camera side " << c.cameraSide << ", button " << c.button << ", gear " << side;
            EXPECT_LT(std::abs(across), along / 4)
                << "camera side " << c.cameraSide << ", button " << c.button << ", gear " << side;
        }
    }
}

TEST_F(GearControl, ADirectionButtonRampsItsThrustUntilTheStickCounts)
{
    // The gear's flag and the camera agree from the start, so no change of side is taken up while
    // the thrust is measured.
    gear().status.set(CameraSide);
    arena->camera.sideFlag = true;
    for (s32 frame = 1; frame <= 3; ++frame) {
        gear().readInput(*arena, held(button::Right));
        EXPECT_EQ(gear().thrust[2], 16 * frame);
        // Below 48 the stick does not count.
        EXPECT_EQ(gear().stickMagnitude, frame == 3 ? 48 : 0) << frame;
    }
    // With the three frames before, this makes 23, enough for 368 at 16 a frame. The thrust must
    // stop at 256.
    for (s32 frame = 0; frame < 20; ++frame)
        gear().readInput(*arena, held(button::Right));
    EXPECT_EQ(gear().thrust[2], 256);
    gear().readInput(*arena, held(0));
    EXPECT_EQ(gear().thrust[2], 240);
    // Guarding brakes: the thrust falls by 4 x 16 x 2 / 3.
    gear().readInput(*arena, held(button::Guard));
    EXPECT_EQ(gear().thrust[2], 240 - 42);
    EXPECT_TRUE(gear().status.has(GuardHeld));
}

// The stick's angle is ratan2(2 x - 256, 2 y - 256) of the entry's second and first bytes, plus the offset (0 here):
// from 513 to 1535 the stick is held backward. Below a lean of 48 it counts as 0.
TEST_F(GearControl, TheStickIsHeldBackwardWithinAQuarterTurnOfStraightBack)
{
    struct Case {
        u8 x, y;
        bool backward;
    };
    constexpr std::array<Case, 10> kCases{{
        {255, 128, true},  // 1024
        {255, 255, false}, // 512
        {255, 220, true},  // 616
        {255, 5, true},    // 1525
        {255, 1, false},   // 1536
        {255, 0, false},   // 1539
        {130, 255, false}, // 10
        {151, 128, false}, // a lean of 46
        {152, 128, true},  // a lean of 48
        {128, 0, false},   // 2048
    }};
    // This is the side a reset leaves the gear on. Were it different, readInput would take up a
    // change of side and alter the offset of 0 that each case sets.
    arena->camera.sideFlag = true;
    // The cases share one gear without a reset, so a false case that follows a true one, such as
    // 512 after 1024, also shows that the flag is taken away again and not merely left unset.
    for (const Case& c : kCases) {
        gear().stickAngleOffset = 0;
        SkirrowInput input;
        input.ports[0] = {.kind = SkirrowPortKind::Analogue, .stick = {c.y, c.x}};
        gear().readInput(*arena, input);
        EXPECT_EQ(gear().status.has(StickBackward), c.backward) << int{c.x} << ", " << int{c.y};
    }
}

// The directions that the stick made are not held as buttons: the stick's own lean bounds the thrust.
TEST_F(GearControl, AnAnalogueSticksDirectionsThrustOnlyAsFarAsItLeans)
{
    arena->camera.sideFlag = true;
    gear().stickAngleOffset = 0;
    SkirrowInput input;
    input.ports[0] = {
        .kind = SkirrowPortKind::Analogue, .held = button::Down, .stick = {128, 192}, .stickDirections = button::Down};
    // Twenty frames would bring a held button to 256. The second byte, 192, leans only 2 x 192 -
    // 256 = 128, so the thrust must stop there even though Down is also among the held buttons.
    for (s32 frame = 0; frame < 20; ++frame)
        gear().readInput(*arena, input);
    EXPECT_EQ(gear().thrust[3], 128);
    EXPECT_EQ(gear().stickMagnitude, 128);
    EXPECT_EQ(gear().stickDirection & 0xFFF, 2048);
}

// Each thrust rises only as far as the stick leans its way: 256 - 2 x or 2 x - 256 of the entry's second byte for
// up and down, of its first for left and right, so that a byte one off the centre gives 2, under the dead zone.
// Kind 3 is analogue too: the up that its stick made is no button.
TEST_F(GearControl, EachThrustRisesAsFarAsTheStickLeansItsWay)
{
    struct Case {
        SkirrowPortKind kind;
        u8 first, second;
        std::array<s32, 4> thrust; // left, up, right, down
        s32 direction;
    };
    constexpr auto kThree = static_cast<SkirrowPortKind>(3);
    constexpr std::array<Case, 10> kCases{{
        {SkirrowPortKind::Analogue, 128, 64, {0, 128, 0, 0}, 0},
        {SkirrowPortKind::Analogue, 128, 192, {0, 0, 0, 128}, 2048},
        {SkirrowPortKind::Analogue, 64, 128, {128, 0, 0, 0}, 3072},
        {SkirrowPortKind::Analogue, 192, 128, {0, 0, 128, 0}, 1024},
        {SkirrowPortKind::Analogue, 128, 127, {0, 2, 0, 0}, 0},
        {SkirrowPortKind::Analogue, 128, 129, {0, 0, 0, 2}, 0},
        {SkirrowPortKind::Analogue, 127, 128, {2, 0, 0, 0}, 0},
        {SkirrowPortKind::Analogue, 129, 128, {0, 0, 2, 0}, 0},
        {SkirrowPortKind::Analogue, 0, 255, {256, 0, 0, 254}, 2563},
        {kThree, 128, 64, {0, 128, 0, 0}, 0},
    }};
    arena->camera.sideFlag = true;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "stick " << int{c.first} << ", " << int{c.second});
        gear().reset(*arena);
        // A quarter turn, which an idle stick's direction leaves out.
        gear().stickAngleOffset = 1024;
        SkirrowInput input;
        input.ports[0] = {.kind = c.kind, .stick = {c.first, c.second}};
        // The same button goes into both fields, which marks it as made by the stick. Taken for a
        // real button it would drive the thrust on to 256 instead of the 128 expected.
        if (c.kind == kThree)
            input.ports[0].held = input.ports[0].stickDirections = button::Up;
        for (s32 frame = 0; frame < 20; ++frame)
            gear().readInput(*arena, input);
        EXPECT_EQ(gear().thrust, c.thrust);
        // Adding the four thrusts is enough to tell an idle stick here: the cases have either a
        // sum of 2, or at least 128. An idle stick reports direction 0 with the quarter-turn
        // offset left out, and a moving one has it added: 3072 + 1024 wraps to 0.
        const bool moving = c.thrust[0] + c.thrust[1] + c.thrust[2] + c.thrust[3] >= 48;
        EXPECT_EQ(gear().stickDirection & 0xFFF, moving ? (c.direction + 1024) & 0xFFF : 0);
        // Back at the centre each thrust falls by the deceleration, 16 a frame.
        input.ports[0].stick = {128, 128};
        gear().readInput(*arena, input);
        // A thrust never falls below 0: 128 becomes 112, but 2 becomes 0 and not -14.
        for (size_t i = 0; i < c.thrust.size(); ++i)
            EXPECT_EQ(gear().thrust[i], std::max(0, c.thrust[i] - 16)) << i;
    }
}

// The stick held away from the opponent starts a back dash from close by, whichever side each gear stands on the
// screen. The d-pad tables stand for the stick as the sample's do: the first byte across, the second up and down.
TEST_F(GearControl, TheDirectionAwayFromTheOpponentStartsABackDash)
{
    struct Case {
        bool cameraSide;
        u32 side;
        u16 button;
        s32 groundDistance;
        bool dash;
    };
    constexpr std::array<Case, 10> kCases{{
        {true, 0, button::Left, 512, true},
        {true, 0, button::Right, 512, false},
        {true, 1, button::Right, 512, true},
        {true, 1, button::Left, 512, false},
        {false, 0, button::Right, 512, true},
        {false, 0, button::Up, 512, false},
        {false, 1, button::Left, 512, true},
        {false, 1, button::Down, 512, false},
        {true, 0, button::Left, 513, false},
        {false, 1, button::Left, 513, false},
    }};
    // Replaces the fixture's centred tables, under which no button would count as a lean. Each of
    // the 16 combinations of direction bits gets a byte per axis: bit 8 alone gives 0x00 in the
    // first table and bit 2 alone 0xFF, while neither or both together give the centre, 0x80.
    for (size_t bits = 0; bits < 16; ++bits) {
        const auto axis = [&](size_t low, size_t high) {
            const bool lo = bits & low, hi = bits & high;
            return static_cast<u8>(lo == hi ? 0x80 : lo ? 0x00 : 0xFF);
        };
        data.program.dpadTableA[bits] = axis(8, 2);
        data.program.dpadTableB[bits] = axis(1, 4);
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "camera side " << c.cameraSide << ", gear " << c.side << ", button "
                                        << c.button << ", " << c.groundDistance << " apart");
        // Both gears are put on the ground because a back dash is refused if either is off it, and
        // the reset clears what the previous case queued.
        for (SkirrowGear& each : arena->gears) {
            each.reset(*arena);
            each.status.set(OnGround);
        }
        arena->camera.sideFlag = c.cameraSide;
        arena->bout.groundDistance = c.groundDistance;
        SkirrowGear& walker = arena->gears[c.side];
        SkirrowInput input;
        input.ports[c.side] = {.kind = SkirrowPortKind::Digital, .held = c.button};
        // One frame is enough to start the dash. For gear 0 with the camera on side 0, the same
        // call must also take up the change of side, since a reset leaves that gear on side 1;
        // judged by the old offset, right would not count as backward.
        walker.readInput(*arena, input);
        // In the two cases at 513 the stick is still held backward. Only the distance, one past
        // the limit of 512, keeps the dash from being queued.
        EXPECT_EQ(walker.status.has(StickBackward), c.dash || c.groundDistance > 512);
        EXPECT_EQ(walker.commandsPending, c.dash ? 1 : 0);
        if (c.dash) {
            EXPECT_EQ(walker.takeCommand(), SkirrowCommand::BackDash);
        }
    }
}

TEST_F(GearControl, TheComputersGearReadsNoPad)
{
    // The pad holds a direction and presses an attack, so either kind of input would show if it
    // were read: the first as thrust, the second in the queue.
    gear().status.set(ComputerControlled);
    gear().readInput(*arena, held(button::Right, button::FirstAttack));
    EXPECT_EQ(gear().thrust[2], 0);
    EXPECT_EQ(gear().commandsPending, 0);
}

TEST_F(GearControl, PressesQueueCommandsAndJumpEmptiesTheQueueFirst)
{
    gear().readInput(*arena, held(0, button::FirstAttack | button::SecondAttack | button::ThirdAttack));
    EXPECT_EQ(gear().commandsPending, 3);
    // The first and second attacks share one counter and the third has its own, hence 2 and 1 from
    // the three presses.
    EXPECT_EQ(gear().attackPresses, 2);
    EXPECT_EQ(gear().thirdAttackPresses, 1);
    // The three commands from the frame before are still waiting. Jump discards them together with
    // the attack pressed alongside it, and is left alone in the queue.
    gear().readInput(*arena, held(0, button::FirstAttack | button::Jump));
    EXPECT_EQ(gear().commandsPending, 1);
    EXPECT_EQ(gear().takeCommand(), SkirrowCommand::Jump);

    // The queue is empty again after takeCommand, so 40 pushes run past its capacity and the count
    // must stop at 32.
    for (s32 i = 0; i < 40; ++i)
        gear().pushCommand(SkirrowCommand::FirstAttack);
    EXPECT_EQ(gear().commandsPending, 32);
}

TEST_F(GearControl, AChainStepTakesTheMovesMotionOrLocksTheCommands)
{
    // From move 0 this reaches move 1, whose motion 1 is played as the gear's motion 19, with the
    // strength 14 that the fixture put first in the table.
    gear().chainMove(*arena, true);
    EXPECT_EQ(gear().currentSpecialMove, 1);
    EXPECT_EQ(gear().motion, 19);
    EXPECT_EQ(gear().actionState, SkirrowActionState::Attacking);
    EXPECT_TRUE(gear().jumpSlide);
    EXPECT_EQ(gear().link, 1);
    EXPECT_EQ(gear().attackStrength, 14);

    // One command is left waiting so that the lock can be seen to empty the queue. The step goes
    // from move 1 to the blank move 3, which starts no motion and locks the commands for 15
    // instead.
    gear().pushCommand(SkirrowCommand::FirstAttack);
    gear().chainMove(*arena, true);
    EXPECT_EQ(gear().commandLock, 15);
    EXPECT_EQ(gear().commandsPending, 0);
}

TEST_F(GearControl, AJumpDuringAReactionIsSpentAndStopsTheFrame)
{
    gear().reactionTimer = 5;
    // Serves as a marker: the value would not survive the rest of processCommands, so finding 9
    // afterwards shows that the method returned as soon as it had spent the jump.
    gear().motionBonus = 9;
    gear().pushCommand(SkirrowCommand::Jump);
    gear().processCommands(*arena);
    EXPECT_EQ(gear().commandsPending, 0);
    EXPECT_EQ(gear().velocity.y, 0);
    EXPECT_EQ(gear().motionBonus, 9) << "nothing more ran this frame";

    gear().reactionTimer = 0;
    gear().pushCommand(SkirrowCommand::Jump);
    gear().processCommands(*arena);
    // y grows downward, so a negative velocity is a rise.
    EXPECT_EQ(gear().velocity.y, -140);
    EXPECT_EQ(gear().motionState, SkirrowMotionState::Rising);
    EXPECT_EQ(gear().motion, 2);
}

TEST_F(GearControl, ThreeLightHitsAndAFourthKnockTheGearDown)
{
    arena->gears[1].status.set(ComputerControlled);
    gear().hitSource = {15900, -100, 16256};
    for (s32 hit = 1; hit <= 4; ++hit) {
        // Each hit's recovery keeps the run of hits going through the frame's timers.
        gear().recovery = 12;
        gear().tickTimers(*arena);
        gear().hitReaction = 2;
        // Clears the lift from the hit before, so that the last velocity comes from the fourth hit
        // alone: the greater of 0 and 30, less 160, is -130.
        gear().velocity.y = 0;
        gear().processCommands(*arena);
        EXPECT_EQ(gear().motion == 8, hit == 4) << hit;
    }
    // The heavy knock-down: thrown up by 160 from 30 at least, guard cleared, the run of hits ended.
    EXPECT_EQ(gear().velocity.y, -130);
    EXPECT_EQ(gear().hitsInARow, 0);
    EXPECT_EQ(gear().guardTimer, 0);
    EXPECT_EQ(gear().reactionTimer, 60);
    EXPECT_EQ(gear().motionState, SkirrowMotionState::Down);
    // The source lies behind the gear, so the push is turned round to throw it away from its opponent: each light
    // hit pushed rsin(1024 + 2048) >> 10 = -4, the knock-down 4 more.
    EXPECT_EQ(gear().push.x, -16);
    // One rumble for each of the four hits. The assertion stops the test here if fewer were
    // queued, before the last one is read.
    ASSERT_EQ(arena->rumbleCount, 4);
    EXPECT_EQ(arena->rumbles[3].strength, 15);

    gear().hitsInARow = 3;
    // The tick brings this last frame of recovery to 0, and the run of three ends with it. In the
    // loop above, 12 leaves 11 after the tick, which is why the hits there add up.
    gear().recovery = 1;
    gear().tickTimers(*arena);
    EXPECT_EQ(gear().hitsInARow, 0) << "a run of hits ends with its recovery";
}

TEST_F(GearControl, AHitThrowsTheGearAwayFromItsOpponentFromEitherSideOfIt)
{
    // The opponent stands at x 16,512. A source between the gears is nearer it than the gear is; one beyond the
    // gear is farther, and the angle away from it is turned round.
    struct Case {
        s32 sourceX;
        s32 pushX;
    };
    // The gear is 512 from its opponent. The source at 16100 is 412 away, nearer than the gear,
    // and the one at 15900 is 612 away, farther. Both must give -4, toward smaller x.
    for (const Case& c : {Case{16100, -4}, Case{15900, -4}}) {
        // Hits add to the push that is already there, so without this the second case would read
        // -8.
        gear().push = {};
        gear().hitSource = {c.sourceX, -100, 16256};
        gear().hitReaction = 2;
        gear().processCommands(*arena);
        EXPECT_EQ(gear().push.x, c.pushX) << c.sourceX;
        EXPECT_EQ(gear().push.z, 0) << c.sourceX;
    }
}

TEST_F(GearControl, AFrontalHitDuringThePushBackLetsItsMotionPlayOn)
{
    // Attacking, so that the standing gear's own motion does not replace the reaction's.
    gear().actionState = SkirrowActionState::Attacking;
    gear().motion = 6;
    gear().previousMotion = 6;
    gear().hitSource = {16100, -100, 16256};
    gear().hitReaction = 3;
    gear().processCommands(*arena);
    EXPECT_EQ(gear().motion, 6);
    EXPECT_EQ(gear().previousMotion, 6) << "only a motion that differs from the last one starts again";
    EXPECT_TRUE(gear().status.has(MotionStartedThisFrame));
    // Rule B from standing: max(0, -30) - 100.
    EXPECT_EQ(gear().velocity.y, -100);
    // rsin(3072) is -4096, which shifted by 12 gives -1. The light hits of reaction 2 shift by 10
    // and push four times as far.
    EXPECT_EQ(gear().push.x, -1) << "rsin(3072) >> 12";
}

TEST_F(GearControl, AHitDuringTheReactionTurnsTheRisingMotionOnly)
{
    // With the reaction timer still running, the hit turns motion 9 into 12 and counts toward the
    // run of hits, but adds no push of its own.
    gear().reactionTimer = 10;
    gear().motion = 9;
    gear().hitReaction = 5;
    gear().processCommands(*arena);
    EXPECT_EQ(gear().motion, 12);
    EXPECT_EQ(gear().hitsInARow, 1);
    EXPECT_EQ(gear().push, (LongVector{}));
}

TEST_F(GearControl, BoostingPastTheHeatCostsHitPointsOrIsRefused)
{
    struct Case {
        s16 hitPoints;
        bool doubles;
    };
    for (const Case c : {Case{300, true}, Case{1, false}}) {
        gear().reset(*arena);
        gear().driveMultiplier = 256;
        gear().motionSpeed = 256;
        gear().motionState = SkirrowMotionState::Walking;
        gear().stickMagnitude = 256;
        // Heat this high leaves no room for a boost, so the boost must be paid in hit points. A
        // gear with 300 can pay; one with a single hit point cannot.
        gear().heat = 4090;
        gear().hitPoints = c.hitPoints;
        gear().status.set(Boost);
        gear().processCommands(*arena);
        // 256 x 256 x 256 >> 16, then doubled.
        EXPECT_EQ(gear().driveSpeed, c.doubles ? 512 : 256) << c.hitPoints;
        // The price is one point, kept as pending damage. When it is refused, the Boost flag is
        // cleared, bit 0x40 is raised in secondFlags and the speed stays undoubled at 256.
        EXPECT_EQ(gear().pendingDamage, c.doubles ? 1 : 0);
        EXPECT_EQ(gear().status.has(Boost), c.doubles);
        EXPECT_EQ((gear().secondFlags & 0x40) != 0, !c.doubles);
    }
}

TEST_F(GearControl, AFrontalShotOf30Costs40HitPointsAndABlowOf10Costs12)
{
    struct Case {
        s32 damage;
        bool guarding;
        s16 hitPoints;
    };
    // Taking the hit only gathers the damage; tickTimers subtracts it from the hit points and
    // empties the total. That is why a tick follows each hit before anything is checked.
    takeProjectileHit(gear(), SkirrowRules::Game, weighProjectileHit(SkirrowRules::Game, 30, true, {}));
    gear().tickTimers(*arena);
    EXPECT_EQ(gear().hitPoints, 260);
    EXPECT_EQ(gear().shownHitPoints, 260);
    // (128 x 260 + 299) / 300.
    EXPECT_EQ(gear().barStep, 111);
    // Adding 299 rounds the division up: 33280 / 300 is 110.9 and gives 111. A full 300 would come
    // to 128 by the same sum, but the bar's step before the hit is 127.
    EXPECT_EQ(gear().previousBarStep, 127);
    EXPECT_EQ(gear().barFlash, 240);
    EXPECT_EQ(gear().damageTotal, 0);

    // The blow of 10 costs 12, and guarding halves that to 6.
    for (const Case c : {Case{10, false, 288}, Case{10, true, 294}}) {
        gear().reset(*arena);
        takeSlotHit(gear(), SkirrowRules::Game, weighSlotHit(SkirrowRules::Game, c.damage, {.guarding = c.guarding}));
        gear().tickTimers(*arena);
        EXPECT_EQ(gear().hitPoints, c.hitPoints) << c.guarding;
    }
}

TEST_F(GearControl, NoHitPointsLeftKnocksTheGearOutOutsidePractice)
{
    for (const SkirrowMatchKind kind : {SkirrowMatchKind::PlayerVersusComputer, SkirrowMatchKind::Practice}) {
        arena->match.kind = kind;
        gear().reset(*arena);
        // More than the 300 a reset gives, so the subtraction would reach -100. The hit points
        // must stop at 0, and in practice the gear fights on with none.
        gear().damageTotal = 400;
        gear().tickTimers(*arena);
        EXPECT_EQ(gear().hitPoints, 0);
        const bool out = kind != SkirrowMatchKind::Practice;
        EXPECT_EQ(gear().status.has(KnockedOut), out);
        EXPECT_EQ(gear().motionState == SkirrowMotionState::KnockedOut, out);
        if (out) {
            EXPECT_EQ(gear().motion, 13);
            EXPECT_EQ(gear().velocity.y, -80);
        }
    }
}

TEST_F(GearControl, AGearWithoutMostHitPointsIsNeitherDividedByNorKnockedOut)
{
    // The bar's step is a division by the maximum, and integer division by zero is undefined, so a
    // maximum of 0 has to bypass it. The damage still comes off: 5 - 2 = 3.
    gear().maximumHitPoints = 0;
    gear().hitPoints = 5;
    gear().damageTotal = 2;
    gear().tickTimers(*arena);
    EXPECT_EQ(gear().hitPoints, 3);
}

TEST_F(GearControl, HeatCoolsByTheGroundUnderAMovingGear)
{
    struct Case {
        SkirrowRules rules;
        SkirrowMotionState state;
        SkirrowGround ground;
        s16 heat;
    };
    // Starting from 1000, a walking gear under the game's rules loses 2 on water, 4 on plain
    // ground and 6 at the edge, while a standing one loses 8. The basic rules reverse the order of
    // water and edge: 7 and 5.
    for (const Case c : {Case{SkirrowRules::Game, SkirrowMotionState::Walking, SkirrowGround::Water, 998},
                         Case{SkirrowRules::Game, SkirrowMotionState::Walking, SkirrowGround::Edge, 994},
                         Case{SkirrowRules::Game, SkirrowMotionState::Walking, SkirrowGround::Plain, 996},
                         Case{SkirrowRules::Game, SkirrowMotionState::Standing, SkirrowGround::Water, 992},
                         Case{SkirrowRules::Basic, SkirrowMotionState::Walking, SkirrowGround::Water, 993},
                         Case{SkirrowRules::Basic, SkirrowMotionState::Walking, SkirrowGround::Edge, 995}}) {
        arena->match.rules = c.rules;
        gear().reset(*arena);
        gear().heat = 1000;
        gear().motionState = c.state;
        gear().stickMagnitude = c.state == SkirrowMotionState::Walking ? 100 : 0;
        // The ground's kind occupies two bits of the status, 29 and 30. Both are cleared before
        // the new value goes in, so that bits of the old kind cannot mix with it, and the other
        // flags stay as the reset left them.
        gear().status =
            Flags<SkirrowGearStatus>::fromBits((gear().status.bits() & ~(3u << 29)) | static_cast<u32>(c.ground) << 29);
        gear().tickTimers(*arena);
        EXPECT_EQ(gear().heat, c.heat) << static_cast<int>(c.rules) << " " << static_cast<int>(c.ground);
    }
}

TEST_F(GearControl, ABackDashNeedsBothGearsOnTheGroundAndClose)
{
    arena->bout.groundDistance = 400;
    arena->gears[1].status.set(OnGround);
    gear().status.set(OnGround);
    // An attack is already waiting, so a count of 1 below means that the dash replaced it and was
    // not queued behind it.
    gear().pushCommand(SkirrowCommand::FirstAttack);
    gear().checkBackDash(*arena);
    ASSERT_EQ(gear().commandsPending, 1);
    EXPECT_EQ(gear().takeCommand(), SkirrowCommand::BackDash);
    // The queue is empty after takeCommand, so the count of 0 shows that nothing was added while
    // the opponent was in the air.
    arena->gears[1].status.clear(OnGround);
    gear().checkBackDash(*arena);
    EXPECT_EQ(gear().commandsPending, 0);
}

TEST_F(GearControl, OnlyAPlayersSwitchedOnPadRumbles)
{
    arena->match.kind = SkirrowMatchKind::PlayerVersusComputer;
    // Both pads have vibration on, so what refuses these two is who plays: against the computer
    // gear 1 gets no rumble even without the ComputerControlled flag, and gear 0 gets none once it
    // carries that flag.
    arena->queueRumble(arena->gears[1], 4);
    arena->gears[0].status.set(ComputerControlled);
    arena->queueRumble(arena->gears[0], 4);
    EXPECT_EQ(arena->rumbleCount, 0);
    arena->match.kind = SkirrowMatchKind::PlayerVersusPlayer;
    // Ten requests meet a queue that holds 8, and the rest are dropped.
    for (s32 i = 0; i < 10; ++i)
        arena->queueRumble(arena->gears[1], 6);
    EXPECT_EQ(arena->rumbleCount, 8);
    EXPECT_EQ(arena->rumbles[0].side, 1);
}

TEST_F(GearControl, EventsHideAndShowJointsAndReturnTheGearToItsCentre)
{
    file.events = {{.kind = SkirrowEventKind::HideJoint, .code = 1},
                   {.kind = SkirrowEventKind::ShowJoint, .code = 1},
                   {.kind = SkirrowEventKind::ReturnToCentre}};
    file.eventSpans.assign(4, {});
    file.hasEvents.assign(4, false);
    // Each span holds its first frame, its last frame and the index of its event. The outer index
    // is the motion, which is why the gear is set to motion 3 below.
    file.eventSpans[3] = {{2, 3, 0}, {5, 5, 1}, {7, 7, 2}};
    file.hasEvents[3] = true;
    gear().model.joints.resize(2);
    gear().motion = 3;
    gear().centrePoint = {100, -50, 200};
    gear().runMotionEvents(*arena, 2, 1);
    EXPECT_EQ(gear().model.joints[1].hidden, 1);
    gear().runMotionEvents(*arena, 2, 1);
    // The showing event lies on frame 5. The call starts at frame 4 and its second argument, 2,
    // carries it far enough to reach that event, which frame 4 alone would miss.
    gear().runMotionEvents(*arena, 4, 2);
    EXPECT_EQ(gear().model.joints[1].hidden, 0);
    // With a second argument of 0 the event on the named frame itself still runs. It moves the
    // gear to its centre point and ends motion 3 in favour of motion 0.
    gear().runMotionEvents(*arena, 7, 0);
    EXPECT_EQ(gear().position, (LongVector{100, -50, 200}));
    EXPECT_EQ(gear().motion, 0);
    EXPECT_TRUE(gear().status.has(StartAtHoldOne));
}

TEST_F(GearControl, ABlowArmsOneSlotThatSweepsUntilItsSpanEnds)
{
    file.events = {{.kind = SkirrowEventKind::Blow, .code = 2, .pointAJoint = 1, .pointBJoint = 2}};
    file.eventSpans = {{{1, 2, 0}}};
    file.hasEvents = {true};
    gear().model.joints.resize(3);
    gear().model.joints[1].transform.t = {0, -100, 50};
    gear().model.joints[2].transform.t = {0, -100, 90};
    gear().attackStrength = 14;
    // The spans and the event flags have one entry each, so motion 0 is the only valid index here.
    gear().motion = 0;
    arena->frameCounter = 7;
    gear().runMotionEvents(*arena, 1, 1);
    const SkirrowHitSlot& slot = gear().hitSlots[0];
    EXPECT_EQ(slot.state, SkirrowHitSlotState::Armed);
    EXPECT_TRUE(slot.flags.has(SkirrowHitSlotFlag::Blade));
    EXPECT_TRUE(slot.flags.has(SkirrowHitSlotFlag::NotTested));
    // A corner is the gear's position plus the joint's offset: 0 - 100 in y, 16256 + 50 in z.
    EXPECT_EQ(slot.corners[0], (LongVector{16000, -100, 16306}));
    EXPECT_EQ(slot.reactionLevel, 2);
    EXPECT_EQ(slot.damage, 14);
    EXPECT_EQ(slot.frameMark, 7);
    EXPECT_TRUE(gear().status.has(BladeLive));

    // Moves the gear between the two frames of the blow so that the slot's new edge, at 16030, can
    // be told from the old one that it sweeps from.
    gear().position.x += 30;
    arena->frameCounter = 8;
    gear().runMotionEvents(*arena, 2, 1);
    EXPECT_EQ(gear().hitSlots[1].state, SkirrowHitSlotState::Off) << "the swing keeps its one slot";
    EXPECT_FALSE(slot.flags.has(SkirrowHitSlotFlag::NotTested));
    EXPECT_EQ(slot.corners[0].x, 16030);
    EXPECT_EQ(slot.corners[2].x, 16000) << "the slot sweeps from where the blow was";
    // Frame 2 is the last of the span, so the blade stops being live in the same call that makes
    // the sweep.
    EXPECT_FALSE(gear().status.has(BladeLive));
}

TEST_F(GearControl, ASpecialStrikeSpendsHeatOrFizzles)
{
    file.events = {{.kind = SkirrowEventKind::Blow, .code = 32, .pointAJoint = 1, .pointBJoint = 1}};
    file.eventSpans = {{{0, 3, 0}}};
    file.hasEvents = {true};
    gear().model.joints.resize(2);
    for (const bool hot : {false, true}) {
        gear().reset(*arena);
        gear().motion = 0;
        // Both passes play frame 0, so the record of the last frame handled is put back before
        // each of them.
        gear().lastEventFrame = -1;
        gear().position = {16000, 0, 16256};
        // The cold gear strikes and its heat rises to the reserve. The hot one has neither room
        // for more heat nor hit points to spare, so no projectile flies and its heat stays at
        // 4000.
        gear().heat = hot ? 4000 : 0;
        gear().hitPoints = hot ? 1 : 300;
        gear().pushCommand(SkirrowCommand::FirstAttack);
        gear().runMotionEvents(*arena, 0, 1);
        EXPECT_EQ(gear().projectiles[0].state == SkirrowProjectileState::Flying, !hot) << hot;
        EXPECT_EQ(gear().heat, hot ? 4000 : kSkirrowDefaultHeatReserve);
        EXPECT_EQ((gear().replay[gear().replaySlot].headingWord & kSkirrowReplayStruck) != 0, !hot)
            << "the replay learns whether it struck";
        EXPECT_TRUE(gear().status.has(BladeLive)) << "the blade stays live to the span's end";
        EXPECT_EQ(gear().commandsPending, 0);
        EXPECT_EQ(arena->practiceReadout[0], (std::array<u8, 2>{kSkirrowNone, 8}));
    }
}

TEST_F(GearControl, AReplayedSpecialStrikeStrikesAsTheBoutsDidWhateverTheHeatSaysNow)
{
    file.events = {{.kind = SkirrowEventKind::Blow, .code = 32, .pointAJoint = 1, .pointBJoint = 1}};
    file.eventSpans = {{{0, 3, 0}}};
    file.hasEvents = {true};
    gear().model.joints.resize(2);
    arena->state = SkirrowArenaState::Replay;
    for (const bool struckInTheBout : {false, true}) {
        gear().reset(*arena);
        gear().motion = 0;
        gear().lastEventFrame = -1;
        gear().position = {16000, 0, 16256};
        // These are the values under which a live strike fizzles, so a projectile here can come
        // only from what the replay recorded.
        gear().heat = 4000;
        gear().hitPoints = 1;
        // The replay plays the motion of the entry after the one it places the gear by.
        gear().replaySlot = 7;
        gear().previousReplaySlot = 8;
        gear().replay[8].headingWord = struckInTheBout ? kSkirrowReplayStruck : 0;
        gear().runMotionEvents(*arena, 0, 1);
        EXPECT_EQ(gear().projectiles[0].state == SkirrowProjectileState::Flying, struckInTheBout) << struckInTheBout;
        // Playing back reads the recorded word and leaves it unchanged, so the same replay can be
        // shown again with the same result.
        EXPECT_EQ(gear().replay[8].headingWord, struckInTheBout ? kSkirrowReplayStruck : 0);
    }
}

TEST_F(GearControl, AKnockedDownGearsFirstLandingRumblesOnce)
{
    gear().motionState = SkirrowMotionState::Down;
    for (s32 fall = 0; fall < 2; ++fall) {
        // Just above the ground at 0 and, with y growing downward, falling. The motion state is
        // set once, before the loop, so the second fall tests that the landing already felt is
        // remembered.
        gear().position.y = -5;
        gear().velocity.y = 90;
        gear().followGround(*arena);
    }
    ASSERT_EQ(arena->rumbleCount, 1);
    EXPECT_EQ(arena->rumbles[0].strength, 6);
}

} // namespace
} // namespace corvath
