#include "Formats/ArctangentMaker.h"
#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/data/SkirrowData.h"
#include "arena/gears/SkirrowProjectiles.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowCameras.h"
#include "arena/state/SkirrowArena.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>

#include <set>

namespace corvath {
namespace {

struct ArenaStates : testing::Test {
    ArenaStates()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        for (size_t i = 0; i < data.program.glyphs.size(); ++i)
            data.program.glyphs[i] = {0, 0, 6, 9};
        data.program.roster[3] = "BRAMBLE";
        data.program.roster[4] = "THISTLE";
        arena = std::make_unique<SkirrowArena>(data, seed);
        for (SkirrowGear& gear : arena->gears) {
            gear.hitPoints = gear.maximumHitPoints = 300;
            gear.position = gear.centrePoint = {0, -40, 16256};
            gear.file = &file;
        }
        arena->gears[0].position.x = kSkirrowStartX0;
        arena->gears[1].position.x = kSkirrowStartX1;
        arena->gears[0].gearNumber = 3;
        arena->gears[1].gearNumber = 4;
        // The winner's camera: angle offset 100, clearance 300, target lift 50, orbit radius 700.
        file.body.kept36 = {100, 300, 50, 700};
        file.body.kept20 = {1, 2, 3, 4, 0x1200, static_cast<u16>(-64)};
    }

    SkirrowPadSummary pressing(SkirrowButton button) const
    {
        SkirrowPadSummary pads;
        pads.ports[0].pressed = static_cast<u16>(button);
        return pads;
    }

    SkirrowData data;
    SkirrowGearFile file;
    u32 seed = 5;
    std::unique_ptr<SkirrowArena> arena;
    const SkirrowPadSummary idle{};
};

TEST_F(ArenaStates, AReplayCoversTheFramesRecordedOrTheWholeRing)
{
    arena->bout.frameNumber = 10;
    arena->bout.boutFrames = 100;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    EXPECT_EQ(arena->state, SkirrowArenaState::Replay);
    EXPECT_EQ(arena->replay.stateCounter, 98);
    EXPECT_EQ(arena->bout.frameNumber, u8(10 - 100));
    EXPECT_EQ(arena->replay.snapshotPositions[1].x, kSkirrowStartX1);
    EXPECT_EQ(arena->replay.snapshotPositions[1].y, 256);
    EXPECT_EQ(arena->replay.snapshotCentres[0].y, 256);
    arena->bout.frameNumber = 10;
    arena->bout.boutFrames = 255;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    EXPECT_EQ(arena->replay.stateCounter, kSkirrowWholeRingReplay);
    EXPECT_EQ(arena->bout.frameNumber, 10);
}

TEST_F(ArenaStates, AReplayTurnsEachGearAboutTheUprightAxisToItsRecordedHeading)
{
    arena->bout.boutFrames = 100;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    for (SkirrowGear& gear : arena->gears)
        for (SkirrowReplayEntry& entry : gear.replay)
            entry.headingWord = 0x0FFE; // -2 in its 12 bits
    runReplayFrame(*arena, idle);
    for (const SkirrowGear& gear : arena->gears) {
        EXPECT_EQ(gear.heading, -2);
        EXPECT_EQ(gear.model.rotation[0], 0);
        EXPECT_EQ(gear.model.rotation[1], -2);
        EXPECT_EQ(gear.model.rotation[2], 0);
    }
}

TEST_F(ArenaStates, AReplayRunsOutIntoTheRoundResultWithTheWinnersCamera)
{
    arena->bout.boutFrames = 100;
    arena->bout.roundOverKind = SkirrowRoundEnd::Side0Down;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    for (s32 frame = 0; frame < 98; ++frame)
        runReplayFrame(*arena, idle);
    EXPECT_EQ(arena->state, SkirrowArenaState::Replay);
    runReplayFrame(*arena, idle);
    EXPECT_EQ(arena->state, SkirrowArenaState::RoundResult);
    EXPECT_EQ(arena->replay.stateCounter, 149);
    // Gear 1 won: the camera looks at it from its body record's clearance and orbit.
    const SkirrowCamera& camera = arena->camera;
    EXPECT_EQ(arena->winnerCamera.angleOffset, 100);
    EXPECT_EQ(arena->winnerCamera.clearance, 300);
    EXPECT_EQ(arena->winnerCamera.targetLift, 50);
    EXPECT_EQ(arena->winnerCamera.orbitRadius, 700);
    EXPECT_EQ(camera.target.x, kSkirrowStartX1);
    EXPECT_EQ(camera.position.y, 256 - 300 - 1024);
    const s32 dx = camera.position.x - camera.target.x, dz = camera.position.z - camera.target.z;
    // Four times the orbit radius, less what the 4.12 sine and cosine lose.
    EXPECT_NEAR(squareRoot(dx * dx + dz * dz), 2800, 12);
    EXPECT_EQ(camera.projection, 512);
}

TEST_F(ArenaStates, ConfirmDuringTheReplayGivesTheResultAndStillPosesTheGears)
{
    arena->bout.boutFrames = 300;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    arena->gears[0].replay.fill({100, 200, 300, 0, 0, 0, 0, 0});
    runReplayFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].position.x, 100);
    // The first frame of a whole-ring replay starts the orbit.
    EXPECT_GE(arena->camera.orbitSpeed * arena->camera.orbitSpeed, 16);
    runReplayFrame(*arena, pressing(SkirrowButton::Confirm));
    EXPECT_EQ(arena->state, SkirrowArenaState::RoundResult);
    EXPECT_EQ(arena->replay.stateCounter, 149);
    // The rest of the frame still runs: the ring poses the gears after the result's set-up put them at the
    // snapshot, whose previous position they keep.
    EXPECT_EQ(arena->gears[0].position.x, 100);
    EXPECT_EQ(arena->gears[0].position.z, 300);
    EXPECT_EQ(arena->gears[0].previousPosition.x, kSkirrowStartX0);
    EXPECT_EQ(arena->gears[0].previousPosition.y, 256);
}

TEST_F(ArenaStates, AReplayedMotionRunsItsEventsAndPlaysOnByTheRingsFrames)
{
    file.animations = {{.length = 10}};
    file.present = {true};
    file.events = {{.kind = SkirrowEventKind::HideJoint, .code = 1}};
    file.eventSpans = {{{0, 255, 0}}};
    file.hasEvents = {true};
    SkirrowGear& gear = arena->gears[0];
    gear.model.joints.resize(2);
    gear.replaySlot = 0;
    gear.previousReplaySlot = 1;
    for (const u8 hold : {u8{1}, u8{0}}) {
        gear.lastEventFrame = -1;
        gear.model.joints[1].hidden = 0;
        gear.replay[1] = {
            .headingWord = kSkirrowReplayMotionStarted, .motion = 0, .framesAdvanced = 3, .holdCounter = hold};
        replayPose(*arena, gear);
        // The motion restarts, its events run from its first frame, and a nonzero hold byte plays it on.
        EXPECT_EQ(gear.model.joints[1].hidden, 1) << int(hold);
        EXPECT_EQ(gear.animation.frame, hold != 0 ? 3 : 0) << int(hold);
    }
}

TEST_F(ArenaStates, AReplayFrameStepsTheRingAndRestoresEachGearsFlagsFromIt)
{
    arena->bout.frameNumber = 10;
    arena->bout.boutFrames = 100;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    const u8 slot = arena->bout.frameNumber;
    const s32 orbit = arena->camera.orbitAngle;
    for (SkirrowGear& gear : arena->gears) {
        gear.replay[slot] = {
            .x = 100, .z = 16000, .headingWord = kSkirrowReplayBoost | kSkirrowReplayReversedStick | 5, .guard = 1};
        gear.centrePoint = {1, 2, 3};
        // Left from the bout; the ground under the gears is of kind 2.
        gear.status.set(SkirrowGearStatus::GroundKind);
    }
    // Gear 1 stands further along, so that the band runs from one head to the other.
    arena->gears[1].replay[slot].x = 400;
    data.heightfield.cells.assign(kSkirrowCells, 2u << 24);
    arena->match.rubberBand = true;
    SkirrowPadSummary pads;
    pads.ports[0].held = static_cast<u16>(SkirrowButton::Left);
    arena->frameCounter = 8;
    arena->camera.lagDivisor = 3;
    arena->text.count = 0;
    runReplayFrame(*arena, pads);
    EXPECT_EQ(arena->bout.frameNumber, u8(slot + 1));
    EXPECT_EQ(arena->camera.orbitAngle, orbit + 32);
    EXPECT_EQ(arena->camera.lagDivisor, 1);
    ASSERT_EQ(arena->text.count, 6) << "REPLAY, while bit 3 of the frame counter is set";
    EXPECT_EQ(arena->text.lists[0][0].left, 16);
    EXPECT_EQ(arena->text.lists[0][0].top, 16);
    EXPECT_EQ(arena->effects.sparkCount, 21) << "the rubber band's three bolts of seven";
    // A gear with no joints has its head 28 above its feet: halfway to its body point, 56 up.
    EXPECT_EQ(arena->gears[0].headPoint, (LongVector{100, -28, 16000}));
    EXPECT_EQ(arena->gears[1].headPoint, (LongVector{400, -28, 16000}));
    EXPECT_EQ(arena->effects.sparks[0].from, (ShortVector{100, -28, 16000}));
    EXPECT_EQ(arena->effects.sparks[6].to, (ShortVector{400, -28, 16000}));
    for (const s32 start : {kSkirrowStartX0, kSkirrowStartX1}) {
        const SkirrowGear& gear = arena->gears[start == kSkirrowStartX0 ? 0 : 1];
        EXPECT_EQ(gear.replaySlot, slot);
        EXPECT_EQ(gear.previousReplaySlot, u8(slot + 1));
        EXPECT_EQ(gear.previousPosition.x, start) << "where it stood before the ring posed it";
        EXPECT_EQ(gear.previousCentrePoint.x, 1);
        EXPECT_EQ(gear.previousCentrePoint.z, 3);
        EXPECT_TRUE(gear.status.has(SkirrowGearStatus::GuardActive));
        EXPECT_TRUE(gear.status.has(SkirrowGearStatus::Boost));
        EXPECT_TRUE(gear.status.has(SkirrowGearStatus::ReversedStick));
        EXPECT_EQ(gear.status.bits() >> kSkirrowGroundKindShift & 3, 2u);
        EXPECT_EQ(gear.replay[u8(slot + 1)].holdCounter, 0) << "only a whole-ring replay marks its entries";
    }

    // The next frame's entry has none of the flags; right turns the orbit back; a divisor below 2 stays.
    pads.ports[0].held = static_cast<u16>(SkirrowButton::Right);
    arena->frameCounter = 7;
    arena->camera.lagDivisor = 0;
    arena->text.count = 0;
    arena->match.rubberBand = false;
    runReplayFrame(*arena, pads);
    EXPECT_EQ(arena->effects.sparkCount, 0);
    EXPECT_EQ(arena->camera.orbitAngle, orbit);
    EXPECT_EQ(arena->camera.lagDivisor, 0);
    EXPECT_EQ(arena->text.count, 0);
    for (const SkirrowGear& gear : arena->gears) {
        EXPECT_FALSE(gear.status.has(SkirrowGearStatus::GuardActive));
        EXPECT_FALSE(gear.status.has(SkirrowGearStatus::Boost));
        EXPECT_FALSE(gear.status.has(SkirrowGearStatus::ReversedStick));
    }

    // A replay of the whole ring marks each entry it comes to as a motion started, one frame on at hold 1.
    arena->bout.boutFrames = 300;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    const u8 next = u8(arena->bout.frameNumber + 1);
    arena->gears[0].replay[next] = {.headingWord = 0x123};
    runReplayFrame(*arena, idle);
    const SkirrowReplayEntry& marked = arena->gears[0].replay[next];
    EXPECT_EQ(marked.headingWord, 0x123 | kSkirrowReplayMotionStarted);
    EXPECT_EQ(marked.framesAdvanced, 1);
    EXPECT_EQ(marked.holdCounter, 1);
    // Its orbit is made of the frame's last three draws: the angle is the first's value, the speed the second's
    // mod 12 plus 4, turned back by bit 16 of the third. The seed, run back from the third, gives them.
    const auto before = [](u32 drawn) { return (drawn - 12345u) * 0xEEB9EB65u; };
    const auto value = [](u32 drawn) { return static_cast<s32>(drawn >> 16 & 0x7FFF); };
    std::set<bool> turnedBack;
    for (const u32 start : {5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        if (start != 5) {
            seed = start;
            setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
            runReplayFrame(*arena, idle);
        }
        const u32 third = seed, second = before(third), first = before(second);
        EXPECT_EQ(arena->camera.orbitAngle, value(first)) << start;
        const s32 speed = value(second) % 12 + 4;
        EXPECT_EQ(arena->camera.orbitSpeed, third & 0x10000 ? -speed : speed) << start;
        turnedBack.insert((third & 0x10000) != 0);
    }
    EXPECT_EQ(turnedBack.size(), 2u) << "both ways round";
}

TEST_F(ArenaStates, AShotFlyingInTheReplayStillLandsOnTheGearItWasAimedAt)
{
    // Kind 0 flies straight at 64 a frame: from z 16,400 its sixth step, 16,080 to 16,016, is the first to come
    // within gear 0's hit radius of 60.
    const auto puffs = static_cast<u8>(SkirrowProjectileMotion::Puffs);
    const auto straight = static_cast<u8>(SkirrowProjectileBehaviour::Straight);
    data.program.projectileKinds[0] = {0, 0, puffs, 30, 64, straight, 0};
    file.body.kept19 = 60;
    arena->bout.boutFrames = 100;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    arena->gears[0].replay.fill({.x = 16000, .z = 16000});
    arena->gears[1].replay.fill({.x = 16000, .z = 17000});
    const LongVector origin{16000, -28, 16400}, behind{16000, -28, 16500};
    launchSkirrowProjectile(*arena, arena->gears[1], origin, &behind, 0, 30, 0);
    for (s32 frame = 1; frame <= 5; ++frame)
        runReplayFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].hitsReceived, 0);
    runReplayFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].hitsReceived, 1);
    EXPECT_NE(arena->gears[0].hitReaction, 0);
    EXPECT_FALSE(arena->gears[1].projectiles[0].flying());
}

TEST_F(ArenaStates, AWholeRingReplayPutsItsCameraOnTheLoserAtOnce)
{
    // Side 0 went down: gear 0 is the loser, at which a replay with 255 frames left looks. Its first frame moves the
    // target the whole way there, 160 up, and the camera to 3,072 from it and 6 x 255 + 512 above it.
    arena->bout.roundOverKind = SkirrowRoundEnd::Side0Down;
    arena->bout.boutFrames = 300;
    setSkirrowArenaState(*arena, SkirrowArenaState::Replay);
    arena->gears[0].replay.fill({.x = 16000, .y = -100, .z = 16256});
    arena->gears[1].replay.fill({.x = 16600, .y = -100, .z = 16256});
    SkirrowCamera& camera = arena->camera;
    camera.target = {16256, 0, 16256};
    camera.position = {16256, -1000, 16256};
    runReplayFrame(*arena, idle);
    EXPECT_EQ(camera.target, (LongVector{16000, -260, 16256}));
    EXPECT_EQ(camera.position.y, -260 - 6 * 255 - 512);
    const s32 dx = camera.position.x - camera.target.x, dz = camera.position.z - camera.target.z;
    EXPECT_NEAR(squareRoot(dx * dx + dz * dz), 3072, 12);
}

TEST_F(ArenaStates, TheReplayCameraTurnsFromTheWinnerToTheLoserAndSinksAsTheReplayRunsOut)
{
    // Gear 0 stands at (16,000, -356, 16,512), gear 1 at (16,512, -100, 16,256). The look moves from the winner to
    // the loser by r / 256, r being 0 below 161 frames left, 16 a - 2560 to 176 and 256 from 177, and is lifted by
    // 160. The orbit is turned so that at each a the angle orbit + 16 a is a quarter turn: the camera stands 3,072
    // along x from the target, at target y - 6 a - 512, or on the ground's true surface where that is higher.
    struct Case {
        SkirrowRoundEnd end;
        s32 left;
        bool smooth;
        u32 cell;
        LongVector target;
        LongVector position;
    };
    using enum SkirrowRoundEnd;
    const u32 raisedWater = 3u << 24 | static_cast<u16>(-3000);
    const Case cases[] = {
        {Side0Down, 160, false, 0, {16512, -260, 16256}, {19584, -1732, 16256}},
        {Side0Down, 161, false, 0, {16480, -276, 16272}, {19552, -1754, 16272}},
        {Side0Down, 168, false, 0, {16256, -388, 16384}, {19328, -1908, 16384}},
        {Side0Down, 176, false, 0, {16000, -516, 16512}, {19072, -2084, 16512}},
        {Side0Down, 177, false, 0, {16000, -516, 16512}, {19072, -2090, 16512}},
        {Side1Down, 161, false, 0, {16032, -500, 16496}, {19104, -1978, 16496}},
        // A third of the way from (16,812, 40, 16,556) to the look at (16,512, -260, 16,256).
        {Side0Down, 160, true, 0, {16712, -60, 16456}, {19784, -1532, 16456}},
        {Side0Down, 160, false, raisedWater, {16512, -260, 16256}, {19584, -3000, 16256}},
    };
    arena->gears[0].position = {16000, -356, 16512};
    arena->gears[1].position = {16512, -100, 16256};
    SkirrowCamera& camera = arena->camera;
    for (const Case& c : cases) {
        arena->bout.roundOverKind = c.end;
        data.heightfield.cells.assign(kSkirrowCells, c.cell);
        arena->replay.stateCounter = c.left;
        camera.orbitSpeed = 16;
        camera.orbitAngle = 1024 - 16 * c.left;
        camera.target = {16812, 40, 16556};
        camera.position = {16256, -1000, 16256};
        replayCamera(*arena, c.smooth);
        EXPECT_EQ(camera.distance, 3072);
        EXPECT_EQ(camera.target, c.target) << int(c.end) << " " << c.left << " " << c.smooth;
        EXPECT_EQ(camera.position, c.position) << int(c.end) << " " << c.left << " " << c.smooth << " " << c.cell;
    }
}

TEST_F(ArenaStates, TheRoundResultsFirstFrameClearsWhatTheBoutLeft)
{
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    const auto leaveTheBout = [&] {
        arena->spawnEffect({16000, -200, 16256}, 1);
        arena->effects.drops[0].alive = true;
        arena->effects.debris[0].life = 20;
        arena->effects.debrisSpawnCount = 3;
        arena->voices.voices[0].active = true;
        arena->menus.description = arena->menus.lastDescription = 7;
        for (SkirrowGear& gear : arena->gears) {
            gear.position.y = gear.previousPosition.y = 100;
            gear.status.set(SkirrowGearStatus::ComputerControlled);
        }
    };
    for (const s32 counter : {149, 100}) {
        const bool first = counter == 149;
        leaveTheBout();
        arena->replay.stateCounter = counter;
        runRoundResultFrame(*arena, idle);
        EXPECT_EQ(arena->effects.effects[0].active, !first) << counter;
        EXPECT_EQ(arena->effects.drops[0].alive, !first) << counter;
        EXPECT_EQ(arena->effects.debris[0].life, first ? 0 : 20) << counter;
        EXPECT_EQ(arena->voices.voices[0].active, !first) << counter;
        EXPECT_EQ(arena->menus.description, first ? 0 : 7) << counter;
        EXPECT_EQ(arena->menus.lastDescription, first ? 0 : 7) << counter;
        EXPECT_EQ(arena->effects.debrisSpawnCount, 0) << counter;
        for (const SkirrowGear& gear : arena->gears) {
            EXPECT_EQ(gear.previousPosition.y, first ? 256 : 100) << counter;
            EXPECT_FALSE(gear.status.has(SkirrowGearStatus::ComputerControlled)) << counter;
        }
    }
}

TEST_F(ArenaStates, TheRoundResultLasts150FramesOrUntilConfirmed)
{
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    arena->replay.stateCounter = 149;
    for (s32 frame = 0; frame < 149; ++frame)
        runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->state, SkirrowArenaState::RoundResult);
    runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->state, SkirrowArenaState::RoundDecision);
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    runRoundResultFrame(*arena, pressing(SkirrowButton::Confirm));
    EXPECT_EQ(arena->state, SkirrowArenaState::RoundDecision);
}

TEST_F(ArenaStates, EffectsAgeAndRiseThroughTheReplayAndTheRoundResult)
{
    // Kind 1 lives 16 frames and rises by a speed that grows by 2 each frame.
    using Frame = void (*)(SkirrowArena&, const SkirrowPadSummary&);
    const std::pair<SkirrowArenaState, Frame> states[] = {{SkirrowArenaState::Replay, runReplayFrame},
                                                          {SkirrowArenaState::RoundResult, runRoundResultFrame}};
    for (const auto& [state, frame] : states) {
        arena->bout.boutFrames = 100;
        setSkirrowArenaState(*arena, state);
        // The round result's first frame, as the replay hands it on, clears the effects of the bout.
        if (state == SkirrowArenaState::RoundResult)
            arena->replay.stateCounter = 149;
        frame(*arena, idle);
        arena->spawnEffect({16000, -200, 16256}, 1);
        const SkirrowEffect& effect = arena->effects.effects[0];
        for (s32 n = 0; n < 3; ++n)
            frame(*arena, idle);
        EXPECT_EQ(effect.age, 3) << int(state);
        EXPECT_EQ(effect.point.y, -200 - 2 - 4 - 6) << int(state);
        for (s32 n = 0; n < 12; ++n)
            frame(*arena, idle);
        EXPECT_TRUE(effect.active) << int(state);
        frame(*arena, idle);
        EXPECT_FALSE(effect.active) << int(state);
    }
}

TEST_F(ArenaStates, TheRoundResultKeepsTheCameraItsClearanceAboveTheGround)
{
    // A draw has no winner's camera to follow; the ground is at height 0, and the camera measures from its true
    // surface over water (kind 3) and the edge (kind 1) too.
    arena->bout.roundOverKind = SkirrowRoundEnd::Draw;
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    arena->winnerCamera.clearance = 300;
    struct Case {
        u32 kind;
        s32 y, kept;
    };
    for (const Case& c : {Case{0, 0, -300}, Case{0, -1000, -1000}, Case{3, 0, -300}, Case{1, 0, -300}}) {
        data.heightfield.cells.assign(kSkirrowCells, c.kind << 24);
        arena->replay.stateCounter = 100;
        arena->camera.position = {16000, c.y, 16000};
        runRoundResultFrame(*arena, idle);
        EXPECT_EQ(arena->camera.position.y, c.kept) << c.kind << " " << c.y;
    }
}

TEST_F(ArenaStates, TheRoundResultPushesApartGearsThatStandInEachOther)
{
    // Still, on flat ground, 128 apart (a root the console's table gives exactly) with radii of 200: each is pushed
    // half of (400 - 128) x 256 along the line between them, (34,816 x 4,096) >> 20 = 136, so that they end the 400
    // of their radii apart.
    file.body.radius = 200;
    arena->bout.roundOverKind = SkirrowRoundEnd::Draw;
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    arena->replay.stateCounter = 100;
    arena->bout.groundDistance = 100;
    for (SkirrowGear& gear : arena->gears) {
        gear.position = gear.centrePoint = {gear.side() == 0 ? 16200 : 16328, 0, 16256};
        gear.bodyPoint = {gear.position.x, -56, 16256};
        gear.velocity = {};
    }
    runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].position.x, 16064);
    EXPECT_EQ(arena->gears[1].position.x, 16464);
    EXPECT_EQ(arena->gears[0].position.z, 16256);
    EXPECT_EQ(arena->gears[1].position.z, 16256);
}

TEST_F(ArenaStates, TheRoundResultMovesEachGearsPointsWithItAndRunsTheEventsOfItsMotion)
{
    // Gear 0 stands and starts motion 0, which plays a frame a frame and whose fourth frame (frame 3) hides joint 1;
    // gear 1 lies in motion 9, which has no events.
    file.animations = {{.length = 10}};
    file.present = {true};
    file.events = {{.kind = SkirrowEventKind::HideJoint, .code = 1}};
    file.eventSpans = {{{3, 3, 0}}};
    file.hasEvents = {true};
    arena->bout.roundOverKind = SkirrowRoundEnd::Side1Down;
    arena->bout.groundDistance = 5000;
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    arena->replay.stateCounter = 140;
    arena->gears[1].status.set(SkirrowGearStatus::KnockedOut);
    for (SkirrowGear& gear : arena->gears) {
        gear.model.joints.resize(2);
        gear.previousMotion = kSkirrowNone;
        gear.lastEventFrame = -1;
        gear.centrePoint = {1, 2, 3};
    }
    runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].motion, 0);
    EXPECT_EQ(arena->gears[0].model.joints[1].hidden, 0) << "its first frame has no event";
    for (const SkirrowGear& gear : arena->gears) {
        // Its joints have no parts and stand at its origin: its feet are where it stands, its head 28 above.
        EXPECT_EQ(gear.centrePoint, gear.position);
        EXPECT_EQ(gear.headPoint, (LongVector{gear.position.x, gear.position.y - 28, gear.position.z}));
    }
    for (s32 frame = 0; frame < 8; ++frame)
        runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->gears[0].model.joints[1].hidden, 1);
    EXPECT_EQ(arena->gears[1].model.joints[1].hidden, 0);
}

TEST_F(ArenaStates, TheRoundResultsStandingGearWinsOnceTheCounterIsBelow120AndTheFallenOneLies)
{
    struct Case {
        size_t fallen;
        s32 counter; ///< At the frame's start; the frame lowers it first.
        u8 standingMotion;
    };
    for (const Case& c : {Case{1, 121, 0}, Case{1, 120, 16}, Case{0, 120, 16}}) {
        setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
        arena->replay.stateCounter = c.counter;
        SkirrowGear& down = arena->gears[c.fallen];
        SkirrowGear& standing = arena->gears[1 - c.fallen];
        for (SkirrowGear& gear : arena->gears) {
            gear.status = {};
            gear.stickMagnitude = 90;
            gear.commandCount = 2;
            gear.heading = gear.headingBase = 700;
            gear.motionBonus = 5;
            gear.groundHeight = 77;
            gear.position.z = 16200;
        }
        // Already in the motions they are given, so that none starts again.
        standing.previousMotion = c.standingMotion;
        down.previousMotion = 9;
        down.status.set(SkirrowGearStatus::KnockedOut);
        arena->match.motionSpeedScale = 100;
        runRoundResultFrame(*arena, idle);
        EXPECT_EQ(standing.motion, c.standingMotion) << c.fallen << " " << c.counter;
        EXPECT_EQ(down.motion, 9) << c.fallen << " " << c.counter;
        EXPECT_TRUE(standing.status.has(SkirrowGearStatus::MotionReleased));
        EXPECT_FALSE(standing.status.has(SkirrowGearStatus::StartAtHoldOne));
        EXPECT_TRUE(down.status.has(SkirrowGearStatus::MotionReleased));
        EXPECT_TRUE(down.status.has(SkirrowGearStatus::StartAtHoldOne));
        EXPECT_EQ(arena->match.motionSpeedScale, 256);
        for (const SkirrowGear& gear : arena->gears) {
            // A step of 16 and no bonus: one frame of the motion each frame.
            EXPECT_EQ(gear.motionStep, 16);
            EXPECT_EQ(gear.motionBonus, 0);
            EXPECT_EQ(gear.framesAdvanced, 1);
            EXPECT_EQ(gear.stickMagnitude, 0);
            EXPECT_EQ(gear.commandCount, 0);
            ASSERT_NE(gear.heading, 0) << "the bout's step turns it from 700";
            EXPECT_EQ(gear.model.rotation[1], gear.heading);
            // The bout's steps still move them, from where they stood, over the flat ground.
            EXPECT_EQ(gear.previousPosition.z, 16200);
            EXPECT_EQ(gear.groundHeight, 0);
        }
    }
    // The fallen gear's motion starts held at its first frame, where its mode would hold it for 6.
    file.modes.assign(10, {6, 16});
    setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
    arena->gears[0].status = {};
    arena->gears[1].status = SkirrowGearStatus::KnockedOut;
    arena->gears[1].previousMotion = 0;
    arena->gears[1].holdCounter = 5;
    runRoundResultFrame(*arena, idle);
    EXPECT_EQ(arena->gears[1].holdCounter, 1);
    EXPECT_FALSE(arena->gears[1].status.has(SkirrowGearStatus::StartAtHoldOne));
}

TEST_F(ArenaStates, TheRoundResultSaysWhoWonByTheMatchKind)
{
    struct Case {
        SkirrowRoundEnd end;
        SkirrowMatchKind kind;
        s32 glyphs;
    };
    using enum SkirrowMatchKind;
    const Case cases[] = {
        {SkirrowRoundEnd::Draw, PlayerVersusComputer, 9},            // DRAW GAME
        {SkirrowRoundEnd::Side1Down, PlayerVersusComputer, 19},      // YOU WERE VICTORIOUS
        {SkirrowRoundEnd::Side0Down, PlayerVersusComputer, 17 + 15}, // YOU WERE DEFEATED /      BY THISTLE
        {SkirrowRoundEnd::Side0Down, ComputerVersusComputer, 12},    // COM2 VICTORY
        {SkirrowRoundEnd::Side1Down, PlayerVersusPlayer, 15},        // 1PLAYER VICTORY
        {SkirrowRoundEnd::Side1Down, Practice, 0},
    };
    for (const Case& c : cases) {
        arena->bout.roundOverKind = c.end;
        arena->match.kind = c.kind;
        setSkirrowArenaState(*arena, SkirrowArenaState::RoundResult);
        arena->text.count = 0;
        runRoundResultFrame(*arena, idle);
        EXPECT_EQ(arena->text.count, c.glyphs) << int(c.end) << " " << int(c.kind);
    }
}

TEST_F(ArenaStates, TheWinnerPageShowsTheMatchsTime)
{
    EXPECT_EQ(skirrowMatchTime(*arena, 1799), "00'59''95");
    EXPECT_EQ(skirrowMatchTime(*arena, 179999), "99'59''95");
    EXPECT_EQ(skirrowMatchTime(*arena, 1800 + 45), "01'01''49");
}

TEST_F(ArenaStates, TheWinnerIsTheGearWithMoreWinsAndItsPageToggles)
{
    arena->gears[1].roundWins = 2;
    arena->gears[0].roundWins = 1;
    setSkirrowArenaState(*arena, SkirrowArenaState::MatchWinner);
    const SkirrowWinnerView& view = arena->winnerView;
    EXPECT_EQ(view.side, 1);
    EXPECT_EQ(view.pageCounter, 1);
    EXPECT_EQ(view.offsets, (std::array<s32, 4>{1, 2, 3, 4}));
    EXPECT_EQ(view.scale, 0x1200);
    EXPECT_EQ(view.angle, -64);
    EXPECT_EQ(arena->camera.projection, 1024);
    EXPECT_EQ(arena->camera.viewDistance, 640);
    // The text page first: WINNER, LEVEL, MATCHES and TIME with their values.
    runMatchWinnerFrame(*arena, idle);
    EXPECT_GT(arena->text.count, 20);
    EXPECT_EQ(arena->text.scale, 448);
    arena->text.count = 0;
    runMatchWinnerFrame(*arena, pressing(SkirrowButton::Select));
    EXPECT_EQ(arena->text.count, 0);
    runMatchWinnerFrame(*arena, pressing(SkirrowButton::Confirm));
    EXPECT_TRUE(arena->camera.winnerPageLeaves);
    leaveMatchWinner(*arena);
    EXPECT_EQ(arena->state, SkirrowArenaState::MatchOver);
    EXPECT_EQ(arena->camera.projection, kSkirrowBoutProjection);
    EXPECT_EQ(arena->text.scale, 256);
}

TEST_F(ArenaStates, TheWinnerIsResetAsForANewRoundItsComputerPlayerWithIt)
{
    arena->resetComputerPlayer = initSkirrowAi;
    arena->match.computerLevel = 2;
    arena->gears[0].roundWins = 2;
    arena->gears[0].stickMagnitude = 77;
    arena->ai[0].targetDirection = 500;
    const u32 before = arena->seed;
    setSkirrowArenaState(*arena, SkirrowArenaState::MatchWinner);
    EXPECT_EQ(arena->gears[0].stickMagnitude, 0);
    EXPECT_EQ(arena->ai[0].targetDirection, 0);
    EXPECT_EQ(arena->ai[0].level, 2);
    EXPECT_NE(arena->seed, before) << "the computer player draws its first choice";
}

TEST_F(ArenaStates, TheSpinRunsFromMinus128To128AndGear7CannotSpin)
{
    setSkirrowArenaState(*arena, SkirrowArenaState::MatchWinner);
    SkirrowPadSummary left;
    left.ports[0].held = static_cast<u16>(SkirrowButton::Left);
    for (s32 frame = 0; frame < 200; ++frame)
        runMatchWinnerFrame(*arena, left);
    EXPECT_EQ(arena->winnerView.spinSpeed, 128);
    arena->gears[0].gearNumber = 7;
    arena->winnerView.spinSpeed = 0;
    runMatchWinnerFrame(*arena, left);
    EXPECT_EQ(arena->winnerView.spinSpeed, 0);
    // After a second player's knock-out the page reads port 2 only.
    arena->gears[0].gearNumber = 3;
    arena->bout.pauseOwner = 1;
    runMatchWinnerFrame(*arena, left);
    EXPECT_EQ(arena->winnerView.spinSpeed, 0);
    SkirrowPadSummary right;
    right.ports[1].held = static_cast<u16>(SkirrowButton::Right);
    runMatchWinnerFrame(*arena, right);
    EXPECT_EQ(arena->winnerView.spinSpeed, -1);
}

TEST_F(ArenaStates, AKnockOutsCaptionLasts61FramesThenTheReplayADrawSkipsIt)
{
    for (const bool draw : {false, true}) {
        arena->state = SkirrowArenaState::Bout;
        arena->bout.roundOver = false;
        arena->bout.roundOverFrames = 0;
        arena->gears[0].status.clear(SkirrowGearStatus::KnockedOut);
        arena->gears[1].status.set(SkirrowGearStatus::KnockedOut);
        arena->gears[0].status.set(SkirrowGearStatus::KnockedOut, draw);
        judgeSkirrowRound(*arena);
        for (s32 frame = 0; frame < 61; ++frame)
            judgeSkirrowRound(*arena);
        EXPECT_EQ(arena->state, SkirrowArenaState::Bout);
        judgeSkirrowRound(*arena);
        EXPECT_EQ(arena->state, draw ? SkirrowArenaState::RoundDecision : SkirrowArenaState::Replay);
    }
}

TEST_F(ArenaStates, AnEdgeRuleBoutLowOnHitPointsStartsTheScriptedSequence)
{
    data.program.scriptArea.assign(8, 0);
    arena->match.edgeRule = true;
    arena->gears[0].maximumHitPoints = 255;
    arena->gears[0].hitPoints = 97;
    judgeSkirrowRound(*arena);
    EXPECT_FALSE(arena->tutorial.sequenceRunning);
    arena->gears[0].hitPoints = 96;
    judgeSkirrowRound(*arena);
    EXPECT_TRUE(arena->tutorial.sequenceRunning);
    EXPECT_FALSE(arena->bout.fightOn);
}

TEST_F(ArenaStates, TheStartCameraLiesWhereItsThreeDrawsPutIt)
{
    for (u32 start = 0; start < 50; ++start) {
        seed = start;
        placeSkirrowStartCamera(*arena);
        const SkirrowCamera& camera = arena->camera;
        const s32 dx = camera.position.x - 16384, dz = camera.position.z - 16384;
        const s32 distance = squareRoot(dx * dx + dz * dz);
        EXPECT_GE(distance, 2048 - 4);
        EXPECT_LE(distance, 2048 + 8191 + 4);
        EXPECT_LE(camera.position.y, -1024);
        EXPECT_GE(camera.position.y, -1024 - 2047);
        EXPECT_EQ(camera.lagDivisor, 64);
        EXPECT_EQ(camera.lift, 64);
        EXPECT_EQ(camera.distance, 256);
        EXPECT_EQ(camera.turnOffset, 1024);
    }
    // Three draws of the seed.
    seed = 0;
    placeSkirrowStartCamera(*arena);
    u32 expected = 0;
    for (s32 i = 0; i < 3; ++i)
        expected = expected * 1103515245u + 12345u;
    EXPECT_EQ(seed, expected);
}

TEST_F(ArenaStates, TheFollowCameraNeverEndsWithin512OfItsGear)
{
    arena->winnerCamera = {0, 0, 0, 0};
    arena->camera.position = arena->gears[0].position;
    for (s32 frame = 0; frame < 30; ++frame) {
        followCamera(*arena, arena->gears[0]);
        const s64 dx = arena->camera.position.x - arena->gears[0].position.x;
        const s64 dy = arena->camera.position.y - arena->gears[0].position.y;
        const s64 dz = arena->camera.position.z - arena->gears[0].position.z;
        EXPECT_GE(dx * dx + dy * dy + dz * dz, 512 * 512);
    }
}

TEST_F(ArenaStates, TheTutorialsFightingViewKeepsItsSide)
{
    arena->script.tutorialCamera = 0;
    arena->camera.lagDivisor = 1;
    arena->camera.position = {16256, -500, 15000};
    tutorialCamera(*arena);
    const bool side = arena->camera.sideFlag;
    const s32 z = arena->camera.position.z;
    EXPECT_LT(z, 16256);
    // The gears swap places: the camera stays on its side of them.
    std::swap(arena->gears[0].position, arena->gears[1].position);
    tutorialCamera(*arena);
    EXPECT_NE(arena->camera.sideFlag, side);
    EXPECT_LT(arena->camera.position.z, 16256);
    EXPECT_EQ(arena->camera.lagDivisor, 100);
}

struct TutorialCameraCase {
    u8 mode;
    LongVector position, target;
    LongVector wantedPosition, wantedTarget;
    s32 heightOffset;
};

// Gear 0 stands at (16000, -40, 16256) with its head at (16000, -200, 16256), gear 1 at x 16512; headings 1408 and
// 1792 put the close view's place and the front view's along z. Steps are divided outward: -255 / 4 is -64, 33 / 16
// is 3, -141 / 70 is -3, 768 / 70 is 11; the low close view is then held 192 above the ground.
TEST_F(ArenaStates, EachTutorialCameraMovesByItsOwnRule)
{
    const TutorialCameraCase cases[] = {
        {1, {15000, -700, 15000}, {16255, -500, 16001}, {15000, -700, 15000}, {16191, -425, 16065}, 0},
        {2, {15000, -700, 15000}, {16255, -500, 16001}, {15000, -700, 15000}, {16320, -425, 16065}, 0},
        {3, {16141, -1000, 16393}, {16017, -233, 16256}, {16138, -989, 16395}, {16015, -230, 16256}, 160},
        {4, {16141, -100, 16393}, {16017, -233, 16256}, {16138, -192, 16395}, {16015, -230, 16256}, 128},
        {5, {15000, -700, 15000}, {0, 0, 0}, {16512, -248, 16480}, {16512, -232, 16256}, 0},
    };
    arena->gears[0].headPoint = {16000, -200, 16256};
    arena->gears[0].heading = 1408;
    arena->gears[1].heading = 1792;
    for (const TutorialCameraCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode});
        arena->script.tutorialCamera = c.mode;
        arena->camera.position = c.position;
        arena->camera.target = c.target;
        arena->camera.heightOffset = -1;
        tutorialCamera(*arena);
        EXPECT_EQ(arena->camera.position, c.wantedPosition);
        EXPECT_EQ(arena->camera.target, c.wantedTarget);
        if (c.mode != 5) {
            EXPECT_EQ(arena->camera.heightOffset, c.heightOffset);
        }
    }
    // Any other mode leaves the camera alone.
    arena->script.tutorialCamera = 6;
    const SkirrowCamera before = arena->camera;
    tutorialCamera(*arena);
    EXPECT_EQ(arena->camera.position, before.position);
    EXPECT_EQ(arena->camera.target, before.target);
}

} // namespace
} // namespace corvath
