// The save-state keys and the message log in the running sample game.
#include "Formats/MessageWriter.h"
#include "Game/Actors.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "Playthrough/Harness/StartScreen.h"
#include "Playthrough/Harness/StoryMenu.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/PlayTime.h"
#include "kernel/overlays/MessageLogOverlay.h"
#include "menu/main/MainMenu.h"
#include "saves/state/SaveState.h"
#include "text/TextContext.h"
#include "text/window/MessageWindow.h"

namespace corvath::test {
namespace {

using platform::Key;
using platform::LogLevel;

constexpr Key kSaveKey{"F5"}, kLoadKey{"F9"}, kNextKey{"F7"}, kPreviousKey{"F6"}, kLogKey{"L"};

class StateSlots : public testing::Test {
protected:
    void SetUp() override
    {
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
        game.runSeconds(0.5);
    }

    std::string notice() { return game.screen().StateNoticeText(); }
    std::filesystem::path statesFolder() const { return home / "data/Corvath/States"; }

    /// Writes `file` as slot 1's state, with its CRC-32 of all past its first 16 bytes made to hold again.
    void writeSlot1WithItsCrc(Bytes file)
    {
        storeAt<u32>(file, 12, crc32(ByteSpan(file).subspan(16)));
        home.write("data/Corvath/States/Slot 1.state", file);
    }

    /// In the square, where a new game begins, once it has faded in.
    void reachTheField() { ASSERT_TRUE(game.startNewGame()); }
    FieldState& field() { return game.runner().fieldProgram()->runner().state; }

    /// A fault that the next frame reports, as a damaged map would.
    void stopTheGame()
    {
        field().raiseFault(FieldFault::NoSuchActor, 99);
        ASSERT_TRUE(game.runUntil([&] { return game.runner().state() == RunnerState::Stopped; }, 1));
        game.log.take(LogLevel::Error);
        ASSERT_NE(game.noticeText(), "");
    }

    Playthrough game{{.window = false}};
    const TemporaryFolder& home = game.home;
};

TEST_F(StateSlots, SayWhereNothingCanBeSavedAndStepRound)
{
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Can't save here.");
    EXPECT_FALSE(std::filesystem::exists(statesFolder()));
    game.tap(kNextKey);
    EXPECT_EQ(notice(), "Slot 2: empty");
    game.tap(kPreviousKey);
    game.tap(kPreviousKey);
    EXPECT_EQ(notice(), "Slot 10: empty");
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 10 is empty.");
}

TEST_F(StateSlots, TheMessageLogHoldsTheGameAndItsSoundStill)
{
    game.audio.take();
    game.runSeconds(0.5);
    ASSERT_FALSE(game.audio.take().empty());

    game.tap(kLogKey);
    ASSERT_TRUE(game.screen().IsMessageLogOpen());
    const PlayTime time = game.kernel().playTime;
    const u32 starts = game.runner().programStarts();
    game.audio.take();
    game.runSeconds(1);
    EXPECT_EQ(game.kernel().playTime, time);
    EXPECT_EQ(game.runner().programStarts(), starts);
    EXPECT_TRUE(game.audio.take().empty());
    // Nothing of the slots is done meanwhile.
    game.tap(kNextKey);
    EXPECT_EQ(notice(), "");

    game.tap(kLogKey);
    EXPECT_FALSE(game.screen().IsMessageLogOpen());
    game.runSeconds(0.5);
    EXPECT_NE(game.kernel().playTime, time);
    EXPECT_FALSE(game.audio.take().empty());
}

TEST_F(StateSlots, TheWheelScrollsTheLogThreeRowsForEachWholeNotch)
{
    // Thirty messages, more than the log shows at once.
    const TextContext context{.font = &game.kernel().textAssets.font, .textSpeed = TextSpeed::Instant};
    MessageWindow window{79, 4};
    for (int message = 0; message < 30; ++message) {
        window.reset(79, 4);
        window.queueMessage(sample::gameText(concat("Line ", message)));
        for (int tick = 0; tick < 10; ++tick) {
            window.tick(context);
            game.kernel().messageLog->record(0, window);
        }
    }
    game.tap(kLogKey);
    const MessageLogOverlay* log = game.screen().MessageLogView();
    ASSERT_TRUE(log);
    MessageLogOverlay rowByRow(*game.kernel().messageLog, game.kernel().textAssets, {});
    const auto scrollAfterRows = [&](s32 rows) {
        rowByRow.scrollRows(rows);
        return rowByRow.scroll();
    };

    const auto turn = [&](float notches) {
        game.send(platform::WheelEvent{notches});
        game.runFrames(1);
        return log->scroll();
    };
    EXPECT_EQ(turn(0.5f), 0) << "half a notch waits for the other half";
    EXPECT_EQ(turn(0.75f), scrollAfterRows(3));
    EXPECT_EQ(turn(0.75f), scrollAfterRows(3)) << "the quarter left over counts in the next turn";
    EXPECT_EQ(turn(-2), scrollAfterRows(-6));
}

/// Where the leader stands and what the scripts hold, by the play time of each core frame.
using Moments = std::map<u32, std::pair<LongVector, ScriptVariables>>;

u32 framesOf(const PlayTime& time)
{
    return ((time.hours * 60u + time.minutes) * 60u + time.seconds) * 60u + time.frames;
}

// The log names a button as the live message window does: by the key it is bound to, so a new key draws anew.
TEST(StateSlotsInAWindow, TheMessageLogShowsTheKeyThatAButtonIsBoundTo)
{
    const auto logPicture = [](std::string_view crossKeys) {
        Playthrough game;
        game.writeSettings(concat("controls.cross = ", crossKeys));
        game.start();
        EXPECT_TRUE(game.runUntilProgram(ProgramId::Movie));
        game.runSeconds(0.5);
        const TextContext context{.font = &game.kernel().textAssets.font, .textSpeed = TextSpeed::Instant};
        MessageWindow window{79, 4};
        window.queueMessage(sample::gameText("Press {Cross} to talk."));
        for (int tick = 0; tick < 10; ++tick) {
            window.tick(context);
            game.kernel().messageLog->record(0, window);
        }
        game.tap(kLogKey);
        game.runFrames(2);
        EXPECT_TRUE(game.screen().IsMessageLogOpen());
        return game.picture();
    };
    EXPECT_NE(logPicture("E Enter"), logPicture("Z Enter"));
}

TEST_F(StateSlots, AStateResumesTheSameMoment)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    ASSERT_TRUE(std::filesystem::exists(statesFolder() / "Slot 1.state"));

    // The game as it goes on without the player.
    const auto watch = [&](Moments& moments) {
        for (int frame = 0; frame < 90; ++frame) {
            game.runFrames(1);
            const FieldState& state = field();
            moments[framesOf(game.kernel().playTime)] = {state.actors[state.party.leader].position, state.variables};
        }
    };
    Moments unbroken;
    watch(unbroken);

    game.hold(platform::keys::Right, 1);
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Loaded slot 1.");
    Moments resumed;
    watch(resumed);
    size_t compared = 0;
    for (const auto& [time, moment] : resumed) {
        if (const auto same = unbroken.find(time); same != unbroken.end()) {
            EXPECT_EQ(moment.first, same->second.first) << "at frame " << time;
            EXPECT_EQ(moment.second, same->second.second) << "at frame " << time;
            ++compared;
        }
    }
    EXPECT_GT(compared, 40u);

    // And after quitting and starting again.
    game.quit();
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Loaded slot 1.");
    EXPECT_EQ(game.runner().programId(), ProgramId::Field);
}

/// The Menu as its key opens it on the field: the row that its cursor starts on, and the argument that the map gives
/// it (which decides whether its saves page writes or loads). The Menu is closed again.
std::pair<s32, u8> openingOfTheMenu(Playthrough& game)
{
    const auto listUp = [](const MainMenu& m) {
        return m.commandRunning == 0 && m.commandListHidden == 0 && m.shown[main_shown::kCommandLabels] &&
               m.lastDrawnCursor == m.listCursor;
    };
    game.tap(platform::Key{"F"});
    if (!menuComesTo(game, listUp))
        return {-1, 0};
    const MainMenu& menu = *runningMainMenu(game);
    const std::pair<s32, u8> opening{menu.listCursor, menu.request.parameter};
    pressInTheMenu(game, kCancel);
    game.runUntil([&] { return runningMainMenu(game) == nullptr; }, 10);
    game.runSeconds(1);
    return opening;
}

TEST_F(StateSlots, TheMenuOpensAfterALoadedStateAsItDidWhenTheStateWasSaved)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    const std::pair<s32, u8> live = openingOfTheMenu(game);
    ASSERT_NE(live.first, -1) << "the Menu does not open";

    game.tap(kLoadKey);
    ASSERT_EQ(notice(), "Loaded slot 1.");
    game.runSeconds(1);
    EXPECT_EQ(openingOfTheMenu(game), live);
}

TEST_F(StateSlots, ALoadedStatePlaysOnWhereTheGameHadStopped)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    stopTheGame();
    game.tap(kNextKey);
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Slot 2: empty");

    game.tap(kPreviousKey);
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Loaded slot 1.");
    EXPECT_EQ(game.noticeText(), "");
    EXPECT_EQ(game.runner().state(), RunnerState::Running);
    EXPECT_EQ(game.runner().programId(), ProgramId::Field);
    EXPECT_THAT(game.log.take(LogLevel::Log), testing::Contains("Save state slot 1 loaded"));
}

// A load boots the state beside the game in play; once it has started, its sound is the one heard.
TEST_F(StateSlots, ALoadedStateIsHeardInPlaceOfTheGameBeforeIt)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    game.quit();
    game.start();
    ASSERT_EQ(game.runner().state(), RunnerState::BootNotice);
    game.audio.take();
    game.runSeconds(0.5);
    ASSERT_EQ(loudness(game.audio.take()), 0) << "the boot notice is silent";

    game.tap(kLoadKey);
    ASSERT_EQ(notice(), "Loaded slot 1.");
    game.audio.take();
    game.runSeconds(0.5);
    EXPECT_GT(loudness(game.audio.take()), 1000) << "the square's song";
}

TEST_F(StateSlots, AStateThatCannotStartRestartsAGameThatHadStopped)
{
    reachTheField();
    stopTheGame();
    home.write("data/Corvath/States/Slot 1.state", writeSaveState(SaveState{}));
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 needs other game files.");
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::Contains(testing::StartsWith("Slot 1 needs other game files: the kernel's debug menu")));
    EXPECT_EQ(game.runner().state(), RunnerState::BootNotice);
    EXPECT_EQ(game.noticeText(), "");
}

TEST_F(StateSlots, ADamagedStateIsRefusedAndTheGameGoesOn)
{
    Bytes file = writeSaveState(SaveState{});
    file.back() ^= 1;
    home.write("data/Corvath/States/Slot 1.state", file);
    const u32 starts = game.runner().programStarts();
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 can't be read.");
    EXPECT_EQ(game.runner().programStarts(), starts);
    EXPECT_EQ(game.runner().programId(), ProgramId::Movie);
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::ElementsAre(concat("Slot 1 can't be read: the state ", statesFolder() / "Slot 1.state",
                                            " is damaged: its CRC-32 does not hold")));
}

/// Where the field's snapshot begins, with the CRC-32 of the map's scripts that it was taken on.
size_t snapshotOffset(ByteSpan file)
{
    return 9105 + loadAt<u32>(file, 9101) + 606;
}

/// Where the field's snapshot keeps its frame length: 1,053 bytes into its values after the script variables.
size_t extraFrameLengthOffset(ByteSpan file)
{
    const size_t snapshot = snapshotOffset(file);
    const u32 actors = loadAt<u32>(file, snapshot + 4);
    const u32 words = loadAt<u32>(file, snapshot + 8 + 500 * actors);
    return snapshot + 12 + 500 * actors + 4 * words + 2048 + 1053;
}

TEST_F(StateSlots, AStateWhoseFramesWouldNeverEndIsRefusedAndTheGameGoesOn)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    const std::filesystem::path path = statesFolder() / "Slot 1.state";
    Bytes file = readBytes(path);
    const size_t offset = extraFrameLengthOffset(file);
    ASSERT_EQ(loadAt<s32>(file, offset), 0);
    // A frame of nearly a billion vertical blanks, with the CRC-32 made to hold again.
    storeAt<s32>(file, offset, 989855744);
    writeSlot1WithItsCrc(std::move(file));

    const u32 frames = game.kernel().gameState.frameCounter;
    const PlayTime time = game.kernel().playTime;
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 can't be read.");
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::Contains(concat("Slot 1 can't be read: the state ", path,
                                         " is damaged: its frames last 989855744 vertical blanks more than 2")));
    game.runSeconds(0.5);
    EXPECT_GT(game.kernel().gameState.frameCounter, frames + 10);
    EXPECT_NE(game.kernel().playTime, time);
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Saved to slot 1.");
}

TEST_F(StateSlots, AStateWhoseCameraFollowsAnActorTheMapLacksIsReadAndRefused)
{
    reachTheField();
    // SetCameraFollowActor takes a number past the actors unchecked, and a camera that scripts drive never looks.
    field().camera.mode = CameraMode::Scripted;
    field().camera.cameraActor = 254;
    game.runSeconds(0.2);
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 needs other game files.");
    EXPECT_THAT(game.log.take(LogLevel::Warning),
                testing::Contains(testing::HasSubstr(": its camera follows actor 254, which it does not have")));
    EXPECT_EQ(game.runner().programId(), ProgramId::Field);
}

// A state taken before the game's files changed (the sample built anew, a mod put in) cannot start. The game in play
// goes on where it was, with its sound, and is saved again as before.
TEST_F(StateSlots, AStateThatCannotStartLeavesTheGameInPlayWhereItWas)
{
    reachTheField();
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    const std::filesystem::path path = statesFolder() / "Slot 1.state";
    Bytes file = readBytes(path);
    const size_t scripts = snapshotOffset(file);
    storeAt<u32>(file, scripts, loadAt<u32>(file, scripts) ^ 1);
    writeSlot1WithItsCrc(std::move(file));
    game.hold(platform::keys::Right, 0.5);
    game.runSeconds(0.5);

    const Kernel* kernel = &game.kernel();
    const u32 starts = game.runner().programStarts();
    const s32 map = field().map.mapNumber;
    const FieldActor& leader = leaderOf(game);
    const std::pair place{leader.x(), leader.z()};
    game.tap(kLoadKey);
    EXPECT_EQ(notice(), "Slot 1 needs other game files.");
    EXPECT_THAT(
        game.log.take(LogLevel::Warning),
        testing::Contains("Slot 1 needs other game files: field map 1 comes back from a battle: its scripts are "
                          "not the ones it was saved with"));
    EXPECT_EQ(&game.kernel(), kernel);
    EXPECT_EQ(game.runner().state(), RunnerState::Running);
    EXPECT_EQ(game.runner().programStarts(), starts);
    EXPECT_EQ(field().map.mapNumber, map);
    EXPECT_EQ(std::pair(leaderOf(game).x(), leaderOf(game).z()), place);

    game.audio.take();
    game.runSeconds(0.5);
    EXPECT_GT(loudness(game.audio.take()), 0) << "the square's tune stopped";
    game.hold(platform::keys::Left, 0.5);
    EXPECT_LT(leaderOf(game).x(), place.first);
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Saved to slot 1.");
}

// Where a lost battle sends the party, the shepherd speaks as the map opens. A state taken there after his words
// takes the map up where it stood, and he does not say them again.
TEST_F(StateSlots, AStateTakenAfterTheShepherdsWordsDoesNotBringThemBack)
{
    reachTheField();
    game.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::None; });
    ASSERT_TRUE(loseToTheWarden(game));
    game.runSeconds(0.5);
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    game.tap(kLoadKey);
    ASSERT_EQ(notice(), "Loaded slot 1.");
    ASSERT_EQ(field().map.mapNumber12, sample::kFallenMap);
    // Longer than the four seconds for which a loaded state holds the pad back.
    EXPECT_FALSE(game.runUntil([&] { return field().messageWindows->openMask != 0; }, 5)) << "he speaks again";
    EXPECT_TRUE(walkInto(game, platform::keys::Up, sample::kSquareMap)) << "the path home leads nowhere";
}

TEST_F(StateSlots, NothingIsSavedWhileSomeoneTalksAndTheLogKeepsTheirWords)
{
    reachTheField();
    // To the child beyond the well, who talks about it.
    ASSERT_TRUE(walkUpTo(game, sample::square::Child));
    game.tap(platform::keys::Enter);
    game.runSeconds(1);
    ASSERT_NE(field().messageWindows->openMask, 0);
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Can't save here.");
    EXPECT_FALSE(std::filesystem::exists(statesFolder()));

    // The log outlives the boot that a loaded state makes.
    game.tap(platform::keys::Enter);
    game.runSeconds(1);
    game.tap(kSaveKey);
    ASSERT_EQ(notice(), "Saved to slot 1.");
    game.tap(kLoadKey);
    ASSERT_EQ(notice(), "Loaded slot 1.");
    game.tap(kLogKey);
    ASSERT_TRUE(game.screen().IsMessageLogOpen());
    EXPECT_EQ(game.kernel().messageLog->entries().size(), 1u);
}

TEST_F(StateSlots, TheButtonThatClosesTheLogDoesNotReachTheGame)
{
    reachTheField();
    game.tap(kLogKey);
    ASSERT_TRUE(game.screen().IsMessageLogOpen());
    game.press(platform::keys::Enter);
    game.runSeconds(0.2);
    EXPECT_FALSE(game.screen().IsMessageLogOpen());
    game.runSeconds(0.3);
    EXPECT_TRUE(game.kernel().pad.held().none());
    game.release(platform::keys::Enter);
    game.runSeconds(0.2);
    game.press(platform::keys::Enter);
    game.runSeconds(0.2);
    EXPECT_FALSE(game.kernel().pad.held().none());
    game.release(platform::keys::Enter);
}

// The frame's state keys are taken before its log key, and all of them before the pad that the log reads: a save
// pressed in the frame that closes the log finds it open and does nothing, says nothing, and the next frame's press
// saves.
TEST_F(StateSlots, ASaveInTheFrameThatClosesTheLogIsNotTaken)
{
    reachTheField();
    for (const Key close : {kLogKey, Key{"Escape"}}) {
        game.tap(kLogKey);
        ASSERT_TRUE(game.screen().IsMessageLogOpen());
        game.press(close);
        game.press(kSaveKey);
        game.runFrames(1);
        EXPECT_FALSE(game.screen().IsMessageLogOpen());
        EXPECT_EQ(notice(), "");
        EXPECT_FALSE(std::filesystem::exists(statesFolder()));
        game.release(close);
        game.release(kSaveKey);
        game.runFrames(1);
    }
    game.tap(kSaveKey);
    EXPECT_EQ(notice(), "Saved to slot 1.");
}

TEST(StateSlotsInTheBackground, KeysPressedWhileTheGamePausesInTheBackgroundDoNothingWhenItComesBack)
{
    Playthrough game;
    game.start();
    ASSERT_TRUE(game.startNewGame());
    game.send(platform::FocusEvent{false});
    game.runFrames(1);
    // Each of them is held down behind the paused game, one after the other.
    for (const Key key : {kSaveKey, kNextKey}) {
        game.press(key);
        game.runFrames(1);
    }
    game.send(platform::FocusEvent{true});
    game.runFrames(2);
    EXPECT_EQ(game.screen().StateNoticeText(), "");
    EXPECT_FALSE(std::filesystem::exists(game.home / "data/Corvath/States/Slot 1.state"));

    // Pressed again, they act.
    for (const Key key : {kSaveKey, kNextKey}) {
        game.release(key);
        game.runFrames(1);
    }
    game.tap(kSaveKey);
    EXPECT_EQ(game.screen().StateNoticeText(), "Saved to slot 1.");
}

// A state that the game files no longer fit is booted and given up before the next picture, which on a busy machine
// takes longer than the notice stands; it says why all the same, over the game in play, for as long as any notice
// stands.
TEST(StateSlotsOnScreen, AStateThatNeedsOtherGameFilesSaysSoOnTheScreenHoweverLongTheBootsTake)
{
    Playthrough game;
    game.home.write("data/Corvath/States/Slot 1.state", writeSaveState(SaveState{}));
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
    const auto white = [](const std::uint8_t* rgb) { return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200; };
    const auto noticeShows = [&] { return inkIn(game.picture(), white, {0, 0, 320, 40}).count > 50; };
    ASSERT_FALSE(noticeShows());

    game.press(kLoadKey);
    game.runFrames(1);
    game.release(kLoadKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Slot 1 needs other game files.");
    game.log.take(LogLevel::Warning);
    game.clock.sleep(3);
    game.runFrames(1);
    EXPECT_EQ(game.runner().programId(), ProgramId::Movie);
    EXPECT_TRUE(noticeShows()) << "the notice went by while the game booted";
    game.runSeconds(2);
    EXPECT_TRUE(noticeShows());
    game.savePicture("state-needs-other-files");
    game.runSeconds(0.6);
    EXPECT_FALSE(noticeShows());
}

// The boot that was given up had asked for discs in its place; the game in play asks again.
TEST(StateSlotsWithOneDisc, AfterAStateThatCannotStartTheGameInPlayFindsTheOtherDisc)
{
    Playthrough game{{.discs = {1}, .window = false}};
    game.home.write("data/Corvath/States/Slot 1.state", writeSaveState(SaveState{}));
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
    game.tap(kLoadKey);
    ASSERT_EQ(game.screen().StateNoticeText(), "Slot 1 needs other game files.");
    game.addSampleDisc(2);
    EXPECT_TRUE(game.kernel().requestDisc(1));
}

TEST(StateSlotsWithOneDisc, AStateOfTheOtherDiscAsksForIt)
{
    Playthrough game{{.discs = {1}, .window = false}};
    SaveState state;
    state.request.discIndex = 1;
    game.home.write("data/Corvath/States/Slot 1.state", writeSaveState(state));
    game.start();
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Movie));
    game.tap(kLoadKey);
    EXPECT_EQ(game.screen().StateNoticeText(), "Slot 1 needs disc 2.");
    EXPECT_EQ(game.runner().programId(), ProgramId::Movie);
    game.log.take(LogLevel::Warning);
}

} // namespace
} // namespace corvath::test
