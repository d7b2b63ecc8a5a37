/*
 * Runs whole frames of the arena on the sample disc's data and checks the state they leave behind.
 * The fixture loads the data, seats gears 0 and 1 and gives each test a fresh arena; a test then
 * starts a round, sets the few fields it needs and ticks frame by frame. Many tests set the
 * countdown to 1 and run one frame to reach the fight without waiting out the captions. Results
 * are read straight from the arena, so they depend on which frame a change becomes visible in.
 */
#include "Game/Arena.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "arena/bout/SkirrowArenaFrame.h"
#include "arena/bout/SkirrowBoutFrame.h"
#include "arena/bout/SkirrowRoundJudge.h"
#include "arena/bout/SkirrowRoundStart.h"
#include "arena/data/SkirrowData.h"
#include "arena/menus/SkirrowMenus.h"
#include "arena/state/SkirrowFlameField.h"
#include "disc/identity/DiscRelease.h"
#include "graphics/model/MdlModel.h"
#include "kernel/geometry/SquareRoot.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace corvath {
namespace {

using sample::require;

/// The sample's two gears in a bout of the sample disc's arena.
struct ArenaFrame : testing::Test {
    // `disc` and `seed` are initialised before this body runs. The data must be loaded before the
    // arena is made from it, and both gear files must be read before `setGear` takes them.
    ArenaFrame()
    {
        data = require(loadSkirrowData(disc.image, disc.index, disc.executable, DiscRelease::UsaDisc1));
        for (const u8 gear : {0, 1})
            files[gear] = require(readSkirrowGearFile(disc.image, disc.index, gear));
        arena = std::make_unique<SkirrowArena>(*data, seed);
        for (const u8 side : {0, 1})
            EXPECT_OK(arena->setGear(side, side, files[side], data->gearTable[side], parts(files[side])));
    }

    static std::vector<MdlPart> parts(const SkirrowGearFile& file)
    {
        // The model lies inside the gear's file, at the offset that the file gives.
        return require(readMdlModel(ByteSpan(file.bytes).subspan(file.modelOffset))).parts;
    }

    // Joins the lines in use, each closed by "|", so an empty line still shows as a lone "|" and
    // "" means no lines at all. The text is the raw pattern: "%d" stays, because the numbers are
    // kept beside it in the line.
    std::string captionText() const
    {
        std::string text;
        for (u8 line = 0; line < arena->captions.count; ++line)
            text += std::string(arena->captions.lines[line].text) + "|";
        return text;
    }

    // Without records a frame runs with no new input, which is not the same as a record whose pads
    // are missing: that one can pause the bout.
    void frame(std::span<const SkirrowInput> records = {}) { tickSkirrowArena(*arena, {.records = records}); }

    const sample::OpenedDisc disc = test::openSampleDisc();
    std::unique_ptr<SkirrowData> data;
    // The gears go on reading these files after `setGear`, so a test can change a file's events in
    // place. Members are destroyed in reverse order, so the arena goes before the files and data
    // it points into.
    std::array<SkirrowGearFile, 2> files;
    u32 seed = 33;
    std::unique_ptr<SkirrowArena> arena;
};

TEST_F(ArenaFrame, ARoundCountsDownFrom90ThroughItsCaptionsToTheFight)
{
    // The gears start 256 units to either side of the centre at 16,256.
    startSkirrowRound(*arena);
    EXPECT_EQ(arena->gears[0].position, (LongVector{16000, 0, 16256}));
    EXPECT_EQ(arena->gears[1].position, (LongVector{16512, 0, 16256}));
    EXPECT_EQ(arena->gears[0].hitPoints, 300);
    EXPECT_EQ(arena->gears[1].hitPoints, 300);
    std::map<s32, std::string> shown;
    std::map<s32, size_t> glyphs;
    for (s32 countdown = 90; countdown > 0; --countdown) {
        ASSERT_EQ(arena->bout.countdown, countdown);
        frame();
        // Stored under the countdown as it stood before the frame, so `shown[29]` is the frame
        // that turns 29 into 28 and calls the fight.
        shown[countdown] = captionText();
        glyphs[countdown] = arena->screenList.size();
        EXPECT_EQ(arena->bout.fightOn, countdown <= 29) << countdown;
    }
    EXPECT_EQ(shown[90], "ROUND %d|");
    EXPECT_EQ(shown[60], "ROUND %d|");
    EXPECT_EQ(shown[59], "READY|");
    EXPECT_EQ(shown[30], "READY|");
    EXPECT_EQ(shown[29], "FIGHT!!|");
    EXPECT_EQ(shown[1], "FIGHT!!|");
    // Written in the arena's font: "ROUND 1" and "FIGHT!!" are seven glyphs, "READY" five.
    EXPECT_EQ(glyphs[90], 7u);
    EXPECT_EQ(glyphs[59], 5u);
    EXPECT_EQ(glyphs[29], 7u);
    frame();
    EXPECT_EQ(captionText(), "");
    // The caption count is 0 by now, but the line keeps the place it was last given.
    EXPECT_EQ(arena->captions.lines[0].x, 160);
    // Counted from the frame after the one that called the fight.
    EXPECT_EQ(arena->bout.elapsedFrames, 29);
}

TEST_F(ArenaFrame, PracticeAndTheRubberBandHaveTheirOwnCaptions)
{
    // The match must be set up before the round starts, since the start clears the readout.
    arena->match.kind = SkirrowMatchKind::Practice;
    arena->match.rubberBand = true;
    startSkirrowRound(*arena);
    frame();
    // The round's start clears the readout to move 0, whose name is empty.
    EXPECT_EQ(captionText(), "PRACTICE||RUBBER BAND MODE||STR:%d|FRAME:%d-%d|");
    EXPECT_EQ(arena->captions.lines[2].y, 140);
    arena->bout.countdown = 40;
    frame();
    // The first 24 characters end just after the third line's "|"; the readout that follows is not
    // compared.
    EXPECT_EQ(captionText().substr(0, 24), "START||RUBBER BAND MODE|");
    arena->bout.countdown = 10;
    arena->practiceReadout[0] = {kSkirrowNone, 8};
    frame();
    EXPECT_EQ(arena->captions.lines[0].text, "ETHER");
    EXPECT_EQ(arena->captions.lines[0].scale, 231);
    arena->practiceReadout[0] = {1, 40};
    arena->practiceFrames[0] = {35, 160};
    frame();
    ASSERT_EQ(arena->captions.count, 3);
    const SkirrowCaption& name = arena->captions.lines[0];
    EXPECT_EQ(name.text, data->program.words.text(24));
    EXPECT_EQ(name.scale, 256);
    EXPECT_EQ(arena->captions.lines[1].numbers[0], 40);
    // Practice frames are kept in sixteenths and shown whole: 35 / 16 = 2 and 160 / 16 = 10.
    EXPECT_EQ(arena->captions.lines[2].numbers, (std::array<s32, 2>{2, 10}));
}

TEST_F(ArenaFrame, AKnockOutEndsTheRoundWithItsCaption)
{
    startSkirrowRound(*arena);
    arena->match.computerControlled[1] = true;
    // The frame that takes the countdown from 1 to 0 has the fight on, so the damage set after it
    // counts.
    arena->bout.countdown = 1;
    frame();
    // More than the 300 hit points a gear starts with. The next frame knocks the gear out, and the
    // one after that judges the round, so the two results are checked a frame apart.
    arena->gears[1].damageTotal = 1000;
    frame();
    EXPECT_TRUE(arena->gears[1].status.has(SkirrowGearStatus::KnockedOut));
    EXPECT_EQ(arena->gears[1].motion, 13);
    frame();
    EXPECT_TRUE(arena->bout.roundOver);
    EXPECT_EQ(arena->bout.result, static_cast<u8>(SkirrowRoundResult::WonHealthy));
    EXPECT_EQ(arena->gears[0].roundWins, 1);
    EXPECT_TRUE(arena->bout.opponentsBeaten & (u64{1} << 1));
    // The count starts on the frame after the one that ended the round, so the first pass sees 1.
    for (s32 shown = 1; shown <= 61; ++shown) {
        frame();
        EXPECT_EQ(captionText(), "KNOCK OUT!!|") << shown;
        EXPECT_EQ(arena->bout.roundOverFrames, shown);
    }
}

// Checks for each state the frame's length, projection and kinds.
TEST_F(ArenaFrame, EveryStateRunsItsFrame)
{
    struct Case {
        SkirrowArenaState state;
        u8 frameLength;
        s16 projection;
        Flags<SkirrowFrameKind> kinds;
    };
    using enum SkirrowArenaState;
    const Flags<SkirrowFrameKind> bout{SkirrowFrameKind::Bout};
    for (const Case c : {Case{Menus, 1, 192, {SkirrowFrameKind::Script}}, Case{Bout, 2, 192, bout},
                         Case{RoundDecision, 2, 192, bout}, Case{MatchOver, 2, 192, {}}, Case{Replay, 2, 2048, bout},
                         Case{Demonstration, 2, 192, bout}, Case{MatchWinner, 2, 192, {SkirrowFrameKind::WinnerPage}},
                         Case{Tutorial, 2, 192, bout}, Case{RoundResult, 2, 512, bout}}) {
        startSkirrowRound(*arena);
        // Set back for every case, because a replay leaves 2,048 and a round result 512, which
        // would otherwise carry over into the next one.
        arena->camera.projection = 192;
        arena->state = c.state;
        // A replay with frames left to show; at 0 it would hand over to the round result at once.
        arena->replay.stateCounter = 10;
        frame();
        EXPECT_EQ(arena->fault, SkirrowFault::None) << static_cast<int>(c.state);
        // The state that ran is checked here rather than the current one, since a frame may hand
        // over: a round decision can already have moved on to the next bout.
        EXPECT_EQ(arena->previousState, c.state);
        EXPECT_EQ(arena->frameLength, c.frameLength) << static_cast<int>(c.state);
        EXPECT_EQ(arena->camera.projection, c.projection) << static_cast<int>(c.state);
        EXPECT_EQ(arena->frameKinds, c.kinds) << static_cast<int>(c.state);
    }
}

TEST_F(ArenaFrame, AReplayConfirmedHandsTheRoundResultItsOwnCameraPlace)
{
    startSkirrowRound(*arena);
    // Side 1 is down, so side 0 is the winner and its snapshot the one that counts.
    arena->bout.roundOverKind = SkirrowRoundEnd::Side1Down;
    arena->state = SkirrowArenaState::Replay;
    arena->replay.stateCounter = 10;
    // The height of 256 differs from the gear's own 0, so a target taken from the live gear
    // instead of the snapshot would fail.
    const LongVector winnerAt{arena->gears[0].position.x, 256, arena->gears[0].position.z};
    arena->replay.snapshotPositions[0] = winnerAt;
    SkirrowInput confirm;
    confirm.ports[0] = {.kind = SkirrowPortKind::Digital, .pressed = 0x20};
    frame(std::span(&confirm, 1));
    ASSERT_EQ(arena->state, SkirrowArenaState::RoundResult);
    // The result's set-up: the target is the winner's snapshot place, the camera clearance and 1,024 above it.
    EXPECT_EQ(arena->camera.target, winnerAt);
    // Up is negative, so both distances are subtracted.
    EXPECT_EQ(arena->camera.position.y, 256 - arena->winnerCamera.clearance - 1024);
    EXPECT_EQ(arena->camera.projection, 512);
}

TEST_F(ArenaFrame, BothGearsMoveTheirEffectPointsBeforeEitherRunsItsEvents)
{
    startSkirrowRound(*arena);
    // Gear 0's standing motion raises point effect 2 on every frame; gear 1, stunned, raises dust at both feet.
    SkirrowGearFile& file = files[0];
    // The gear is already seated; the change works because it reads its events from this file.
    file.events = {{.kind = SkirrowEventKind::Effect, .code = 2}};
    file.eventSpans[0] = {{0, 255, 0}};
    file.hasEvents[0] = true;
    arena->gears[1].stunFrames = 5;
    tickSkirrowBout(*arena, {});
    std::vector<u8> spawned;
    // Effects are listed in slot order, which here is the order of raising. Were each gear
    // finished before the next, gear 0's effect would come first and the list would be 2, 1, 1.
    for (const SkirrowEffect& effect : arena->effects.effects)
        if (effect.active)
            spawned.push_back(effect.index);
    // Dust is point effect 9, the scattered form of shape 1.
    EXPECT_EQ(spawned, (std::vector<u8>{1, 1, 2}));
}

TEST_F(ArenaFrame, TheRoundDecisionEndsTheMatchOrFightsTheNextRound)
{
    struct Case {
        s16 wins0, wins1;
        SkirrowArenaState state;
    };
    // At 1 to 1 neither side has the two wins, so another round starts. At 2 to 1 the player has
    // won, and at 1 to 2 the computer has, which ends the match without a winner's page.
    arena->match.winsNeeded = 2;
    arena->match.computerControlled = {false, true};
    using enum SkirrowArenaState;
    for (const Case c : {Case{1, 1, Bout}, Case{2, 1, MatchWinner}, Case{1, 2, MatchOver}}) {
        startSkirrowRound(*arena);
        const u8 round = arena->bout.roundNumber;
        arena->gears[0].roundWins = c.wins0;
        arena->gears[1].roundWins = c.wins1;
        arena->state = RoundDecision;
        frame();
        EXPECT_EQ(arena->state, c.state) << c.wins0 << c.wins1;
        // The round number rises only when another round is fought.
        EXPECT_EQ(arena->bout.roundNumber, c.state == Bout ? round + 1 : round);
    }
    // The next round is fought on the same frame.
    EXPECT_EQ(arena->bout.countdown, 90);
}

TEST_F(ArenaFrame, LosingTheFirstPadPausesTheBoutButNotUnderTheEdgeRule)
{
    for (const bool edgeRule : {false, true}) {
        startSkirrowRound(*arena);
        arena->match.edgeRule = edgeRule;
        arena->state = SkirrowArenaState::Bout;
        arena->bout.countdown = 1;
        frame();
        // A record left at its defaults has no pad on either port. The frame before it had no
        // record at all, and that does not count as a lost pad.
        const SkirrowInput unplugged;
        frame(std::span(&unplugged, 1));
        EXPECT_EQ(arena->state, edgeRule ? SkirrowArenaState::Bout : SkirrowArenaState::Menus) << edgeRule;
        EXPECT_EQ(arena->bout.pauseOwner, 0);
    }
}

TEST_F(ArenaFrame, ADemonstrationEndsOnTheFirstNewPress)
{
    startSkirrowRound(*arena);
    arena->state = SkirrowArenaState::Demonstration;
    arena->match.computerControlled = {true, true};
    frame();
    EXPECT_EQ(arena->state, SkirrowArenaState::Demonstration);
    // The countdown starts at 90, where an ordinary bout would show its round caption.
    EXPECT_EQ(captionText(), "") << "the demonstration writes no captions";
    SkirrowInput press;
    press.ports[0] = {.kind = SkirrowPortKind::Digital, .pressed = 0x0020};
    // The press cuts the frame to one vertical blank instead of two, so the counter must move by
    // exactly 1.
    const u32 blanks = arena->vblankCounter;
    frame(std::span(&press, 1));
    EXPECT_EQ(arena->state, SkirrowArenaState::MatchOver);
    EXPECT_EQ(arena->frameLength, 1);
    EXPECT_EQ(arena->vblankCounter, blanks + 1);
    // Both sides are handed back to players, so the next match does not start with the
    // demonstration's settings.
    EXPECT_EQ(arena->match.computerControlled, (std::array<bool, 2>{false, false}));
}

TEST_F(ArenaFrame, APracticeFrameSkipActsOnOneFrameInThreeUnlessTheFrameRateIsAsLabelled)
{
    for (const bool asLabelled : {false, true}) {
        startSkirrowRound(*arena);
        arena->match.practiceFrameRateAsLabelled = asLabelled;
        // With a skip of 2, nine ticks advance the bout 9 / 3 = 3 times, each tick keeping its 2
        // blanks. As labelled, all nine advance it and each lasts 2 + 2 = 4 blanks.
        arena->match.practiceFrameSkip = 2;
        const u8 before = arena->bout.frameNumber;
        for (s32 i = 0; i < 9; ++i)
            frame();
        // The frame number is a byte and may wrap: from 250 to 3 the narrowed difference is still
        // 9.
        EXPECT_EQ(static_cast<u8>(arena->bout.frameNumber - before), asLabelled ? 9 : 3);
        EXPECT_EQ(arena->frameLength, asLabelled ? 4 : 2);
    }
}

TEST_F(ArenaFrame, TheOpeningsFlamesFadeIn64FramesAndTheGearsSlowAgain)
{
    arena->resetFlames();
    arena->startOpening();
    // Twice the ordinary 256; it must fall back once the flames are out.
    EXPECT_EQ(arena->match.motionSpeedScale, 512);
    startSkirrowRound(*arena);
    for (s32 i = 1; i <= 64; ++i) {
        frame();
        // Frames 1 to 63 still animate; the 64th puts the flames out and asks for no further
        // snapshot.
        EXPECT_EQ(arena->flames.animating, i < 64) << i;
        EXPECT_EQ(arena->flames.snapshotDue, i < 64) << i;
    }
    EXPECT_EQ(arena->flames.fadeLevel, 0);
    EXPECT_FALSE(arena->flames.running);
    EXPECT_EQ(arena->match.motionSpeedScale, 256);
    // The flames stepped on every other vertical blank while they burned.
    EXPECT_NE(std::count(arena->flames.snapshot.begin(), arena->flames.snapshot.end(), 0),
              static_cast<s64>(arena->flames.snapshot.size()));
}

TEST_F(ArenaFrame, ElapsedFramesStopAt179999)
{
    startSkirrowRound(*arena);
    arena->bout.countdown = 0;
    arena->bout.fightOn = true;
    // One below the limit, so the first frame reaches it and the second must leave it alone.
    arena->bout.elapsedFrames = 179998;
    frame();
    frame();
    EXPECT_EQ(arena->bout.elapsedFrames, 179999);
}

TEST(ArenaFlames, ACellIsTheCooledMeanOfTheFiveBelowIt)
{
    struct Case {
        u16 below;
        u16 middle;
        u16 expected;
    };
    // Four neighbours below and the cell itself: 5 x 4 = 20 cools to 1; 4 x 4 + 3 = 19 gives 3 uncooled.
    for (const Case c : {Case{4, 4, 1}, Case{4, 3, 3}}) {
        SkirrowFlames flames;
        flames.running = true;
        // Cells lie row after row, 112 to a row, so (50, 10) is 10 x 112 + 50 = 1,170; the picture
        // has the same layout.
        const auto at = [&](s32 x, s32 y) -> u16& { return flames.cells[static_cast<size_t>(y * 112 + x)]; };
        at(50, 10) = c.middle;
        // The four neighbours are columns 49 and 51 of the two rows below; all other cells stay 0.
        for (const s32 x : {49, 51})
            at(x, 11) = at(x, 12) = c.below;
        u32 seed = 5;
        tickSkirrowFlames(flames, seed);
        EXPECT_EQ(at(50, 10), c.expected);
        EXPECT_EQ(flames.picture[10 * 112 + 50], c.expected);
        // A tick draws from the caller's seed and moves it on, so the same seed gives the same
        // flames.
        EXPECT_NE(seed, 5u);
    }
}

TEST_F(ArenaFrame, EachGearTakesItsFlagsModelAndRangedMovesAndVorraskCarriesHisPart)
{
    // Counted before the gear is replaced: the same model under Vorrask's number must come out one
    // joint longer.
    const size_t joints = arena->gears[0].model.joints.size();
    ASSERT_OK(arena->setGear(0, kVorraskGear, files[0], data->gearTable[0], parts(files[0])));
    const SkirrowGear& gear = arena->gears[0];
    ASSERT_EQ(gear.model.joints.size(), joints + 1);
    EXPECT_EQ(gear.model.joints.back().parent, kVorraskJoint);
    EXPECT_EQ(gear.model.joints.back().rotation, (std::array<s16, 3>{0, 3072, 1024}));
    EXPECT_EQ(gear.colour, files[0].body.colour());
    // Compared by address: the gear points at the list inside the loaded program, so that data
    // must outlive the arena.
    EXPECT_EQ(gear.soundList, &gearSoundList(data->program, kVorraskGear));

    // The file and table row are the same for every number, so the number alone decides the flags.
    // Gear 5 comes last to show that the bits of gear 42 before it are cleared.
    for (const auto& [number, bits] : {std::pair<u8, u8>{3, 4}, {36, 3}, {37, 3}, {38, 2}, {42, 4}, {5, 0}}) {
        ASSERT_OK(arena->setGear(1, number, files[1], data->gearTable[1], parts(files[1])));
        EXPECT_EQ(arena->gears[1].gearFlags.bits(), bits) << int{number};
        EXPECT_TRUE(arena->gears[1].status.has(SkirrowGearStatus::Side));
    }

    // A copy, so the table that the fixture loaded keeps its own strengths.
    SkirrowGearTableEntry entry = data->gearTable[1];
    entry.specialStrengths.fill(0);
    // Only strengths 7 and 13 are left, so the count shows which of the two the rule in force
    // reaches: both by own state, one otherwise.
    entry.specialStrengths[7] = 9;
    entry.specialStrengths[13] = 9;
    for (const bool own : {false, true}) {
        // The rule is read while the gear is being set, so it must be chosen first and the gear
        // set again for each value.
        arena->match.rangedMovesByOwnState = own;
        ASSERT_OK(arena->setGear(1, 1, files[1], entry, parts(files[1])));
        // Moves 8 to 14 are the sample's ranged ones: move j's flags are entry j + 1, or j in the released game.
        EXPECT_EQ(arena->gears[1].rangedMoveCount, own ? 2 : 1) << own;
    }
}

TEST_F(ArenaFrame, TheContentModsRulesRefuseAGearWithoutHitPoints)
{
    SkirrowGearTableEntry entry = data->gearTable[1];
    entry.hitPoints = 0;
    // The released game's rules never divide by a gear's hit points; the content mod's two variants do.
    arena->match.rules = SkirrowRules::Game;
    // Gear number 7 is put on side 1, so the sentence must name the gear and not the side.
    EXPECT_OK(arena->setGear(1, 7, files[1], entry, parts(files[1])));
    for (const SkirrowRules rules : {SkirrowRules::Basic, SkirrowRules::Expert}) {
        arena->match.rules = rules;
        EXPECT_EQ(arena->setGear(1, 7, files[1], entry, parts(files[1])).error(),
                  "Skirrow's gear table gives gear 7 no hit points, by which a bout divides")
            << int(rules);
    }
}

/// Random pads on both ports of a bout between the sample's gears: each frame stops the bout with its fault, or
/// leaves both gears inside the ring with hit points between 0 and 300.
TEST_F(ArenaFrame, ARandomBoutOfTheSampleGearsStopsWithAFaultOrPlaysOn)
{
    // The fixed seed gives the same pads on every run, so the tick printed with a failure leads
    // back to it.
    std::mt19937 random(45);
    arena->match.kind = SkirrowMatchKind::PlayerVersusPlayer;
    startSkirrowRound(*arena);
    s32 rounds = 1, farthest = 0, hits = 0;
    for (s32 tick = 0; tick < 6000; ++tick) {
        std::array<SkirrowInput, 2> records{};
        for (SkirrowInput& record : records)
            for (SkirrowPortEntry& port : record.ports) {
                port.kind = random() % 3 == 0 ? SkirrowPortKind::Analogue : SkirrowPortKind::Digital;
                // The masks leave out 0x0800, the button that pauses a fight, so the bout cannot
                // stop in a menu. A pressed bit needs a 1 from two draws and so comes up about one
                // time in four.
                port.held = static_cast<u16>(random() & 0xF0FC);
                port.pressed = static_cast<u16>(random() & random() & 0x00FC);
                port.stick = {static_cast<u8>(random()), static_cast<u8>(random())};
            }
        frame(records);
        if (arena->fault != SkirrowFault::None) {
            // Leaving the field is the one fault allowed. It is cleared and a new round started,
            // and the checks below are skipped for that tick.
            EXPECT_EQ(arena->fault, SkirrowFault::OffTheField) << tick;
            arena->fault = SkirrowFault::None;
            startSkirrowRound(*arena);
            continue;
        }
        for (const SkirrowGear& gear : arena->gears) {
            const s32 dx = gear.position.x - kSkirrowRingCentre, dz = gear.position.z - kSkirrowRingCentre;
            // Even 16,256 on both axes gives a sum of about 528 million, which fits in an s32.
            const s32 distance = squareRoot(dx * dx + dz * dz);
            // The ring's radius of 16,000 with 600 to spare.
            ASSERT_LE(distance, 16000 + 600) << tick;
            farthest = std::max(farthest, distance);
            ASSERT_GE(gear.hitPoints, 0);
            ASSERT_LE(gear.hitPoints, 300);
        }
        // Counts frames in which a gear is reacting, not blows: a reaction that spans several
        // frames counts in each.
        hits += arena->gears[0].hitReaction != 0 ? 1 : 0;
        hits += arena->gears[1].hitReaction != 0 ? 1 : 0;
        // The round's end has run its 61 frames; the test starts the next round itself.
        if (arena->bout.roundOverFrames > 61) {
            startSkirrowRound(*arena);
            ++rounds;
        }
    }
    // These two keep the test from passing on a bout in which nothing happened: the gears start
    // only 256 from the centre.
    EXPECT_GT(farthest, 2000) << "the pads moved the gears";
    EXPECT_GT(hits, 0) << "blows landed";
    RecordProperty("rounds", rounds);
    RecordProperty("hits", hits);
}

/// A gear's drive is its motion speed times the stick times the body's drive multiplier over 65,536: a sample gear
/// with the stick held back walks away from the other and keeps walking.
TEST_F(ArenaFrame, AHeldStickDrivesASampleGear)
{
    startSkirrowRound(*arena);
    arena->bout.countdown = 1;
    frame();
    // Taken once the fight is on, so the distance is what the stick alone brought about.
    const LongVector start = arena->gears[0].position;
    SkirrowInput input;
    // Full to one side on x and centred at 128 on y.
    input.ports[0] = {.kind = SkirrowPortKind::Analogue, .stick = {255, 128}};
    input.ports[1] = {.kind = SkirrowPortKind::Digital};
    for (s32 i = 0; i < 30; ++i)
        frame(std::span(&input, 1));
    const s32 dx = arena->gears[0].position.x - start.x, dz = arena->gears[0].position.z - start.z;
    EXPECT_GT(squareRoot(dx * dx + dz * dz), 1000);
    EXPECT_GT(arena->gears[0].driveSpeed, 0);
}

// In practice the partner CONTROLLER2 is the second pad's: its stick drives gear 1, which any other partner keeps.
TEST_F(ArenaFrame, ThePracticePartnerController2IsDrivenByTheSecondPad)
{
    for (const PracticeBehaviour behaviour : {PracticeBehaviour::Controller2, PracticeBehaviour::Bystander}) {
        SCOPED_TRACE(testing::Message() << "behaviour " << int(behaviour));
        arena->match.kind = SkirrowMatchKind::Practice;
        // The match calls side 1 the computer's in both runs; starting the round must lift that
        // from the gear for Controller2 alone.
        arena->match.computerControlled = {false, true};
        arena->match.practiceBehaviour = static_cast<u8>(behaviour);
        startSkirrowRound(*arena);
        arena->bout.countdown = 1;
        frame();
        const LongVector start = arena->gears[1].position;
        SkirrowInput input;
        // The first pad is present but idle, so the bout is not paused and gear 1 moves only by
        // the second pad or its own rules.
        input.ports[0] = {.kind = SkirrowPortKind::Digital};
        input.ports[1] = {.kind = SkirrowPortKind::Analogue, .stick = {255, 128}};
        for (s32 i = 0; i < 30; ++i)
            frame(std::span(&input, 1));
        const bool secondPad = behaviour == PracticeBehaviour::Controller2;
        EXPECT_EQ(arena->gears[1].status.has(SkirrowGearStatus::ComputerControlled), !secondPad);
        const s32 dx = arena->gears[1].position.x - start.x, dz = arena->gears[1].position.z - start.z;
        // For the bystander the same distance must stay within 1,000, so the stick has to be
        // ignored.
        EXPECT_EQ(squareRoot(dx * dx + dz * dz) > 1000, secondPad);
    }
}

/// The sample's blows reach the other gear's body: its first plain blow, thrown at close range, lands.
TEST_F(ArenaFrame, ABlowAtCloseRangeLands)
{
    startSkirrowRound(*arena);
    arena->bout.countdown = 1;
    frame();
    // Brings the gears from 512 apart to 200.
    arena->gears[1].position.x = 16000 + 200;
    s32 hits = 0;
    for (s32 i = 0; i < 30 && hits == 0; ++i) {
        SkirrowInput input;
        // Pressed on the first frame only, so there is one blow to follow.
        input.ports[0] = {.kind = SkirrowPortKind::Digital, .pressed = static_cast<u16>(i == 0 ? 0x10 : 0)};
        input.ports[1] = {.kind = SkirrowPortKind::Digital};
        frame(std::span(&input, 1));
        // The loop ends on the first frame with a reaction, so the sum cannot pass 1; the gear's
        // own count shows that the blow was taken once.
        hits += arena->gears[1].hitReaction != 0 ? 1 : 0;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(arena->gears[1].hitsReceived, 1);
    EXPECT_LT(arena->gears[1].hitPoints, 300);
}

TEST_F(ArenaFrame, StartPausesTheFightWithTheMenuOfTheMatch)
{
    struct Case {
        SkirrowMatchKind kind;
        bool edgeRule;
        u8 port;
        u8 menu;
    };
    using enum SkirrowMatchKind;
    for (const Case c :
         {Case{PlayerVersusComputer, false, 0, 0}, Case{Practice, false, 0, 7},
          Case{PlayerVersusComputer, true, 0, kSkirrowNoMenu}, Case{PlayerVersusComputer, false, 1, kSkirrowNoMenu}}) {
        arena->match.kind = c.kind;
        arena->match.edgeRule = c.edgeRule;
        arena->match.computerControlled = {false, true};
        // An earlier case may have left its menu open, which would hide that this one opened none.
        arena->menus.current = kSkirrowNoMenu;
        startSkirrowRound(*arena);
        arena->state = SkirrowArenaState::Bout;
        // The fight is called on the 62nd frame, where the countdown is 29, so 75 frames are
        // enough to reach it.
        for (s32 f = 0; f < 75; ++f)
            frame();
        ASSERT_TRUE(arena->bout.fightOn);
        SkirrowInput start;
        start.ports[0].kind = start.ports[1].kind = SkirrowPortKind::Digital;
        start.ports[c.port].pressed = 0x0800;
        const SkirrowInput records[] = {start};
        frame(records);
        // Practice has its own menu, number 7. Under the edge rule, or from the computer's port,
        // the press opens none and the bout goes on.
        EXPECT_EQ(arena->menus.current, c.menu) << int(c.kind) << c.edgeRule << int(c.port);
        EXPECT_EQ(arena->state, c.menu == kSkirrowNoMenu ? SkirrowArenaState::Bout : SkirrowArenaState::Menus);
    }
}

TEST_F(ArenaFrame, APauseMenuAsksForItsCaptionOnceAndItsResumeLastsOneFrame)
{
    arena->state = SkirrowArenaState::Bout;
    // Opened over a bout, the state that confirming must bring back.
    openMenu(*arena, 0);
    frame();
    // The caption is asked for on the second frame and on that one only; on the first and third
    // the request is 0.
    EXPECT_EQ(arena->menus.upperCaption, 0);
    frame();
    EXPECT_EQ(arena->menus.upperCaption, 13); // CONTINUE BOUT's description
    frame();
    EXPECT_EQ(arena->menus.upperCaption, 0);
    SkirrowInput confirm;
    confirm.ports[0].kind = confirm.ports[1].kind = SkirrowPortKind::Digital;
    confirm.ports[0].pressed = 0x0020;
    const SkirrowInput records[] = {confirm};
    frame(records);
    EXPECT_EQ(arena->state, SkirrowArenaState::Bout);
    // Stays set for the frame that closed the menu and is cleared by the next.
    EXPECT_TRUE(arena->menus.resumed);
    SkirrowInput idle;
    // The pads are present with nothing pressed: a record without them would count as a lost pad
    // and pause the bout again.
    idle.ports[0].kind = idle.ports[1].kind = SkirrowPortKind::Digital;
    const SkirrowInput still[] = {idle};
    frame(still);
    EXPECT_FALSE(arena->menus.resumed);
}

} // namespace
} // namespace corvath
