// The arena as a player meets it: the pilot on the strand offers a bout of Skirrow, the arena's own menus or a bout
// under the edge rule; the versus screen shows the two gears, the bout is fought from the keyboard, and back on the
// sand the pilot says how it went, a healthy win handing back 2; a second pad claims the second port while the arena
// plays one; in the menus two pads choose their gears and fight to the winner's page, and the tutorial lists its
// lessons and runs one.
#include "Game/Actors.h"
#include "Game/Arena.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowFiles.h"
#include "arena/host/SkirrowArenaFlags.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/state/SkirrowArena.h"
#include "field/windows/FieldMessageWindows.h"
#include "kernel/Kernel.h"
#include "text/codec/GameTextCodec.h"
#include "text/window/MessageLog.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <array>
#include <functional>

namespace corvath::test {
namespace {

using namespace platform::keys;
using namespace island;

std::string lastLogged(const Kernel& kernel)
{
    std::string text;
    for (const auto& line : kernel.messageLog->entries().back().lines) {
        text += ' ';
        for (const GlyphPlacement& glyph : line)
            text += basicTextCodec().characterOf(glyph.code);
    }
    return text;
}

class ArenaVisit : public testing::Test {
protected:
    /// The pictures are looked at elsewhere; without a window the walk is quick.
    ArenaVisit() : game({.discs = {1}, .window = false}) {}

    WorldMapProgram* worldMap() { return game.runner().worldMapProgram(); }
    SkirrowProgram* arena() { return game.runner().arenaProgram(); }

    /// From a new game through the meadow's stile and along the island to the strand.
    void walkToTheStrand()
    {
        ASSERT_TRUE(startAndWalkOverTheStile(game));
        ASSERT_TRUE(game.runUntil([&] { return worldMap()->state() == WorldMapProgramState::Running; }, 10));
        game.runSeconds(1);
        ASSERT_TRUE(walkOnTheIsland(game, kWreckX, kWreckZ, 30, 90));
        game.tap(platform::keys::Enter);
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
        game.runSeconds(1.5);
        ASSERT_EQ(fieldOf(game).map.mapNumber12, sample::kStrandMap);
    }

    /// Back on the strand after a visit, the pilot speaks, and her last words hold `words`.
    void expectThePilotToSay(const char* words)
    {
        EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kStrandMap);
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 10)) << "the pilot says nothing after";
        game.runSeconds(1.5);
        ASSERT_TRUE(readToTheEnd(game));
        EXPECT_THAT(lastLogged(game.kernel()), testing::HasSubstr(words));
    }

    /// Talks to the pilot and takes the choice that many lines below her first: a bout, the arena's own menus, a
    /// bout under the edge rule.
    void chooseAtThePilot(int below)
    {
        ASSERT_TRUE(walkUpTo(game, sample::shore::Challenger));
        game.tap(Enter);
        game.runSeconds(1.5);
        ASSERT_NE(newestWindow(game), nullptr) << "the pilot says nothing";
        // The question is typed out before its choices take the pad.
        ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) && newestWindow(game)->choice.busy; }, 10));
        EXPECT_FALSE(fieldOf(game).vramRequests.compassShown) << "the compass turns under the pilot's question";
        for (int line = 0; line < below; ++line) {
            game.tap(Down);
            game.runFrames(4);
        }
        game.tap(Enter);
        ASSERT_TRUE(pilotOpensTheArena(game));
        game.runSeconds(0.5);
    }

    /// The versus screen runs until the bout's first frame.
    void acceptTheBout(int below = 0)
    {
        ASSERT_NO_FATAL_FAILURE(chooseAtThePilot(below));
        ASSERT_EQ(arena()->phase(), SkirrowProgramPhase::Presentation);
        ASSERT_TRUE(game.runUntil([&] { return arena()->phase() == SkirrowProgramPhase::Bout; }, 10));
    }

    /// The arena's menus, from the pilot's second answer, with `menu` open.
    void openTheMenus()
    {
        ASSERT_NO_FATAL_FAILURE(chooseAtThePilot(1));
        ASSERT_EQ(arena()->phase(), SkirrowProgramPhase::Menus);
    }

    /// One menu step of the keyboard, or of a pad.
    void step(platform::Key key, platform::DeviceId device = platform::kNoDevice)
    {
        game.tap(key, device);
        game.runFrames(4);
    }

    u8 menu() { return arena()->arena().menus.current; }

    /// Fought from the keyboard, forward and the attacks, until a gear is knocked out, with `eachBeat` before every
    /// beat. After the replay and the round's result a win shows the winner's page, which cross leaves; a loss hands
    /// back at once.
    void fightToTheHandBack(const std::function<void()>& eachBeat = [] {})
    {
        const auto fighting = [&] {
            const SkirrowArenaState state = arena()->arena().state;
            return state != SkirrowArenaState::MatchWinner && state != SkirrowArenaState::MatchOver;
        };
        // Forward is toward the opponent on the screen: right while the camera stands on side 1, where the party's
        // gear is on the left, and left on side 0.
        for (int beat = 0; beat < 800 && arena() && fighting(); ++beat) {
            eachBeat();
            const platform::Key forward = arena()->arena().camera.sideFlag ? Right : Left;
            game.press(forward);
            game.tap(beat % 2 ? squareKey() : circleKey());
            game.runSeconds(0.25);
            game.release(forward);
        }
        for (int press = 0; press < 10 && arena(); ++press) {
            ASSERT_FALSE(fighting()) << "nobody is knocked out";
            game.tap(Enter);
            game.runSeconds(0.5);
        }
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10)) << "the arena never hands back";
    }

    /// Once the fight is on, the computer's gear is left one hit point and the party's is mended before every beat, so
    /// that the party's gear wins with its hit points well above the line of a healthy win, however the computer
    /// fights; the round's judge and the hand-back are the program's own.
    void winTheBout()
    {
        ASSERT_TRUE(game.runUntil([&] { return arena()->arena().bout.fightOn; }, 10)) << "the round never starts";
        arena()->arena().gears[1].hitPoints = 1;
        fightToTheHandBack([&] {
            if (arena() && arena()->arena().bout.fightOn) {
                SkirrowGear& party = arena()->arena().gears[0];
                party.hitPoints = party.maximumHitPoints;
            }
        });
    }

    Playthrough game;
};

TEST_F(ArenaVisit, ThePilotOnTheStrandFightsABoutAndSaysHowItWentBackOnTheSand)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(acceptTheBout());
    EXPECT_FALSE(game.screen().ArenaWantsPort2());
    const SkirrowArena& bout = arena()->arena();
    EXPECT_EQ(std::tuple(bout.gears[0].gearNumber, bout.gears[1].gearNumber), std::tuple(0, 1));
    EXPECT_EQ(bout.match.kind, SkirrowMatchKind::PlayerVersusComputer);
    ASSERT_NO_FATAL_FAILURE(fightToTheHandBack());
    const u8 result = game.kernel().request.fieldHandOver.skirrowResult;
    EXPECT_NE(result, 0) << "the bout ended in a draw";
    expectThePilotToSay(result < 128 ? "Well fought!" : "Come back");
    game.runFrames(4);
    EXPECT_TRUE(fieldOf(game).vramRequests.compassShown) << "the compass stays away once the pilot has spoken";
}

// The arrow toward Thistle on the screen, held from the bout's first moment, drives Bramble at her along the ground:
// right while the camera stands on side 1, with Bramble on the left.
TEST_F(ArenaVisit, TheArrowTowardTheOpponentHeldDrivesBrambleAtHer)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(acceptTheBout());
    ASSERT_TRUE(game.runUntil([&] { return arena()->arena().bout.fightOn; }, 10)) << "the round never starts";
    const SkirrowArena& bout = arena()->arena();
    ASSERT_TRUE(bout.camera.sideFlag) << "the party's gear stands on the left";
    const SkirrowGear& bramble = bout.gears[0];
    const LongVector start = bramble.position;
    const s32 apart = bout.bout.groundDistance;
    game.press(Right);
    game.runSeconds(0.75);
    game.release(Right);
    EXPECT_GT(bramble.position.x - start.x, 2000) << "Bramble stands still";
    EXPECT_LT(bout.bout.groundDistance, apart) << "Bramble does not close on Thistle";
}

TEST_F(ArenaVisit, AWinnerWithMostOfItsHitPointsLeftHandsBackTwoForThePilotsScript)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(acceptTheBout());
    ASSERT_NO_FATAL_FAILURE(winTheBout());
    EXPECT_EQ(game.kernel().request.fieldHandOver.skirrowResult, 2);
    EXPECT_EQ(fieldOf(game).departures.skirrowResult, 2) << "the result that the field's script reads";
    expectThePilotToSay("Well fought!");
}

// A player who has beaten every other gear beats the last: back at the pilot's, the arena's menus offer Aspen as
// well, and Aspen fights.
TEST_F(ArenaVisit, TheLastOpponentBeatenTheMenusOfferAspenWhoFights)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    // Every gear beaten before but Thistle, and Aspen, who comes after them all.
    constexpr u64 kEveryGear = (u64{1} << kSkirrowGearCount) - 1;
    game.kernel().gameState.setArenaRecord(kEveryGear & ~(u64{1} << 1) & ~(u64{1} << 22));
    ASSERT_NO_FATAL_FAILURE(acceptTheBout());
    ASSERT_NO_FATAL_FAILURE(winTheBout());
    EXPECT_TRUE(readSkirrowFlags(game.kernel().gameState.arenaFlags()).allBeaten);
    ASSERT_NO_FATAL_FAILURE(expectThePilotToSay("Well fought!"));

    ASSERT_NO_FATAL_FAILURE(openTheMenus());
    const SkirrowArena& arena = this->arena()->arena();
    ASSERT_EQ(arena.offeredGears, (std::vector<u8>{0, 1, 22}));
    EXPECT_EQ(arena.data.program.roster[22], "ASPEN");
    // BONUS SKIRROW, then PLAYER1 VS COM; the chooser's cursor wraps from the first gear to the last, Aspen.
    step(Enter);
    ASSERT_EQ(menu(), 4);
    step(Enter);
    ASSERT_EQ(menu(), 5);
    step(Left);
    step(Enter);
    step(Enter);
    ASSERT_EQ(arena.chooser.requested[0], 22);
    ASSERT_TRUE(game.runUntil([&] { return this->arena()->phase() == SkirrowProgramPhase::Bout; }, 10))
        << "the versus screen never gives way to the bout";
    ASSERT_TRUE(game.runUntil([&] { return arena.bout.fightOn; }, 10)) << "the round never starts";
    EXPECT_EQ(arena.gears[0].gearNumber, 22);
    EXPECT_EQ(arena.gears[0].hitPoints, arena.data.gearTable[22].hitPoints);
}

TEST_F(ArenaVisit, ThePilotLetsTheArenasOwnMenusChooseAndLeavingThemWithoutABoutSendsThePartyOff)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(chooseAtThePilot(1));
    EXPECT_EQ(arena()->phase(), SkirrowProgramPhase::Menus);
    EXPECT_TRUE(arena()->arena().match.scriptMode);
    // Up from the title menu's top item wraps to its last, which leaves the arena.
    game.tap(Up);
    game.runSeconds(0.5);
    game.tap(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10)) << "the menus never let the party go";
    EXPECT_EQ(game.kernel().request.fieldHandOver.skirrowResult, 0);
    expectThePilotToSay("Another tide");
}

TEST_F(ArenaVisit, ABoutToTheEdgeEndsInItsOwnSequenceWhenThePartysGearIsWornDown)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(acceptTheBout(2));
    const SkirrowArena& bout = arena()->arena();
    EXPECT_TRUE(bout.match.edgeRule);
    EXPECT_FALSE(bout.match.scriptMode);
    EXPECT_EQ(bout.match.kind, SkirrowMatchKind::PlayerVersusComputer);
    // The party's gear stands and takes the computer's blows until the edge rule's sequence ends the bout.
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 240)) << "the edge bout never hands back";
    EXPECT_EQ(game.kernel().request.fieldHandOver.skirrowResult, 127);
    expectThePilotToSay("Right to the edge!");
}

TEST_F(ArenaVisit, ASecondPadIsClaimedForTheSecondPortWhileTheArenaPlaysOne)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(acceptTheBout());
    // The first player takes up a pad; while the bout wants no second one, another pad is not taken for it.
    const platform::DeviceId firstPad = 7, secondPad = 8;
    game.tap(Gamepad_FaceButton_Bottom, secondPad);
    game.runFrames(4);
    EXPECT_FALSE(game.kernel().pad.ports[1].connected);
    game.tap(Gamepad_DPad_Up, firstPad);

    // Two players: the second pad's first press claims the port, and what it holds reaches the bout's second side.
    SkirrowArena& bout = arena()->arena();
    bout.match.kind = SkirrowMatchKind::PlayerVersusPlayer;
    game.runFrames(2);
    EXPECT_TRUE(game.screen().ArenaWantsPort2());
    game.press(Gamepad_FaceButton_Bottom, secondPad);
    game.runFrames(4);
    EXPECT_TRUE(game.kernel().pad.ports[1].connected);
    EXPECT_TRUE(game.kernel().pad.ports[1].previous.any());
    game.release(Gamepad_FaceButton_Bottom, secondPad);
    game.runFrames(4);
    EXPECT_FALSE(game.kernel().pad.ports[1].previous.any());
}

TEST_F(ArenaVisit, TwoPadsChooseTheirGearsInTheMenusAndFightABoutToItsWinner)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(openTheMenus());
    // The first player takes up a pad on the title menu, where triangle does nothing. BONUS SKIRROW, then PLAYER1
    // VS PLAYER2, which wants a second pad.
    const platform::DeviceId firstPad = 7, secondPad = 8;
    step(Gamepad_FaceButton_Top, firstPad);
    ASSERT_EQ(menu(), 3);
    EXPECT_FALSE(game.kernel().pad.ports[1].connected);
    step(Gamepad_FaceButton_Bottom, firstPad);
    ASSERT_EQ(menu(), 4);
    // One win ends the match: NUM OF MATCHES, two below, from the first visit's two.
    step(Gamepad_DPad_Down, firstPad);
    step(Gamepad_DPad_Down, firstPad);
    step(Gamepad_DPad_Down, firstPad);
    step(Gamepad_DPad_Left, firstPad);
    EXPECT_EQ(this->arena()->arena().match.winsNeeded, 1);
    step(Gamepad_DPad_Up, firstPad);
    step(Gamepad_DPad_Up, firstPad);
    step(Gamepad_FaceButton_Bottom, firstPad);
    ASSERT_EQ(menu(), 5);
    const SkirrowArena& arena = this->arena()->arena();
    EXPECT_EQ(arena.match.kind, SkirrowMatchKind::PlayerVersusPlayer);
    game.runFrames(2);
    EXPECT_TRUE(game.screen().ArenaWantsPort2());

    // The first pad, taken up before, takes side 0's first gear; the second pad claims port 2, steps on and takes
    // the next.
    step(Gamepad_FaceButton_Top, secondPad);
    ASSERT_TRUE(game.kernel().pad.ports[1].connected);
    step(Gamepad_FaceButton_Bottom, firstPad);
    EXPECT_EQ(arena.chooser.done, 1);
    step(Gamepad_DPad_Right, secondPad);
    step(Gamepad_FaceButton_Bottom, secondPad);
    EXPECT_EQ(arena.chooser.requested, (std::array<s32, 2>{arena.offeredGears[0], arena.offeredGears[1]}));
    ASSERT_TRUE(game.runUntil([&] { return this->arena()->phase() == SkirrowProgramPhase::Bout; }, 5))
        << "the versus screen never gives way to the bout";
    ASSERT_TRUE(game.runUntil([&] { return arena.state == SkirrowArenaState::Bout; }, 2));
    EXPECT_EQ(std::tuple(arena.gears[0].gearNumber, arena.gears[1].gearNumber),
              std::tuple(arena.offeredGears[0], arena.offeredGears[1]));
    EXPECT_EQ(arena.match.computerControlled, (std::array<bool, 2>{false, false}));

    // The first pad walks in, trying another arrow whenever the gears do not close, and strikes; the second stands.
    static const std::array<platform::Key, 4> arrows{Gamepad_DPad_Right, Gamepad_DPad_Up, Gamepad_DPad_Left,
                                                     Gamepad_DPad_Down};
    size_t arrow = 0;
    for (int beat = 0; beat < 1200 && arena.state != SkirrowArenaState::MatchWinner; ++beat) {
        const s32 apart = arena.bout.groundDistance;
        // Well within a blow's reach: the arm and the fist, about 180 before the shoulder, and the hit radius of 170.
        const bool close = apart < 300;
        if (!close)
            game.press(arrows[arrow], firstPad);
        game.tap(beat % 2 ? Gamepad_FaceButton_Left : Gamepad_FaceButton_Right, firstPad);
        game.runSeconds(0.25);
        game.release(arrows[arrow], firstPad);
        ASSERT_TRUE(this->arena()) << "the arena ended in the bout";
        if (!close && arena.bout.groundDistance >= apart)
            arrow = (arrow + 1) % arrows.size();
    }
    ASSERT_EQ(arena.state, SkirrowArenaState::MatchWinner) << "no winner's page";
    EXPECT_EQ(arena.gears[0].roundWins, arena.match.winsNeeded);
    // Cross leaves the page for the arena's menus, whose last item leaves the arena.
    ASSERT_TRUE(game.runUntil(
        [&] {
            game.tap(Enter);
            return this->arena()->phase() == SkirrowProgramPhase::Menus && menu() == 3;
        },
        20))
        << "the winner's page never gives back the menus";
    step(Up);
    step(Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10)) << "the menus never let the party go";
    expectThePilotToSay("Another tide");
}

TEST_F(ArenaVisit, TheMenusTutorialTypesItsWelcomeListsItsLessonsAndRunsOne)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheStrand());
    ASSERT_NO_FATAL_FAILURE(openTheMenus());
    step(Down);
    step(Down);
    step(Enter);
    ASSERT_TRUE(game.runUntil([&] { return arena()->phase() == SkirrowProgramPhase::Bout; }, 2))
        << "the tutorial never opens";
    const SkirrowArena& arena = this->arena()->arena();
    EXPECT_EQ(arena.state, SkirrowArenaState::Tutorial);
    EXPECT_EQ(std::tuple(arena.gears[0].gearNumber, arena.gears[1].gearNumber), std::tuple(0, 1));
    // The welcome's two pages, each confirmed, and then the list of lessons.
    ASSERT_TRUE(game.runUntil(
        [&] {
            game.tap(Enter);
            return arena.tutorial.lessonMenuShown;
        },
        30))
        << "the lessons are never listed";
    // The second lesson, blows: its words, its gears' swings, and the list again.
    step(Down);
    step(Enter);
    EXPECT_FALSE(arena.tutorial.lessonMenuShown);
    EXPECT_EQ(arena.tutorial.shownMessage, u32(sample::kArenaFirstLessonMessage + 1));
    ASSERT_TRUE(game.runUntil(
        [&] {
            game.tap(Enter);
            return arena.tutorial.lessonMenuShown;
        },
        30))
        << "the lesson never ends";
    EXPECT_EQ(arena.state, SkirrowArenaState::Tutorial);
}

} // namespace
} // namespace corvath::test
