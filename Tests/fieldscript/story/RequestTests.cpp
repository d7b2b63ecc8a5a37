// The instructions that speak to the player, change the game state or ask the frame driver for something.
#include "Scene.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "field/windows/FieldMessageWindows.h"

#include <algorithm>

namespace corvath::test {

using testing::ElementsAre;

TEST(MessageInstructions, AskAQuestionAndGiveTheAnswer)
{
    // The lines belong to actor 2, who owns the window, while party0 makes actor 1 its speaker.
    // One press of Down moves the choice from Yes to No, and var[014] then holds 2.
    Scene scene("MessageAtActor party0 msg0 0\nMessageChoice 0x12\nWaitMessageClosed\nSetVar var[400] var[014]", "",
                {.messages = {"Tea?\nYes\nNo"}});
    ASSERT_OK(scene.begin());
    ASSERT_OK(scene.step(60));
    const FieldMessageWindow& window = scene.state().messageWindows->windows[0];
    EXPECT_EQ(window.owner, Scene::kPlayer);
    EXPECT_EQ(window.speaker, 1);
    EXPECT_EQ(window.choice.count, 2);
    // The scene must still be waiting here; otherwise the answer would have been read before any
    // key was pressed.
    ASSERT_FALSE(scene.ended());

    ASSERT_OK(scene.press(PadButton::Down));
    ASSERT_OK(scene.press(kConfirmKey));
    ASSERT_OK(scene.play());
    EXPECT_EQ(scene.variable(0x400), 2);
}

TEST(MessageInstructions, EndATalkWhoseActorIsOutOfSight)
{
    for (const bool stays : {false, true}) {
        // With 0 the talk ends the script and asks its window to close; with 1 the script goes on
        // waiting. The line after the wait is reached in neither case, so var[400] is 0 both times
        // and `ended` tells them apart.
        Scene scene(std::string("Message msg0 ") + (stays ? "1" : "0") + "\nWaitMessageClosed\nSetVarTrue var[400]");
        ASSERT_OK(scene.begin());
        scene.player().flags.set(ActorFlag::OffScreen);
        ASSERT_OK(scene.runScripts());
        EXPECT_EQ(scene.ended(), !stays);
        EXPECT_EQ(scene.state().messageWindows->windows[0].closeRequested, !stays);
        EXPECT_EQ(scene.variable(0x400), 0);
    }
}

TEST(MessageInstructions, LayOutWindows)
{
    // The plain form doubles x and triples the width: 20 becomes 40 and 10 becomes 30. The
    // variable form keeps x, and its width of 100 comes out as 44. Closing the window sets all
    // four back to 0.
    const std::pair<const char*, std::array<s32, 4>> cases[] = {
        {"SetWindowLayout 20 30 10 2", {40, 30, 30, 2}},
        {"SetWindowLayoutVar #20 #30 #100 #2 #0", {20, 30, 44, 2}},
        {"SetWindowLayout 20 30 10 2\nCloseWindow 1", {}},
    };
    for (const auto& [lines, layout] : cases) {
        Scene scene(lines);
        ASSERT_OK(scene.run());
        const ActorMessage& message = scene.player().message;
        EXPECT_THAT(layout, ElementsAre(message.windowX, message.windowY, message.windowWidth, message.windowLines));
    }
}

TEST(MessageInstructions, KeepAFrameAtLeastOneBlankLong)
{
    // The blanks are the mode plus 2: 2 gives 4 and 3 gives 5. For -7 the sum would be -5, which
    // is held at 1.
    for (const auto [mode, blanks, opening] : {std::array{2, 4, 4}, {3, 5, 8}, {-7, 1, 8}}) {
        Scene scene("SetVar var[400] #" + std::to_string(mode) + "\nSetFrameRate var[400]");
        ASSERT_OK(scene.run());
        EXPECT_EQ(scene.runner->frameLength(), blanks);
        EXPECT_EQ(scene.state().messageWindows->messageInterval, opening);
    }
}

TEST(ItemInstructions, StopAt99AndAtAFullInventory)
{
    // The high byte 1 picks the weapons and the low byte the item. The jump to `gone` is taken
    // when item 7 is missing; if it were still there, End would leave var[404] at 0.
    Scene scene(R"(
        GiveItem #0x105
        GiveItem #0x105
        GetItemCount #0x105 var[400]
        GiveItem #0x106
        GetItemCount #0x106 var[402]
        TakeItem #0x107
        IfHasItem #0x107 gone
        End
        gone:
        GiveItem #0x106
        GetItemCount #0x106 var[404])");
    ASSERT_OK(scene.begin());
    const std::span<u8> items = scene.gameState().inventoryItems(InventoryKind::Weapons);
    const std::span<u8> counts = scene.gameState().inventoryCounts(InventoryKind::Weapons);
    // Every slot is taken. Item 5 goes from 98 to 99 and stays there at the second gift; item 6
    // finds no room until taking the single item 7 frees slot 4.
    std::ranges::fill(items, 9);
    std::ranges::fill(counts, 1);
    items[3] = 5, counts[3] = 98;
    items[4] = 7;
    ASSERT_OK(scene.runScripts());
    EXPECT_THAT(scene.results(3), ElementsAre(99, 0, 1));
}

TEST(MoneyInstructions, StayWithinThePurse)
{
    // The purse holds 0 to 9,999,999, and a negative gift cannot take it below 0 either. IfMoney
    // jumps when there is less than the amount, so exactly 70,000 still pays; that amount would
    // not fit in 16 bits.
    const struct {
        const char* lines;
        u32 before, after;
    } cases[] = {
        {"AddMoney #500", 9'999'600, 9'999'999},
        {"SubMoney #500", 499, 0},
        {"SetVar var[400] #-500\nAddMoney var[400]", 499, 0},
        {"IfMoney 70000 poor\nSubMoney #1\npoor:", 70'000, 69'999},
        {"IfMoney 70000 poor\nSubMoney #1\npoor:", 69'999, 69'999},
    };
    for (const auto& [lines, before, after] : cases) {
        Scene scene(lines);
        scene.gameState().setMoney(before);
        ASSERT_OK(scene.run());
        EXPECT_EQ(scene.gameState().money(), after) << lines;
    }
}

TEST(MenuInstructions, WaitUntilTheMenuHasBeenServed)
{
    // The shop's parameter is the low byte of its operand: 0x107 gives 7.
    const std::tuple<std::string, u8, u8> cases[] = {
        {"OpenShop #0x107", 4, 7}, {"OpenNameEntry #2", 3, 2}, {"CdChangeMenu", 6, 1}};
    for (const auto& [line, mode, parameter] : cases) {
        Scene scene(line + "\nWaitMenu");
        ASSERT_OK(scene.begin());
        ASSERT_OK(scene.stepUntil(FrameState::WaitingForHost));
        EXPECT_EQ(scene.runner->request.menu.mode, mode);
        EXPECT_EQ(scene.runner->request.menu.parameter, parameter);
        EXPECT_FALSE(scene.ended());
        // WaitMenu holds the lines until the host reports back, so the scene can be played to its
        // end only after this call.
        ASSERT_OK(scene.runner->resumeAfterMenu(EntryMode::Ordinary));
        EXPECT_OK(scene.play());
    }
}

TEST(HandOverInstructions, ReachTheHost)
{
    // Gives a copy of the request once the field waits for its host. An ASSERT would not compile
    // here, as it returns nothing from a function that has to give a value.
    const auto requestOf = [](Scene& scene) {
        EXPECT_OK(scene.begin());
        EXPECT_OK(scene.stepUntil(FrameState::WaitingForHost));
        return scene.runner->request;
    };

    // Setup 0x109 arrives as 9. With 0x7FFF as the map the battle comes back to the field; a map
    // number such as 12 is stored as the place to go on from instead.
    Scene battle("BattleThenMap #0x109 0 #0x7FFF #3");
    EXPECT_EQ(requestOf(battle).battle.setupIndex, 9);
    EXPECT_TRUE(battle.runner->request.battle.comesBack);

    Scene lastBattle("BattleThenMap #9 0 #12 #3");
    EXPECT_FALSE(requestOf(lastBattle).battle.comesBack);
    EXPECT_EQ(lastBattle.gameState().placeMap(), 12);

    Scene arena("StartSkirrow #1 #2 #3 #4 #5 #0x106");
    EXPECT_THAT(requestOf(arena).arenaSetup, ElementsAre(1, 2, 3, 4, 5, 6));

    Scene program("RunProgram #0x81\nRunProgram #3");
    EXPECT_TRUE(requestOf(program).newGame);

    Scene world("SetWorldMapPos #1 #2 #3 #-4\nGetWorldMapPos var[400] var[402] var[404] var[406]\n"
                "ExitToWorldMap #1024 #5 #-1 #6");
    EXPECT_EQ(requestOf(world).kind, FieldRequestKind::WorldMap);
    EXPECT_THAT(world.results(4), ElementsAre(1, 2, 3, -4));
    EXPECT_EQ(world.gameState().placeMap(), 1024);
    // The XOR flips a single bit of the heading: 0 gives 2048, and 2560 gives 512.
    EXPECT_EQ(world.gameState().placeFacing(), world.state().camera.heading ^ 2048);
}

TEST(HandOverInstructions, TheWorldMapIsReachedWithTheLeaderRidingHisGear)
{
    // Stored places need the actor of each member who rides; the leader is there, so the way out is open.
    Scene world("ExitToWorldMap #1024 #5 #-1 #6");
    ASSERT_OK(world.begin());
    world.gameState().setPartySlotInGear(0, 1);
    ASSERT_OK(world.stepUntil(FrameState::WaitingForHost));
    EXPECT_EQ(world.runner->request.kind, FieldRequestKind::WorldMap);
    EXPECT_EQ(world.gameState().placeMap(), 1024);
}

TEST(HandOverInstructions, ReadWhatTheOtherProgramsKeep)
{
    Scene scene("GetWorldMapState var[400] var[402]\nGetWorldMapObjectPos var[404] var[406]\n"
                "SetWorldMapFlags #-2\nGetWorldMapFlags var[408]\nGetSkirrowResult var[40A]\nGetDiscNumber var[40C]");
    ASSERT_OK(scene.begin());
    std::array<u8, kStateBlockSize> block;
    std::ranges::copy(scene.gameState().block(), block.begin());
    // The word is read in two halves, low one first: 0x4321, then 0x8765, which is -30875 as a
    // signed variable.
    storeAt<u32>(block, 6212, 0x8765'4321);
    storeAt<u16>(block, 6222, 0x1111);
    // The position comes from 6222 and 6226. This value between them must not turn up in the
    // results.
    storeAt<u16>(block, 6224, 0x2222);
    storeAt<u16>(block, 6226, 0x3333);
    scene.gameState().setBlock(block);
    scene.state().departures.skirrowResult = 7;
    ASSERT_OK(scene.runScripts());
    EXPECT_THAT(scene.results(7), ElementsAre(0x4321, wrap16(0x8765), 0x1111, 0x3333, -2, 7, 1));
    EXPECT_EQ(loadAt<u16>(scene.gameState().block(), 6196), 0xFFFE);
}

TEST(HandOverInstructions, WaitUntilTheFieldHasActedOnTheirRequest)
{
    Scene scene("Battle #3\nWaitTransition\nSetVarTrue var[400]");
    ASSERT_OK(scene.run());
    EXPECT_TRUE(scene.state().departures.battlePending);
    EXPECT_EQ(scene.variable(0x400), 0);
    // As the field leaves for the battle and comes back to the same moment.
    FieldDepartures& departures = scene.state().departures;
    // The transition flag stays set for one more tick, which shows that WaitTransition waits for
    // it even when the other two flags are clear.
    departures.battlePending = departures.stopPending0 = false;
    ASSERT_OK(scene.runScripts(1));
    EXPECT_EQ(scene.variable(0x400), 0);
    departures.transitionPending = false;
    ASSERT_OK(scene.runScripts());
    EXPECT_EQ(scene.variable(0x400), 1);
}

TEST(MovieInstructions, FillInTheRequest)
{
    const struct {
        const char* line;
        MovieMode mode;
        std::array<u16, 4> placement;
        u8 options;
        u16 width;
    } cases[] = {
        {"PlayMovie #5 #0 #9 #0", MovieMode::FullScreen, {320, 0, 320, 256}, 0, 320},
        {"PlayMovie #5 #0 #9 #0x81", MovieMode::None, {0, 0, 0, 256}, 0x80, 320},
        {"PlayMovieInScene #5 #0 #1 #9 #0xC0 #640 #8 #64 #48", MovieMode::InScene, {640, 8, 640, 8}, 0x40, 64},
        {"PlayMovieEx #5 #0 #1 #9 #3", MovieMode::None, {0, 0, 0, 256}, 0x40, 320},
    };
    for (const auto& [line, mode, placement, options, width] : cases) {
        SCOPED_TRACE(line);
        // The second WaitMovie shows that the end of a movie is used up by the first: `movieEnded`
        // is set once, the first wait lets the lines through, and the second holds them again.
        Scene scene(line + std::string("\nWaitMovie\nSetVarTrue var[400]\nWaitMovie"));
        ASSERT_OK(scene.run());
        FieldMovieState& movie = scene.state().movie;
        EXPECT_TRUE(movie.moviePending);
        EXPECT_EQ(movie.onlyFirstActor, mode);
        const FieldMovieRequest& request = movie.movieRequest;
        EXPECT_EQ(std::tuple(request.movie, request.firstFrame, request.lastFrame), std::tuple(5, 1, 9));
        EXPECT_EQ(std::tie(request.placement, request.options, request.width), std::tie(placement, options, width));

        // Stands in for the frame driver, which `runScripts` leaves out: the movie has run and its
        // mode is over.
        movie.onlyFirstActor = MovieMode::None;
        movie.movieEnded = true;
        ASSERT_OK(scene.runScripts());
        EXPECT_EQ(scene.variable(0x400), 1);
        EXPECT_FALSE(scene.ended());
    }
}

} // namespace corvath::test
