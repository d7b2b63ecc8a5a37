#include "Game/Arena.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "arena/data/SkirrowData.h"
#include "arena/data/SkirrowPictures.h"
#include "arena/drawing/SkirrowRenderer.h"
#include "arena/host/SkirrowArenaFlags.h"
#include "arena/host/SkirrowProgram.h"
#include "arena/menus/SkirrowArenaStates.h"
#include "arena/menus/SkirrowMenuTables.h"
#include "arena/state/SkirrowArena.h"
#include "graphics/model/MdlLighting.h"
#include "graphics/vram/VramImage.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/SquareRoot.h"
#include "text/TextContext.h"
#include "text/codec/GameTextCodec.h"
#include "text/codec/GlyphCode.h"
#include "text/tables/MessageTable.h"
#include "text/window/MessageWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ranges>
#include <set>

namespace corvath::test {
namespace {

using sample::require;

/// The sample's disc booted, with the arena asked for by `request`.
struct ArenaVisit : testing::Test {
    Outcome start(std::array<u8, 6> request)
    {
        game.kernel->request.arenaSetup = request;
        return game.start(ProgramId::Arena);
    }

    SkirrowProgram& program() const { return *game.runner->arenaProgram(); }
    SkirrowArena& arena() const { return program().arena(); }

    Outcome frames(int count, PadButtons held = {}) { return game.runFrames(count, held); }

    BootedGame game;
};

TEST(SkirrowMatchRequests, OneMatchNeedsAKindAndTwoGearsTheArenaKnows)
{
    EXPECT_EQ(checkSkirrowMatchRequest(SkirrowMatchRequest::fromBytes({0, 0, 3, 49, 2, 1})).error(),
              "the Skirrow arena's program was asked for a match it has none of: 0 0 3 49 2 1");
    EXPECT_EQ(checkSkirrowMatchRequest(SkirrowMatchRequest::fromBytes({2, 3, 0, 0, 0, 0})).error(),
              "the Skirrow arena's program was asked for a match it has none of: 2 3 0 0 0 0");
    EXPECT_OK(checkSkirrowMatchRequest(SkirrowMatchRequest::fromBytes({1, 200, 99, 49, 7, 9})));
    EXPECT_OK(checkSkirrowMatchRequest(SkirrowMatchRequest::fromBytes({0, 2, 48, 48, 0, 2})));
}

TEST(SkirrowArenaFlags, PackTheChoicesBelowTheUpperHalf)
{
    EXPECT_EQ(firstSkirrowFlags(0x12340005), 0x12340081u);
    const SkirrowSavedChoices first = readSkirrowFlags(0x81);
    EXPECT_EQ(std::tuple(first.winsNeeded, first.computerLevel, first.vibration[0], first.allBeaten),
              std::tuple(2, 0, false, false));
    // Both vibrations, 127 wins, level 7, all beaten.
    const SkirrowSavedChoices all = readSkirrowFlags(0x1FFF1);
    EXPECT_TRUE(skirrowFlagsValid(0x1FFF1));
    EXPECT_EQ(std::tuple(all.winsNeeded, all.computerLevel, all.vibration[0], all.vibration[1], all.allBeaten),
              std::tuple(127, 7, true, true, true));
    EXPECT_EQ(storeSkirrowChoices(0xABCD0000, all), 0xABCDFFF1u);
    EXPECT_EQ(withAllSkirrowOpponentsBeaten(0x81), 0x10081u);
    EXPECT_FALSE(skirrowFlagsValid(0x80));
}

TEST_F(ArenaVisit, TheArenasOwnMenusStartAVisitWithTheSavedChoices)
{
    // Valid: both vibrations, 3 wins, level 2, every opponent beaten.
    game.kernel->gameState.setArenaFlags(0x10000 | 1 | 0x30 | 3 << 6 | 2 << 13);
    game.kernel->gameState.setArenaRecord(0xFFFF);
    ASSERT_OK(start({1, 0, 0, 0, 7, 1}));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Menus);
    EXPECT_EQ(program().vblanksPerFrame(), 1);
    EXPECT_TRUE(arena().match.scriptMode);
    EXPECT_TRUE(arena().match.computerControlled[0]);
    EXPECT_EQ(std::tuple(arena().match.winsNeeded, arena().match.computerLevel), std::tuple(3, 2));
    EXPECT_EQ(arena().match.vibration, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(game.kernel->gameState.arenaRecord(), 0u);
    ASSERT_FALSE(arena().offeredGears.empty());
    EXPECT_EQ(arena().offeredGears.back(), 22);
    EXPECT_TRUE(arena().gear22Added);
    ASSERT_OK(frames(3));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Menus);

    // Leaving stores the choices as the menus left them.
    arena().match.winsNeeded = 5;
    arena().match.vibration = {false, true};
    arena().requests.leave = true;
    ASSERT_OK(frames(1));
    EXPECT_EQ(game.runner->programId(), ProgramId::Field);
    EXPECT_EQ(game.kernel->gameState.arenaFlags() & 0xFFFF, 1u | 0x20 | 5 << 6 | 2 << 13);
    EXPECT_EQ(game.kernel->request.arenaSetup[0], 1);
}

TEST_F(ArenaVisit, TheFirstVisitOfTheMenusTakesTwoWinsAndLevelEasy)
{
    game.kernel->gameState.setArenaFlags(0xABCC0000);
    ASSERT_OK(start({1, 9, 9, 9, 7, 2}));
    EXPECT_EQ(game.kernel->gameState.arenaFlags(), 0xABCC0081u);
    EXPECT_EQ(std::tuple(arena().match.winsNeeded, arena().match.computerLevel), std::tuple(2, 0));
    EXPECT_FALSE(arena().gear22Added);
}

TEST_F(ArenaVisit, TheMenusBoutAtOnceIsFoughtAndItsEndBringsTheMenusBack)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    ASSERT_OK(frames(2));
    arena().chooser.requested = {1, 0};
    arena().requests.boutAtOnce = true;
    arena().match.kind = SkirrowMatchKind::ComputerVersusComputer;
    arena().match.computerControlled = {true, true};
    ASSERT_OK(frames(1));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);
    EXPECT_EQ(std::tuple(arena().gears[0].gearNumber, arena().gears[1].gearNumber), std::tuple(1, 0));
    EXPECT_EQ(arena().state, SkirrowArenaState::Bout);
    ASSERT_TRUE(program().newerRecord());
    EXPECT_TRUE(program().newerRecord()->threeD);
    ASSERT_OK(frames(20));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);

    setSkirrowArenaState(arena(), SkirrowArenaState::MatchOver);
    ASSERT_OK(frames(1));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Menus);
    EXPECT_EQ(program().status(), ProgramStatus::KeepRunning);
}

/// From the title menu, each pressed for a frame and let go for one.
Outcome tapAll(BootedGame& game, std::initializer_list<PadButton> buttons)
{
    for (const PadButton button : buttons) {
        CORVATH_CHECK(game.runFrames(1, button));
        CORVATH_CHECK(game.runFrames(1));
    }
    return {};
}

TEST_F(ArenaVisit, TheMenusTutorialIsPresentedAtOnceAndOpensItsLessons)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    ASSERT_OK(frames(2));
    ASSERT_OK(tapAll(game, {PadButton::Down, PadButton::Down}));
    ASSERT_OK(frames(1, PadButton::Cross));
    // The tutorial asks for gears 0 and 1 after a presentation, which it ends in its first frame, with no countdown.
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Presentation);
    EXPECT_EQ(arena().match.kind, SkirrowMatchKind::Tutorial);
    EXPECT_EQ(arena().state, SkirrowArenaState::Tutorial);
    ASSERT_OK(frames(1));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);
    ASSERT_OK(frames(30));
    EXPECT_EQ(std::tuple(arena().gears[0].gearNumber, arena().gears[1].gearNumber), std::tuple(0, 1));
    EXPECT_EQ(arena().state, SkirrowArenaState::Tutorial);
    EXPECT_EQ(arena().tutorial.shownMessage, u32{sample::kArenaWelcomeMessage});
    EXPECT_TRUE(program().newerRecord() && program().newerRecord()->threeD);
}

TEST_F(ArenaVisit, BothSidesChosenInTheMenusBringTheVersusScreenAndThenTheBout)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    ASSERT_OK(frames(2));
    // BONUS SKIRROW, PLAYER1 VS COM; side 0 takes the first gear, then picks side 1's one step on.
    ASSERT_OK(tapAll(game, {PadButton::Cross, PadButton::Cross, PadButton::Cross, PadButton::Right, PadButton::Cross}));
    EXPECT_EQ(arena().chooser.done, 3);
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Presentation);
    const std::array<s32, 2> chosen = arena().chooser.requested;
    EXPECT_EQ(chosen[0], arena().offeredGears[0]);
    EXPECT_EQ(chosen[1], arena().offeredGears[1]);
    EXPECT_EQ(arena().match.kind, SkirrowMatchKind::PlayerVersusComputer);
    // The versus screen ends by itself after 58 frames, then counts down 4.
    ASSERT_OK(frames(59 + 4));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);
    ASSERT_OK(frames(1));
    EXPECT_EQ(arena().state, SkirrowArenaState::Bout);
    EXPECT_EQ(std::tuple(arena().gears[0].gearNumber, arena().gears[1].gearNumber), std::tuple(chosen[0], chosen[1]));
    EXPECT_EQ(arena().match.computerControlled, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(arena().bout.countdown, 89);
}

/// The record's primitives of a command.
size_t countOf(const SkirrowFrameRecord& record, u8 command)
{
    return static_cast<size_t>(std::ranges::count(record.screen.primitives, command, &GpuPrimitive::command));
}

TEST_F(ArenaVisit, TheMenusAreDrawnOverTheFlamesWithTheirWordsAndTheDescriptionBar)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    ASSERT_OK(frames(3));
    const SkirrowFrameRecord* record = program().newerRecord();
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->threeD);
    EXPECT_EQ(record->frameNumber, arena().frameCounter);
    EXPECT_EQ(countOf(*record, 0x2F), 1u) << "the flames at level 192";
    // The title menu's words in the arena's font, whose space is a glyph too: "BONUS SKIRROW", "PRACTICE",
    // "TUTORIAL" and "EXIT".
    EXPECT_EQ(countOf(*record, 0x2C), 13u + 8 + 8 + 4);
    // The description of the item under the cursor, typed in the game's font, in the upper bar.
    const auto bar = std::ranges::find(record->screen.primitives, u8{0x65}, &GpuPrimitive::command);
    ASSERT_NE(bar, record->screen.primitives.end());
    EXPECT_EQ(bar->vertices[0].y, 180);
    EXPECT_GT(bar->rectSize.width, 0);
    EXPECT_EQ(bar->vertices[0].x, (320 - bar->rectSize.width) / 2);
}

TEST_F(ArenaVisit, APauseIsDrawnOverTheLastPictureOfTheBout)
{
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    ASSERT_OK(frames(100));
    ASSERT_TRUE(program().newerRecord());
    const size_t sceneEntries = program().newerRecord()->scene.entries.size();
    ASSERT_GT(sceneEntries, 0u);
    ASSERT_OK(frames(1, PadButton::Start));
    ASSERT_EQ(arena().menus.current, 7);
    ASSERT_OK(frames(1));
    const SkirrowFrameRecord* record = program().newerRecord();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->threeD) << "the saved picture";
    EXPECT_GT(record->scene.entries.size(), 0u);
    EXPECT_GE(record->overlayCount, 1u);
    const auto box = std::ranges::find(record->screen.primitives, u8{0x62}, &GpuPrimitive::command);
    ASSERT_NE(box, record->screen.primitives.end());
    EXPECT_EQ(box->vertices[0].colour, (Rgb{32, 32, 16}));
}

TEST_F(ArenaVisit, ATutorialOpensWithItsScriptAndTypesItsFirstWords)
{
    ASSERT_OK(start({0, 2, 0, 1, 0, 0}));
    EXPECT_EQ(arena().state, SkirrowArenaState::Tutorial);
    EXPECT_EQ(arena().match.kind, SkirrowMatchKind::Tutorial);
    ASSERT_OK(frames(30));
    EXPECT_EQ(arena().state, SkirrowArenaState::Tutorial);
    // The sample's opening script comes in on both gears and says its welcome; both gears are the players'.
    EXPECT_EQ(arena().script.tutorialCamera, 0);
    EXPECT_EQ(arena().tutorial.shownMessage, u32{sample::kArenaWelcomeMessage});
    EXPECT_FALSE(arena().gears[1].status.has(SkirrowGearStatus::ComputerControlled));
    EXPECT_GT(arena().script.position, arena().data.program.scriptEntries[9]);
    EXPECT_EQ(arena().gears[0].hitPoints, arena().gears[0].maximumHitPoints);
}

struct Lesson {
    u32 message;
    u8 camera;
};

/// Confirm is tapped through the tutorial's words until its list of lessons is up again.
Outcome playUntilTheLessonList(
    BootedGame& game, SkirrowArena& arena, const std::function<void()>& watch = [] {})
{
    for (int frame = 0; frame < 4000 && !arena.tutorial.lessonMenuShown; ++frame) {
        CORVATH_CHECK(game.runFrames(1, frame % 6 == 0 ? PadButtons(PadButton::Cross) : PadButtons()));
        watch();
    }
    if (!arena.tutorial.lessonMenuShown)
        return failure("the lessons are never listed again");
    return {};
}

// From the sample's tutorial, each of the seven lessons is picked from the list by its line: it starts its entry,
// says its words in the window of four lines at y 154, takes its camera, and when its script ends the list comes
// back with the window of two lines at y 180. The specials' lesson throws the special strike's bolt, drains gear 1
// and sets gear 0 down, which says message 67 since gear 0 then has the larger share.
TEST_F(ArenaVisit, EachOfTheSevenLessonsIsPickedFromTheListAndComesBackToIt)
{
    constexpr std::array<u8, sample::kArenaLessons> kCameras{0, 3, 2, 1, 4, 0, 5};
    ASSERT_OK(start({0, 2, 0, 1, 0, 0}));
    SkirrowArena& tutorial = arena();
    std::set<u32> messages;
    std::set<u8> cameras;
    bool shot = false;
    const auto watch = [&] {
        messages.insert(tutorial.tutorial.shownMessage);
        cameras.insert(tutorial.script.tutorialCamera);
        shot = shot || std::ranges::any_of(tutorial.gears[0].projectiles, &SkirrowProjectile::flying);
    };
    ASSERT_OK(playUntilTheLessonList(game, tutorial));
    EXPECT_EQ(tutorial.tutorial.lessonWindowY, 180);
    // The welcome's last page, "Pick a lesson and watch.", stays up beside the list.
    ASSERT_OK(frames(10));
    EXPECT_EQ(tutorial.tutorial.shownMessage, u32{sample::kArenaWelcomeMessage});
    EXPECT_GT(tutorial.lessonWindow.glyphCount(), 20);
    for (u8 lesson = 0; lesson < kCameras.size(); ++lesson) {
        SCOPED_TRACE(testing::Message() << "lesson " << int{lesson});
        if (lesson != 0) {
            ASSERT_OK(frames(1, PadButton::Down));
            ASSERT_OK(frames(1));
        }
        ASSERT_EQ(tutorial.tutorial.lessonCursor, lesson);
        messages.clear();
        cameras.clear();
        shot = false;
        ASSERT_OK(frames(1, PadButton::Cross));
        EXPECT_FALSE(tutorial.tutorial.lessonMenuShown);
        EXPECT_EQ(tutorial.tutorial.lessonWindowY, 154);
        EXPECT_GT(tutorial.script.position, tutorial.data.program.scriptEntries[1 + lesson]);
        ASSERT_OK(playUntilTheLessonList(game, tutorial, watch));
        EXPECT_TRUE(messages.contains(u32(sample::kArenaFirstLessonMessage + lesson)));
        EXPECT_EQ(cameras, std::set<u8>{kCameras[lesson]});
        EXPECT_EQ(tutorial.tutorial.lessonWindowY, 180);
        EXPECT_EQ(tutorial.state, SkirrowArenaState::Tutorial);
        if (lesson == 6) {
            EXPECT_TRUE(shot);
            EXPECT_TRUE(messages.contains(67u));
            EXPECT_EQ(tutorial.gears[1].hitPoints, tutorial.gears[1].maximumHitPoints) << "restored at the end";
        }
    }
}

// The list's last line ends the tutorial as a match ends: a visit that opened the arena's menus goes back to their
// title, and one that asked for the tutorial itself ends there and hands back to the field.
TEST_F(ArenaVisit, TheLessonListsLastLineLeavesTheTutorial)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    ASSERT_OK(frames(2));
    ASSERT_OK(tapAll(game, {PadButton::Down, PadButton::Down}));
    ASSERT_OK(frames(1, PadButton::Cross));
    ASSERT_OK(playUntilTheLessonList(game, arena()));
    for (int line = 0; line < 7; ++line)
        ASSERT_OK(tapAll(game, {PadButton::Down}));
    ASSERT_EQ(arena().tutorial.lessonCursor, 7);
    ASSERT_OK(frames(1, PadButton::Cross));
    ASSERT_OK(frames(3));
    EXPECT_EQ(arena().state, SkirrowArenaState::MatchOver);
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Menus);
    EXPECT_EQ(arena().menus.current, static_cast<u8>(SkirrowMenu::Title));

    ASSERT_OK(start({0, 2, 0, 1, 0, 0}));
    ASSERT_OK(playUntilTheLessonList(game, arena()));
    ASSERT_OK(frames(1, PadButton::Up));
    ASSERT_OK(frames(1));
    ASSERT_EQ(arena().tutorial.lessonCursor, 7) << "up from the first line wraps to the last";
    ASSERT_OK(frames(1, PadButton::Cross));
    ASSERT_OK(frames(3));
    EXPECT_EQ(game.runner->programId(), ProgramId::Field);
}

// The lessons' words and the tutorial's other messages are broken into lines that each fit the lesson window, which
// would break a longer one wherever it ran out, mid-word.
TEST_F(ArenaVisit, EveryLineOfTheTutorialsWordsFitsTheLessonWindow)
{
    ASSERT_OK(start({0, 2, 0, 1, 0, 0}));
    std::vector<s32> numbers{sample::kArenaWelcomeMessage, 60, sample::kArenaFirstWonMessage,
                             sample::kArenaFirstWonMessage + 1};
    for (s32 lesson = 0; lesson < sample::kArenaLessons; ++lesson)
        numbers.push_back(sample::kArenaFirstLessonMessage + lesson);
    const s32 room = arena().lessonWindow.width() * kPixelsPerTextUnit;
    // Wide enough that a line is measured whole.
    MessageWindow line{255, 1};
    VramImage picture{.rect = {320, 48, 66, 13}, .pixels = std::vector<u16>(66 * 13)};
    for (const s32 number : numbers) {
        std::string text = decodeGameText(arena().messages->message(number));
        // A page starts a line; after "more" the words go on where they stopped.
        for (const auto& [mark, with] : {std::pair{"{page}", "\n"}, std::pair{"{more}", ""}})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, std::string_view(mark).size(), with);
        for (const auto piece : std::views::split(text, '\n')) {
            const std::string words(piece.begin(), piece.end());
            const auto bytes = encodeGameText(words);
            ASSERT_TRUE(bytes) << words;
            EXPECT_LE(arena().textContext->renderText(line, *bytes, picture, 0), room) << number << ": " << words;
        }
    }
}

// Each menu item's description, and each practice partner's, fits its bar in the game's font (the title's first was
// once cut off at "walk your gea").
TEST_F(ArenaVisit, EveryDescriptionFitsItsBar)
{
    ASSERT_OK(start({1, 0, 0, 0, 0, 0}));
    std::set<u8> numbers{37, 38, 39, 40};
    for (u8 behaviour = 0; behaviour < 14; ++behaviour)
        numbers.insert(static_cast<u8>(21 + behaviour));
    for (u8 menu = 0; menu < 9; ++menu)
        for (const SkirrowMenuItem& item : skirrowMenuTable(menu).items)
            if (item.description != 0)
                numbers.insert(item.description);
    // The bar types its line in a window 63 units (252 pixels) wide, which cuts what runs past; this one measures a
    // line whole.
    constexpr s32 kRoom = 63 * kPixelsPerTextUnit;
    MessageWindow line{255, 1};
    VramImage picture{.rect = {320, 48, 66, 13}, .pixels = std::vector<u16>(66 * 13)};
    for (const u8 number : numbers) {
        const ByteSpan message = arena().messages->message(number);
        EXPECT_LE(arena().textContext->renderText(line, message, picture, 0), kRoom) << "description " << int{number};
        EXPECT_NE(decodeGameText(message), "The crowd roars.") << "description " << int{number};
    }
}

// A match's gears take their first colours from the kernel's light values: with a back colour of 960 and no light,
// each part's records are the part lit by that alone, and none is left as it is lit with no values.
TEST_F(ArenaVisit, TheGearsFirstColoursComeFromTheKernelsLightValues)
{
    game.kernel->modelLights.backColor = {960, 960, 960};
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    const GteContext lit = game.kernel->modelLights.lightContext();
    for (const u32 side : {0u, 1u}) {
        const SkirrowGearModel& model = arena().gears[side].model;
        const auto& lists = program().renderer().gearDraws[side];
        ASSERT_EQ(lists.size(), model.joints.size());
        for (size_t joint = 0; joint < model.joints.size(); ++joint) {
            const s16 part = model.joints[joint].part;
            if (part < 0)
                continue;
            const auto expected = lightMdlPart(model.parts[static_cast<size_t>(part)], true, lit);
            const auto dark = lightMdlPart(model.parts[static_cast<size_t>(part)], true, GteContext{});
            ASSERT_OK(expected);
            ASSERT_OK(dark);
            ASSERT_EQ(lists[joint].colours.size(), expected->size());
            for (size_t i = 0; i < expected->size(); ++i) {
                EXPECT_EQ(lists[joint].colours[i].colours, (*expected)[i].colours) << joint << " " << i;
                EXPECT_NE(lists[joint].colours[i].colours[0], (*dark)[i].colours[0]) << joint << " " << i;
            }
        }
    }
}

TEST_F(ArenaVisit, AMatchAgainstTheComputerIsPresentedThenFoughtFromTheStartingPlaces)
{
    ASSERT_OK(start({0, 0, 0, 1, 2, 1}));
    EXPECT_EQ(game.kernel->request.arenaSetup[0], 0);
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Presentation);
    EXPECT_EQ(arena().match.kind, SkirrowMatchKind::PlayerVersusComputer);
    EXPECT_EQ(arena().match.computerControlled, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(std::tuple(arena().match.winsNeeded, arena().match.computerLevel), std::tuple(2, 1));
    EXPECT_FALSE(program().readsSecondPort());

    // The versus screen ends by itself on its 59th frame, then four more of frame length 1 lead to the bout.
    ASSERT_OK(frames(58));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Presentation);
    ASSERT_TRUE(program().newerRecord());
    EXPECT_FALSE(program().newerRecord()->threeD);
    EXPECT_FALSE(program().newerRecord()->screen.primitives.empty());
    ASSERT_OK(frames(1));
    EXPECT_EQ(program().vblanksPerFrame(), 2);
    ASSERT_OK(frames(4));
    EXPECT_EQ(program().vblanksPerFrame(), 1);
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);

    ASSERT_OK(frames(1));
    EXPECT_EQ(arena().bout.countdown, 89);
    EXPECT_EQ(arena().frameCounter, 59u + 5 + 1);
    for (const SkirrowGear& gear : arena().gears)
        EXPECT_EQ(gear.hitPoints, 300);
    // From 16,000 and 16,512 the opening's first frame moves them apart alike.
    EXPECT_EQ(arena().gears[0].position.x + arena().gears[1].position.x, 16000 + 16512);
    EXPECT_LT(arena().gears[0].position.x, 16000);
    ASSERT_TRUE(program().newerRecord());
    EXPECT_TRUE(program().newerRecord()->threeD);
    EXPECT_EQ(program().newerRecord()->frameNumber, arena().frameCounter);
    ASSERT_OK(frames(1));
    EXPECT_TRUE(program().continuous());

    // The computer fights on; both stay within the ring, as the ring measures it: by the console's square root,
    // which reads up to 28 units short at that distance.
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_OK(frames(1, frame % 40 < 20 ? PadButtons(PadButton::Right) : PadButtons(PadButton::Square)));
        for (const SkirrowGear& gear : arena().gears) {
            const s32 dx = gear.position.x - 16256, dz = gear.position.z - 16256;
            ASSERT_LE(squareRoot(dx * dx + dz * dz), 16000) << "frame " << frame;
        }
    }
}

/// The kind that the arena's VRAM recorded for what lies at (x, y), as a number; 0 where nothing was recorded.
int kindAt(const Vram& vram, VramRect rect)
{
    for (const VramOriginEntry& entry : vram.origins().entries())
        if (entry.rect.x <= rect.x && rect.x < entry.rect.x + entry.rect.width && entry.rect.y <= rect.y &&
            rect.y < entry.rect.y + entry.rect.height)
            return entry.identity ? static_cast<int>(entry.identity->sourceKind) : 0;
    return 0;
}

TEST_F(ArenaVisit, TheArenasUploadsAreRecordedAsItsOwnKinds)
{
    // 5 the arena's pictures, 1 the palettes and colour rows, 3 a match's gear textures and portraits, 2 every
    // gear's portrait for the menus, and 6 the rest, among it the flames.
    ASSERT_OK(start({0, 0, 0, 1, 2, 1}));
    const Vram& vram = program().vram();
    const SkirrowData& data = *game.kernel->skirrowData;
    ASSERT_FALSE(data.pictures.uploads.empty());
    EXPECT_EQ(kindAt(vram, data.pictures.uploads.front().rect), 5);
    EXPECT_EQ(kindAt(vram, makeSkirrowPaletteImage(data.drawingTables).rect), 1);
    EXPECT_EQ(kindAt(vram, makeSkirrowRampImage(data.drawingTables).rect), 1);
    EXPECT_EQ(kindAt(vram, {320, 255, 32, 1}), 1);
    const auto pictures = readSkirrowGearPictures(program().gearFile(1), 1);
    ASSERT_OK(pictures);
    EXPECT_EQ(kindAt(vram, pictures.value().emblem.rect), 3);
    EXPECT_EQ(kindAt(vram, pictures.value().block.rect), 3);
    EXPECT_EQ(kindAt(vram, portraitPixelRect(1)), 3);
    EXPECT_EQ(kindAt(vram, portraitPaletteRect(0)), 3);
    ASSERT_OK(frames(1));
    EXPECT_EQ(kindAt(program().vram(), {320, 256, 56, 43}), 6);

    BootedGame menus;
    menus.kernel->request.arenaSetup = {1, 0, 0, 0, 0, 0};
    ASSERT_OK(menus.start(ProgramId::Arena));
    ASSERT_OK(menus.runFrames(1));
    EXPECT_EQ(kindAt(menus.runner->arenaProgram()->vram(), portraitPixelRect(30)), 2);
}

TEST_F(ArenaVisit, APressEndsThePresentationAtOnce)
{
    ASSERT_OK(start({0, 0, 0, 1, 1, 0}));
    ASSERT_OK(frames(3));
    ASSERT_OK(frames(1, PadButton::Cross));
    ASSERT_OK(frames(4));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);
}

TEST_F(ArenaVisit, PracticeStartsInTheBoutAndTakesTheSecondPadForTheSecondController)
{
    ASSERT_OK(start({0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(program().phase(), SkirrowProgramPhase::Bout);
    EXPECT_EQ(arena().match.kind, SkirrowMatchKind::Practice);
    EXPECT_FALSE(program().readsSecondPort());
    arena().match.practiceBehaviour = static_cast<u8>(PracticeBehaviour::Controller2);
    EXPECT_TRUE(program().readsSecondPort());
    arena().match.kind = SkirrowMatchKind::PlayerVersusPlayer;
    arena().match.practiceBehaviour = 0;
    EXPECT_TRUE(program().readsSecondPort());
}

// An analogue stick pushed one way steers as the d-pad's button for that way does, and the one held away from the
// opponent is the stick held backward. The practice partner stands still.
TEST_F(ArenaVisit, TheAnalogueStickSteersAsTheDpadDoesAndBackwardIsAwayFromTheOpponent)
{
    struct Way {
        PadButton button;
        u8 stickX, stickY;
    };
    constexpr std::array<Way, 4> kWays{{{PadButton::Up, 128, 0},
                                        {PadButton::Right, 255, 128},
                                        {PadButton::Down, 128, 255},
                                        {PadButton::Left, 0, 128}}};
    const auto steer = [](const PadSample& pushed) {
        BootedGame visit;
        visit.kernel->request.arenaSetup = {0, 1, 0, 1, 0, 0};
        EXPECT_OK(visit.start(ProgramId::Arena));
        EXPECT_OK(visit.runFrames(100));
        for (int frame = 0; frame < 12; ++frame) {
            std::vector<PadSample> samples(static_cast<size_t>(visit.runner->vblanksPerFrame()), pushed);
            EXPECT_OK(visit.runner->runFrame(samples));
        }
        const SkirrowGear& gear = visit.runner->arenaProgram()->arena().gears[0];
        return std::pair{gear.stickDirection & 0xFFF, gear.status.has(SkirrowGearStatus::StickBackward)};
    };
    int backward = 0;
    for (const Way& way : kWays) {
        SCOPED_TRACE(testing::Message() << "button " << static_cast<int>(way.button));
        const auto [direction, heldBackward] = steer({.buttons = way.button});
        PadSample stick{.buttons = way.button, .stickButtons = way.button, .stickX = way.stickX, .stickY = way.stickY};
        stick.flags.set(PadSampleFlag::Analogue);
        EXPECT_EQ(steer(stick), std::pair(direction, heldBackward));
        EXPECT_EQ(heldBackward, direction == 2048);
        backward += heldBackward;
    }
    EXPECT_EQ(backward, 1);
}

// Each of the fourteen partners is picked in the practice pause's AI row, one step right at a time, and plays once
// the practice is taken up again: the computer plays side 1, but for CONTROLLER2, which hands it to the second pad.
TEST_F(ArenaVisit, ThePracticePausePicksEachPartnerWhichThenPlays)
{
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    ASSERT_OK(frames(100));
    SkirrowArena& practice = arena();
    EXPECT_EQ(practice.match.practiceBehaviour, 0);
    for (u8 behaviour = 0; behaviour < 14; ++behaviour) {
        SCOPED_TRACE(testing::Message() << "behaviour " << int{behaviour});
        if (behaviour != 0) {
            ASSERT_OK(frames(1, PadButton::Start));
            ASSERT_OK(frames(1));
            ASSERT_EQ(practice.menus.current, 7);
            ASSERT_OK(frames(1, PadButton::Right));
            ASSERT_OK(frames(1));
            ASSERT_OK(frames(1, PadButton::Up));
            ASSERT_OK(frames(1));
            ASSERT_OK(frames(1, PadButton::Cross));
        }
        ASSERT_OK(frames(20));
        EXPECT_EQ(practice.state, SkirrowArenaState::Bout);
        EXPECT_EQ(practice.match.practiceBehaviour, behaviour);
        EXPECT_EQ(practice.lastPracticeBehaviour, behaviour);
        const bool secondPad = behaviour == static_cast<u8>(PracticeBehaviour::Controller2);
        EXPECT_EQ(practice.gears[1].status.has(SkirrowGearStatus::ComputerControlled), !secondPad);
        EXPECT_EQ(program().readsSecondPort(), secondPad);
    }
}

TEST_F(ArenaVisit, TheFirstVisitOfAnEdgeMatchStoresTheFirstChoices)
{
    game.kernel->gameState.setArenaFlags(0x12340030);
    ASSERT_OK(start({2, 1, 0, 1, 5, 2}));
    EXPECT_EQ(game.kernel->gameState.arenaFlags(), 0x12340081u);
    EXPECT_TRUE(arena().match.edgeRule);
    EXPECT_EQ(arena().match.vibration, (std::array<bool, 2>{}));
    // Only the arena's own menus take the saved wins and level.
    EXPECT_EQ(std::tuple(arena().match.winsNeeded, arena().match.computerLevel), std::tuple(5, 2));
}

TEST_F(ArenaVisit, SavedVibrationSwitchesHoldForAMatch)
{
    game.kernel->gameState.setArenaFlags(0x00000031);
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(arena().match.vibration, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(game.kernel->gameState.arenaFlags(), 0x31u);
}

TEST_F(ArenaVisit, OnlyTheResetButtonsAloneRestartTheConsole)
{
    const PadButtons reset{PadButton::L1, PadButton::R1, PadButton::Select, PadButton::Start};
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    ASSERT_OK(frames(1, reset | PadButton::Cross));
    EXPECT_EQ(program().status(), ProgramStatus::KeepRunning);
    ASSERT_OK(frames(1, reset));
    EXPECT_EQ(game.runner->state(), RunnerState::RestartAsked);
}

TEST_F(ArenaVisit, TheMatchsEndHandsTheResultBackToTheField)
{
    game.kernel->request.fieldHandOver.skirrowResult = 77;
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    ASSERT_OK(frames(2));
    EXPECT_EQ(game.kernel->request.fieldHandOver.skirrowResult, 0);
    arena().bout.opponentsBeaten = 0b101;
    arena().bout.result = 2;
    arena().state = SkirrowArenaState::MatchOver;
    SkirrowProgram* const ended = &program();
    game.kernel->request.nextProgram = ProgramId::DebugMenu;
    std::vector<PadSample> samples(static_cast<size_t>(ended->vblanksPerFrame()));
    ASSERT_OK(ended->runFrame(samples));
    EXPECT_EQ(ended->status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(game.kernel->request.arenaSetup[0], 1);
    EXPECT_TRUE(game.kernel->request.arenaToField);
    EXPECT_EQ(game.kernel->request.fieldHandOver.skirrowResult, 2);
    EXPECT_EQ(game.kernel->gameState.arenaRecord(), 0b101u);
    EXPECT_EQ(ended->runFrame(samples).error(), "the Skirrow arena's program has ended");
}

TEST_F(ArenaVisit, AFaultStopsTheBoutWithItsNumber)
{
    ASSERT_OK(start({0, 1, 0, 1, 0, 0}));
    ASSERT_OK(frames(1));
    // Off the heightfield.
    arena().gears[1].position = {-5000, 0, -5000};
    arena().gears[1].velocity = {};
    const Outcome ran = frames(40);
    ASSERT_TRUE(ran.failed());
    EXPECT_EQ(ran.error(), "the arena's bout stopped (its fault 1)");
}

} // namespace
} // namespace corvath::test
