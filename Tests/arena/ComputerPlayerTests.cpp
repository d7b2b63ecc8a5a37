/*
 * Puts the computer player's decision code through single steps and whole frames in an arena built
 * in memory. The fixture makes gear 1 the computer and gear 0 its opponent; a test sets distances,
 * status and AI fields, calls a step, and reads back the state, the stick or the queued commands.
 * The arena draws from the fixture's own seed variable, so a test can set it, count the draws
 * taken, or copy it beforehand and replay them with nextRandom. A replay has to repeat the draws
 * in the order the step takes them, or every later expectation shifts.
 */
#include "Formats/ArctangentMaker.h"
#include "arena/bout/SkirrowAiChoices.h"
#include "arena/bout/SkirrowComputerPlayer.h"
#include "arena/data/SkirrowData.h"
#include "base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvath {
namespace {

struct ComputerPlayer : testing::Test {
    ComputerPlayer()
    {
        data.heightfield.cells.assign(kSkirrowCells, 0);
        data.program.arctangents = sample::makeArctangentTable();
        // The arena goes on reading data after this, which lets tests change program tables later
        // without building it again.
        arena = std::make_unique<SkirrowArena>(data, seed);
        for (SkirrowGear& gear : arena->gears) {
            gear.tableEntry = &entry;
            gear.file = &file;
            gear.hitPoints = gear.maximumHitPoints = 300;
            gear.nearestProjectileDistance = 65536;
        }
        gear().status.set(SkirrowGearStatus::ComputerControlled);
        arena->bout.groundDistance = 3000;
    }

    SkirrowGear& gear() { return arena->gears[1]; }
    SkirrowGear& opponent() { return arena->gears[0]; }
    SkirrowAi& ai() { return arena->ai[1]; }
    SkirrowAiTurn turn() { return aiTurn(*arena, gear()); }

    // Taking the commands empties the queue, so a second call without a step between them returns
    // nothing. Tests rely on this to tell one action's commands from the next.
    std::vector<u8> queued()
    {
        std::vector<u8> commands;
        while (gear().commandsPending != 0)
            commands.push_back(static_cast<u8>(gear().takeCommand()));
        return commands;
    }

    /// How many draws `step` takes from the seed.
    template <typename Step>
    s32 drawsOf(Step step)
    {
        const u32 before = seed;
        step();
        u32 walk = before;
        for (s32 n = 0; n < 1000; ++n) {
            if (walk == seed)
                return n;
            nextRandom(walk);
        }
        return -1;
    }

    // These stand before the arena because it uses data and seed, and its gears point at entry and
    // file. Members are destroyed in reverse order, so the arena goes first.
    SkirrowData data;
    SkirrowGearTableEntry entry;
    SkirrowGearFile file;
    u32 seed = 12345;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(ComputerPlayer, ARerollDrawsSixOrSevenTimesAndKeepsTheHighBits)
{
    // The upper bits and PracticeGuard are set beforehand to show that a reroll leaves bits 13 and
    // up as they were.
    ai().decisionBits = 0xFFFF0000u | static_cast<u32>(SkirrowAiBit::PracticeGuard);
    ai().profile = {0, 0, 0, 0};
    u32 replay = seed;
    SkirrowAiTurn none = turn();
    EXPECT_EQ(drawsOf([&] { rerollAiBits(none); }), 6);
    // The low byte of the decision bits comes from the sixth draw, so the replay throws five away
    // before comparing.
    for (int n = 0; n < 5; ++n)
        nextRandom(replay);
    EXPECT_EQ(ai().decisionBits & 0xFFFFE000u, 0xFFFF0000u | static_cast<u32>(SkirrowAiBit::PracticeGuard));
    EXPECT_EQ(ai().has(SkirrowAiBit::Profile0), false);
    EXPECT_EQ(ai().decisionBits & 0xFF, static_cast<u32>(nextRandom(replay) & 0xFF));

    // With the four profile values at 256 the reroll takes one draw more, and the three profile
    // bits checked here come out set.
    ai().profile = {256, 256, 256, 256};
    SkirrowAiTurn all = turn();
    EXPECT_EQ(drawsOf([&] { rerollAiBits(all); }), 7);
    EXPECT_TRUE(ai().has(SkirrowAiBit::Profile0));
    EXPECT_TRUE(ai().has(SkirrowAiBit::Profile1));
    EXPECT_TRUE(ai().has(SkirrowAiBit::Profile2));
}

// One setting of both gears and the answer wantsStrike must give for it. The draw count is part of
// the result: a condition tested in another order could give the same answer and still shift the
// later random choices.
struct StrikeCase {
    std::array<s32, 4> profile;
    s16 heat, hitPoints, opponentHitPoints;
    bool opponentDown;
    bool wants;
    s32 draws;
};

// The profile's first byte, times 20, decides whether the heat and hit points are weighed at all.
TEST_F(ComputerPlayer, WantsStrikeWeighsHeatHitPointsAndTheOpponent)
{
    // Neighbouring rows stand on either side of a limit. At 300 hit points and no heat, an
    // opponent on 38 is worth a strike and one on 37 is not. At heat 4000, 170 against 100
    // strikes, while 150 against 100 and 170 against 200 do not. The second row strikes on the
    // last profile value alone and needs a third draw for it.
    const StrikeCase cases[] = {
        {{0, 0, 0, 0}, 0, 300, 300, false, false, 2},      {{0, 0, 0, 13}, 0, 300, 300, false, true, 3},
        {{13, 0, 0, 0}, 0, 300, 300, false, true, 2},      {{13, 0, 256, 0}, 0, 300, 300, true, false, 2},
        {{13, 0, 256, 0}, 0, 300, 38, false, true, 2},     {{13, 0, 256, 0}, 0, 300, 37, false, false, 2},
        {{13, 0, 256, 0}, 0, 300, 30, false, false, 2},    {{13, 0, 256, 0}, 4000, 150, 100, false, false, 2},
        {{13, 0, 256, 0}, 4000, 170, 100, false, true, 3}, {{13, 0, 256, 0}, 4000, 170, 200, false, false, 2},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "heat " << c.heat << " hp " << c.hitPoints << "/" << c.opponentHitPoints);
        ai().profile = c.profile;
        gear().heat = c.heat;
        gear().heatReserve = 1152;
        gear().hitPoints = c.hitPoints;
        opponent().hitPoints = c.opponentHitPoints;
        opponent().motionState = c.opponentDown ? SkirrowMotionState::Down : SkirrowMotionState::Standing;
        SkirrowAiTurn t = turn();
        bool wants = false;
        EXPECT_EQ(drawsOf([&] { wants = wantsStrike(t); }), c.draws);
        EXPECT_EQ(wants, c.wants);
    }
}

TEST_F(ComputerPlayer, SpecialMovesAreChosenAmongThoseTheGearMayUse)
{
    SkirrowAiTurn t = turn();
    // An arbitrary value that shows the timer is left untouched when no move can be chosen.
    ai().timer = 77;
    EXPECT_FALSE(trySpecialMove(t));
    EXPECT_EQ(ai().timer, 77) << "without special moves nothing happens";
    EXPECT_FALSE(tryStrikeOrSpecial(t) && gear().commandsPending != 0);

    // Move 4 is the only one both allowed and ranged; the gear claims two, so every other draw finds none.
    entry.specialStrengths[4] = 9;
    // Move 6 has a strength but no ranged flag, so it must not be picked although the gear may use
    // it.
    entry.specialStrengths[6] = 9;
    file.moveFlags[4].ranged = 1;
    data.program.specialMoveCommands[4] = {2, 0, 3};
    gear().rangedMoveCount = 2;
    s32 withCommands = 0, without = 0;
    for (int n = 0; n < 40; ++n) {
        ai().timer = 0;
        EXPECT_TRUE(trySpecialMove(t));
        // The timer is set whether or not a move was found, so a draw that finds none still costs
        // the computer its wait.
        EXPECT_GE(ai().timer, 41 - 20 * ai().level);
        const std::vector<u8> commands = queued();
        if (commands.empty()) {
            ++without;
        } else {
            ++withCommands;
            // The zero in the row {2, 0, 3} is skipped and does not end the row, so 2 and 3 are
            // both queued.
            EXPECT_EQ(commands, (std::vector<u8>{2, 3}));
        }
    }
    EXPECT_GT(withCommands, 0);
    EXPECT_GT(without, 0);

    // The move column shifts the flag and command rows by one.
    arena->match.rangedMovesByOwnState = true;
    // The strength stays in row 4 while the flag and the commands move to row 5. Getting {4}
    // therefore shows that only the last two lookups are shifted.
    file.moveFlags[4].ranged = 0;
    file.moveFlags[5].ranged = 1;
    data.program.specialMoveCommands[5] = {4, 0, 0};
    gear().rangedMoveCount = 1;
    trySpecialMove(t);
    EXPECT_EQ(queued(), (std::vector<u8>{4}));
}

TEST_F(ComputerPlayer, TheStickRampsAndTurnsSixtyFourAStepOrByACoinWhenOpposite)
{
    gear().acceleration = 16;
    gear().deceleration = 30;
    ai().targetMagnitude = 255;
    ai().targetDirection = 100;
    gear().stickDirection = 0;
    SkirrowAiTurn t = turn();
    stepAiMovement(t);
    // One step adds twice the acceleration: 0 + 2 * 16 = 32, and the second step brings it to 64.
    // Braking then takes off 40 at a deceleration of 30, leaving 24.
    EXPECT_EQ(gear().stickMagnitude, 32);
    EXPECT_EQ(gear().stickDirection, 64);
    stepAiMovement(t);
    EXPECT_EQ(gear().stickDirection, 100) << "the step stops at the target";
    gear().status.set(SkirrowGearStatus::Braking);
    stepAiMovement(t);
    EXPECT_EQ(gear().stickMagnitude, 64 - 40);
    EXPECT_EQ(gear().stickAngleOffset, 0);

    std::vector<s32> ways;
    for (u32 s = 1; s <= 8; ++s) {
        seed = s;
        // 2148 is 100 + 2048, half of the 4096 units in a turn away from the target, so neither
        // way round is shorter. A step of 64 lands on 2084 or 2212, and the eight seeds have to
        // produce both.
        gear().stickDirection = 2148;
        stepAiMovement(t);
        ways.push_back(gear().stickDirection);
    }
    EXPECT_NE(std::ranges::count(ways, 2084), 0);
    EXPECT_NE(std::ranges::count(ways, 2212), 0);
}

TEST_F(ComputerPlayer, AnEasyHoldNeverRetreatsButGuardsOnOneByteInSix)
{
    ai().state = SkirrowAiState::Hold;
    ai().level = 0;
    ai().timer = 100;
    arena->bout.groundDistance = 300;
    opponent().actionState = SkirrowActionState::Attacking;
    opponent().motionState = SkirrowMotionState::Walking;
    // 12 is divisible by six and 13 is not, so the guard goes up for the first byte and stays down
    // for the second.
    for (u8 byte : {u8{12}, u8{13}}) {
        ai().decisionBits = byte;
        // Cleared before each run, or the guard raised for byte 12 would still be up when byte 13
        // is checked.
        gear().status.clear(SkirrowGearStatus::GuardHeld);
        runSkirrowAi(*arena, gear(), 0);
        EXPECT_EQ(ai().state, SkirrowAiState::Hold);
        EXPECT_EQ(gear().status.has(SkirrowGearStatus::GuardHeld), byte % 6 == 0) << int(byte);
    }
    // At level 1 the same hold retreats.
    ai().decisionBits = 0;
    runSkirrowAi(*arena, gear(), 1);
    EXPECT_EQ(ai().state, SkirrowAiState::Retreat);
}

TEST_F(ComputerPlayer, AHoldStartsFromItsFirstPhaseWithATimerByLevelAndRules)
{
    // The expected times fit 150 less 30 a level under the Game rules and 35 less 5 a level under
    // Basic: level 2 gives 150 - 60 = 90, and level 1 gives 35 - 5 = 30.
    for (const auto& [rules, level, timer] : {std::tuple{SkirrowRules::Game, 0, 150},
                                              {SkirrowRules::Game, 2, 90},
                                              {SkirrowRules::Basic, 0, 35},
                                              {SkirrowRules::Basic, 1, 30}}) {
        arena->match.rules = rules;
        ai().level = static_cast<u8>(level);
        ai().state = SkirrowAiState::Approach;
        // Left over from an earlier hold, so that the check for phase 0 proves enterHold resets
        // it.
        ai().holdPhase = 1;
        SkirrowAiTurn t = turn();
        enterHold(t);
        EXPECT_EQ(ai().state, SkirrowAiState::Hold);
        EXPECT_EQ(ai().holdPhase, 0);
        EXPECT_EQ(ai().timer, timer) << int(rules) << " " << level;
    }
}

TEST_F(ComputerPlayer, ARoundStartsTheComputerInOneOfThreeStates)
{
    entry.computerProfile = {10, 20, 30, 40};
    gear().heatReserve = 1152;
    arena->match.computerLevel = 2;
    std::array<s32, 4> seen{};
    for (u32 s = 1; s <= 30; ++s) {
        seed = s;
        initSkirrowAi(*arena, gear());
        // The limit is what the heat reserve leaves of 4096: 4096 - 1152 = 2944. Basic rules,
        // tried at the end, take off half the reserve: 4096 - 576 = 3520.
        EXPECT_EQ(ai().heatLimit, 4096 - 1152);
        EXPECT_EQ(ai().profile, (std::array<s32, 4>{10, 20, 30, 40}));
        EXPECT_EQ(ai().level, 2);
        EXPECT_EQ(gear().commandsPending, 0);
        // Tallies the starting states by number. Over thirty seeds the first three must each turn
        // up and the fourth must not.
        ++seen[static_cast<size_t>(ai().state)];
        if (ai().state == SkirrowAiState::Hold) {
            EXPECT_EQ(ai().timer, 150 - 60);
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[3], 0);

    arena->match.rules = SkirrowRules::Basic;
    initSkirrowAi(*arena, gear());
    EXPECT_EQ(ai().heatLimit, 4096 - 576);
}

TEST_F(ComputerPlayer, TheEdgeRuleTurnsTheSideOneGearFromTheEdge)
{
    arena->match.edgeRule = true;
    // The bearing is subtracted from both headings expected below, giving 2948 and 1948, because
    // the target direction is held relative to it.
    arena->bout.bearing = 100;
    gear().position = {16300, 0, 16300};
    SkirrowAiTurn t = turn();
    EXPECT_TRUE(applyEdgeRule(t)) << "x and z past 16,256 count as the edge";
    EXPECT_EQ(ai().targetDirection, 3072 - 100) << "an eighth of a turn from the centre";
    EXPECT_EQ(ai().targetMagnitude, 255);
    gear().position = {16300, 0, 16260};
    EXPECT_TRUE(applyEdgeRule(t));
    EXPECT_EQ(ai().targetDirection, 2048 - 100);

    // Now the computer stands clear of the edge and the opponent is on it. The rule still applies,
    // and the distance of the opponent's nearest projectile settles the boost.
    gear().position = {16000, 0, 16000};
    opponent().position = {16300, 0, 16300};
    gear().nearestProjectileDistance = 65536;
    opponent().nearestProjectileDistance = 1000;
    EXPECT_TRUE(applyEdgeRule(t));
    EXPECT_TRUE(ai().boost);
    EXPECT_EQ(gear().stickDirection, 2048);
    opponent().nearestProjectileDistance = 3000;
    ai().boost = false;
    EXPECT_TRUE(applyEdgeRule(t));
    EXPECT_FALSE(ai().boost) << "between 2,047 and 4,096 nothing changes";

    // The gear on side 0 stands on the edge here and still gets false, so its turn would go on to
    // the ordinary decisions.
    SkirrowAiTurn side0 = aiTurn(*arena, opponent());
    EXPECT_FALSE(applyEdgeRule(side0));
}

TEST_F(ComputerPlayer, PracticePartnersActOnTheirTimers)
{
    arena->match.kind = SkirrowMatchKind::Practice;
    gear().status.clear(SkirrowGearStatus::ComputerControlled);
    arena->match.practiceBehaviour = static_cast<u8>(PracticeBehaviour::Controller2);
    arena->lastPracticeBehaviour = 0;
    gear().baseStickAngleOffset = 100;
    tickPracticeAi(*arena, gear());
    EXPECT_FALSE(gear().status.has(SkirrowGearStatus::ComputerControlled));
    // The partner's stick is turned half a turn from its base offset: 100 + 2048 = 2148.
    EXPECT_EQ(gear().stickAngleOffset, 2148);

    arena->match.practiceBehaviour = static_cast<u8>(PracticeBehaviour::OnGuard);
    tickPracticeAi(*arena, gear());
    EXPECT_TRUE(gear().status.has(SkirrowGearStatus::ComputerControlled));
    EXPECT_TRUE(gear().status.has(SkirrowGearStatus::GuardHeld));
    EXPECT_EQ(ai().timer, 30);
    // The tick that raised the guard set the timer to 30. Thirty more run it down with the guard
    // still up, and the one after lowers it and sets 60.
    for (int frame = 0; frame < 30; ++frame)
        tickPracticeAi(*arena, gear());
    EXPECT_TRUE(gear().status.has(SkirrowGearStatus::GuardHeld)) << "held while the timer runs";
    tickPracticeAi(*arena, gear());
    EXPECT_FALSE(gear().status.has(SkirrowGearStatus::GuardHeld));
    EXPECT_EQ(ai().timer, 60);

    // The timer still stands at 60 from the guard, yet the jumper acts on this very tick: a change
    // of behaviour does not wait for the old timer.
    arena->match.practiceBehaviour = static_cast<u8>(PracticeBehaviour::MagicJumper);
    tickPracticeAi(*arena, gear());
    EXPECT_EQ(queued(), (std::vector<u8>{4, 3}));
    EXPECT_EQ(ai().timer, 60);

    // The battles run the computer at the COM level unless the style's own level is asked for.
    arena->match.practiceBehaviour = static_cast<u8>(PracticeBehaviour::HardBattle);
    arena->match.computerLevel = 0;
    tickPracticeAi(*arena, gear());
    EXPECT_EQ(ai().level, 0);
    arena->match.practiceComputerAtStyleLevel = true;
    tickPracticeAi(*arena, gear());
    EXPECT_EQ(ai().level, 2);
}

// Approach waits out its first frame, then picks a heading within a quarter turn of the opponent by a draw and a
// time by another; close in, it attacks, and in an edge-rule bout it holds off an opponent on the edge.
TEST_F(ComputerPlayer, AnApproachHeadsForTheOpponentOnItsTimerAndAttacksWhenClose)
{
    // Both gears start short of the edge at 16,256, so the edge rule cannot step in before the
    // last part moves the opponent there.
    gear().position = opponent().position = {16000, 0, 16000};
    ai().level = 1;
    ai().profile = {0, 0, 0, 0};
    SkirrowAiTurn t = turn();
    enterApproach(t);
    ASSERT_EQ(ai().state, SkirrowAiState::Approach);
    const u8 repeats = ai().repeats;
    EXPECT_GE(repeats, 1);
    EXPECT_LE(repeats, 4);

    EXPECT_EQ(drawsOf([&] { runSkirrowAi(*arena, gear(), 1); }), 0);
    EXPECT_EQ(ai().timer, -1);
    EXPECT_EQ(ai().targetMagnitude, 0);

    // The seed and the Profile1 bit are copied before the frame that uses them, since the replay
    // needs the values the frame started with.
    u32 replay = seed;
    const bool longer = ai().has(SkirrowAiBit::Profile1);
    runSkirrowAi(*arena, gear(), 1);
    // Remainders 0 to 1535 give headings from -768 to 767. The next draw is the time, at least 10
    // frames, less the one this frame has already used.
    EXPECT_EQ(ai().targetDirection, nextRandom(replay) % 1536 - 768);
    EXPECT_EQ(ai().timer, nextRandom(replay) % (longer ? 120 : 100) + 10 - 1);
    EXPECT_EQ(ai().targetMagnitude, 255);
    EXPECT_EQ(ai().repeats, repeats - 1);
    EXPECT_EQ(ai().state, SkirrowAiState::Approach);

    // The timer drawn above is still running, so closeness alone ends the approach.
    arena->bout.groundDistance = 383;
    runSkirrowAi(*arena, gear(), 1);
    EXPECT_EQ(ai().state, SkirrowAiState::Attack);

    arena->bout.groundDistance = 3000;
    enterApproach(t);
    arena->match.edgeRule = true;
    opponent().position = {16300, 0, 16300};
    runSkirrowAi(*arena, gear(), 1);
    EXPECT_EQ(ai().state, SkirrowAiState::Hold);
    EXPECT_EQ(ai().timer, 30 * (2 - 1) + 90);
}

// One partner at one distance, with what its first tick must leave behind. In a row with a span
// the timer field is not compared, because the time is worked out from the replayed draws.
struct PracticeCase {
    PracticeBehaviour behaviour;
    s32 groundDistance;
    /// -1: an attack burst, drawn as `startAttack` draws it.
    std::vector<s32> commands;
    s16 timer;
    s16 targetMagnitude;
    /// The wandering ones turn toward a drawn direction, from this over 1,536, for a drawn time under `span`.
    s32 from = 0, span = 0;
};

// The first frame of each partner: a timed one acts at once, then waits its timer out; the chasers wander by two
// draws or stop where they have what they want.
TEST_F(ComputerPlayer, EachPracticePartnerActsByItsOwnRule)
{
    using enum PracticeBehaviour;
    // The wanderers' ranges face opposite ways. GiveChase starts at -768 and so is centred on the
    // opponent; RunAway starts at 1280 and reaches 2815, centred on half a turn away.
    const PracticeCase cases[] = {
        {Bystander, 3000, {}, 1, 0},
        {UpAndAtEm, 3000, {-1}, 10, 0},
        {Slowpoke, 3000, {-1}, 30, 0},
        {MagicFirer, 3000, {3}, 60, 0},
        {Kangaroo, 3000, {4}, 60, 0},
        {BackDash, 400, {5}, 60, 0},
        {BackDash, 600, {}, 60, 0},
        {GiveChase, 200, {}, 1, 0},
        {GiveChase, 3000, {}, -1, 255, -768, 120},
        {RunAway, 3000, {}, 1, 0},
        {RunAway, 1000, {}, -1, 255, 1280, 50},
    };
    for (const PracticeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << int(c.behaviour) << " at " << c.groundDistance);
        arena->match.kind = SkirrowMatchKind::Practice;
        arena->match.practiceBehaviour = static_cast<u8>(c.behaviour);
        // Matches none of the behaviours, so each row starts as a fresh choice. Without it the
        // second row of a pair such as BackDash would carry on with the first row's timer.
        arena->lastPracticeBehaviour = 0xFF;
        arena->bout.groundDistance = c.groundDistance;
        gear().status.set(SkirrowGearStatus::OnGround);
        opponent().status.set(SkirrowGearStatus::OnGround);
        gear().flushCommands();
        u32 replay = seed;
        tickPracticeAi(*arena, gear());

        std::vector<s32> expected = c.commands;
        if (expected == std::vector<s32>{-1}) {
            // The first draw sets the length of the burst: 0 or 1 gives one command, 2 to 4 two, 5
            // to 9 three. Each command then takes a draw of its own, odd for 2 and even for 1.
            const s32 r = nextRandom(replay) % 10;
            expected.clear();
            for (s32 n = 0; n < 1 + (r > 1) + (r > 4); ++n)
                expected.push_back((nextRandom(replay) & 1) != 0 ? 2 : 1);
        }
        std::vector<s32> commands;
        for (const u8 command : queued())
            commands.push_back(command);
        EXPECT_EQ(commands, expected);
        EXPECT_EQ(ai().targetMagnitude, c.targetMagnitude);
        if (c.span != 0) {
            EXPECT_EQ(ai().targetDirection, nextRandom(replay) % 1536 + c.from);
            // Unlike in an approach, the drawn time is still whole after the tick that set it.
            EXPECT_EQ(ai().timer, nextRandom(replay) % c.span + 10);
        } else {
            EXPECT_EQ(ai().timer, c.timer);
        }
        if (!c.commands.empty()) {
            for (s32 frame = 0; frame < c.timer; ++frame)
                tickPracticeAi(*arena, gear());
            EXPECT_TRUE(queued().empty()) << "nothing while the timer runs";
            tickPracticeAi(*arena, gear());
            EXPECT_FALSE(queued().empty()) << "again when it runs out";
        }
    }
}

// The easy and normal battles run the computer at the COM level, or at their own with the setting.
TEST_F(ComputerPlayer, ThePracticeBattlesTakeTheirLevelFromTheSettingOrTheMenu)
{
    arena->match.kind = SkirrowMatchKind::Practice;
    // Differs from both battles' own levels, 0 and 1, so each check can tell which source the
    // level came from.
    arena->match.computerLevel = 2;
    for (const auto& [behaviour, own] :
         {std::pair{PracticeBehaviour::EasyBattle, 0}, {PracticeBehaviour::NormalBattle, 1}}) {
        arena->match.practiceBehaviour = static_cast<u8>(behaviour);
        arena->match.practiceComputerAtStyleLevel = false;
        tickPracticeAi(*arena, gear());
        EXPECT_EQ(ai().level, 2);
        // Switched on without changing the behaviour, which shows that the level is taken again on
        // a later tick and not just when the partner is chosen.
        arena->match.practiceComputerAtStyleLevel = true;
        tickPracticeAi(*arena, gear());
        EXPECT_EQ(ai().level, own);
    }
}

TEST_F(ComputerPlayer, AStrikeJumpsFirstFromTheEdgeOrInARubberBandBout)
{
    SkirrowAiTurn t = turn();
    strike(t);
    EXPECT_EQ(queued(), (std::vector<u8>{3}));
    // The ground kind is a number packed into the status word above kSkirrowGroundKindShift, not a
    // flag of its own, so it is put in through the raw bits. The turn made earlier still serves,
    // as the strike reads the status when it is called.
    gear().status = Flags<SkirrowGearStatus>::fromBits(gear().status.bits() | 1u << kSkirrowGroundKindShift);
    strike(t);
    EXPECT_EQ(queued(), (std::vector<u8>{4, 3}));
}

} // namespace
} // namespace corvath
