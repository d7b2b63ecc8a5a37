#include "Formats/IndexedPicture.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "disc/files/DiscFileIndex.h"
#include "field/FieldDiscFiles.h"
#include "field/support/RunningField.h"
#include "fieldprogram/FieldProgram.h"
#include "sound/GameSound.h"
#include "sound/SoundCore.h"
#include "sound/music/FieldSongPlayer.h"

#include <gmock/gmock.h>

namespace sample {
void addSounds(DiscBuilder& disc);
}

namespace corvath::test {
namespace {

/// Maps that ask for the load screen as they are entered, as a game's first map does. The second then leaves for
/// the movie, as the start screen left idle does.
constexpr u16 kStartMap = 4;
constexpr u16 kStartMapLeftIdle = 5;
constexpr std::string_view kOpensTheLoadScreen = "actor 0 script 0:\n OpenLoadGame\n End\n";
constexpr std::string_view kThenPlaysTheMovie = "actor 0 script 1:\n WaitMenu\n RunProgram #6\n End\n";

/// Ends after one frame of three blanks.
struct ShortMenu : Program {
    s32 vblanksPerFrame() const override { return 3; }
    Outcome runFrame(std::span<const PadSample>) override { return {}; }
    ProgramStatus status() const override { return ProgramStatus::StartRequested; }
};

class FieldHost : public testing::Test, public MenuFactory {
protected:
    void start(u16 map = 1)
    {
        kernel.gameState.setPlaceMap(map);
        program = sample::require(createFieldProgram(kernel));
        sample::require(run(32));
    }

    Outcome run(int frames, PadButtons held = {})
    {
        for (int frame = 0; frame < frames && program->status() == ProgramStatus::KeepRunning; ++frame) {
            CORVATH_TRY(samples, padSamplesFor(program->vblanksPerFrame(), {held}));
            CORVATH_CHECK(program->runFrame(samples));
        }
        return {};
    }

    Result<std::unique_ptr<Program>> createMenu(Kernel&, const MenuOrder& order) override
    {
        menuModes.push_back(order.mode);
        kernel.gameState.entryMode = menuEnding;
        if (loadedPlace) {
            kernel.gameState.setPlaceMap(*loadedPlace);
            kernel.gameState.setPlaceWord8992(kLoadedEntrance);
            kernel.gameState.setVariable(kSaveEntranceVariable, kLoadedWayIn);
        }
        return std::make_unique<ShortMenu>();
    }

    FieldState& state() { return static_cast<FieldProgram&>(*program).runner().state; }

    static void addStagedBattle(FieldArchive& map)
    {
        map.section(MapSection::Battles).resize(528);
        map.section(MapSection::Battles)[32 * 3 + 1] = 0x20;
    }

    BootedGame game{fieldDisc(
        {{.edit = addStagedBattle},
         {.script = kLeaderScript + "actor 0 script 1:\nagain:\n Wait #0\n Jump again\n", .number = 41},
         {.script = concat(kLeaderScript, kOpensTheLoadScreen), .number = kStartMap},
         {.script = concat(kLeaderScript, kOpensTheLoadScreen, kThenPlaysTheMovie), .number = kStartMapLeftIdle}})};
    Kernel& kernel = *game.kernel;
    ProgramRequest& orders = kernel.request;
    std::unique_ptr<Program> program;
    std::vector<int> menuModes;
    EntryMode menuEnding = EntryMode::Ordinary;
    /// What the Menu loads: the place's map, its way in and the way in where the field goes on, game variable 42.
    std::optional<u16> loadedPlace;
    static constexpr u16 kLoadedEntrance = 3, kLoadedWayIn = 7;
};

TEST_F(FieldHost, IsTheRunnersFieldProgram)
{
    ASSERT_OK(game.start(ProgramId::Field));
    ASSERT_OK(game.runFrames(40));
    EXPECT_EQ(game.runner->fieldProgram()->speedRule(), SpeedRule::Exploration);
    EXPECT_EQ(kernel.chapterCard.showingChapter, 1);
    game.runner->fieldProgram()->runner().state.departures.worldMapExitPending = true;
    // The world map starts, and finds no Worldmap program on this disc.
    EXPECT_EQ(game.runFrames(3).error(), "the disc lacks the Worldmap program");
}

// The field takes its way in and the camera's eighth from the stored place, and marks that it runs. Its first store of
// the place gives them back.
TEST_F(FieldHost, StartsFromTheStoredPlace)
{
    GameState& stored = kernel.gameState;
    stored.setPlaceMap(1);
    stored.storeFieldPlace(1, 3 * 512 + 511, 9, 255);
    stored.setVariable(1, 2);
    stored.setVariable(4, 6);
    stored.setVariable(40, 0);
    program = sample::require(createFieldProgram(kernel));
    EXPECT_EQ(stored.variable(1), 9);
    EXPECT_EQ(stored.placeWord8992(), 9);
    EXPECT_EQ(stored.placeFacing(), 3 * 512);
    EXPECT_EQ(stored.variable(40), 1);

    // A game just loaded holds the pad until it is let go, and for 240 blanks.
    orders.fieldEntered = true;
    stored.entryMode = EntryMode::AtStart;
    program = sample::require(createFieldProgram(kernel));
    const FieldRunner& runner = static_cast<FieldProgram&>(*program).runner();
    EXPECT_EQ(runner.inputHold, 240);
    EXPECT_TRUE(runner.inputBlockedUntilRelease);
}

TEST_F(FieldHost, HandsOverToABattleAndComesBack)
{
    kernel.liveSettings().game.battleSpeed = BattleSpeed::Double;
    start();
    state().variables.at(0x500) = 77;
    state().encounter.drawnGroup = 3;
    state().departures.battlePending = true;
    state().departures.pendingBattleKind = 5;
    ASSERT_OK(run(2));
    EXPECT_EQ(std::tuple(orders.nextProgram, orders.battleByte, orders.fieldCounter, orders.fieldHandOver.drawnGroup),
              std::tuple(ProgramId::Battle, 5, 1u, 3));
    EXPECT_EQ(kernel.settings().game.battleSpeed, BattleSpeed::Normal);
    EXPECT_EQ(program->runFrame({}).error(), "the Field program has ended");

    start();
    EXPECT_EQ(state().variables.at(0x500), 77);
    EXPECT_EQ(orders.fieldCounter, 0u);
}

TEST_F(FieldHost, HandsOverToTheArena)
{
    start();
    state().departures.arenaPending = true;
    state().departures.arenaSetup = {1, 2, 3, 4, 5, 6};
    ASSERT_OK(run(2));
    EXPECT_EQ(std::tuple(orders.nextProgram, orders.arenaSetup[5], orders.fieldCounter, orders.arenaReturnCount),
              std::tuple(ProgramId::Arena, 6, 1u, 1u));
    EXPECT_NE(orders.fieldHandOver.battleSnapshot, nullptr);
}

TEST_F(FieldHost, LeavesForTheWorldMap)
{
    start();
    state().departures.worldMapExitPending = true;
    ASSERT_OK(run(2));
    EXPECT_EQ(orders.nextProgram, ProgramId::WorldMap);
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested);
}

TEST_F(FieldHost, StartsANewGameBeforeAnotherProgram)
{
    start();
    kernel.gameState.setMoney(123456);
    state().departures.programPending = true;
    state().departures.exitProgram = 0x86;
    ASSERT_OK(run(2));
    EXPECT_EQ(orders.nextProgram, ProgramId::Movie);
    EXPECT_NE(kernel.gameState.money(), 123456u);
}

TEST_F(FieldHost, RunsTheMenuInsideItself)
{
    start();
    EXPECT_EQ(run(40, kMenuKey).error(), "the Menu program (mode 0, parameter 0, the player's button) is not run yet");

    kernel.menuFactory = this;
    start();
    state().menu.menuRequest = RequestedMenu::Shop;
    ASSERT_OK(run(80));
    EXPECT_EQ(menuModes, std::vector{4});
    EXPECT_FALSE(state().menu.requested());

    menuEnding = EntryMode::SaveLoaded;
    ASSERT_OK(run(40, kMenuKey));
    EXPECT_EQ(program->status(), ProgramStatus::StartRequested) << "a loaded game starts its place's program";
    EXPECT_EQ(orders.nextProgram, ProgramId::Field);
}

// A game loaded in the Menu holds the field's place from then on. On a field map, whatever the flag bits of its number,
// it goes on by the way in that game variable 42 names; on the world map by its own. A load screen that loaded nothing
// sends the game to map 4's first way in.
TEST_F(FieldHost, AGameLoadedInTheMenuGoesOnByTheWayInThatItNames)
{
    kernel.menuFactory = this;
    menuEnding = EntryMode::SaveLoaded;
    for (const auto& [place, map, entrance] :
         {std::tuple<u16, u16, u16>{0x8029, 41, kLoadedWayIn}, {0x4000 | 1024, 1024, kLoadedEntrance}}) {
        SCOPED_TRACE(place);
        loadedPlace = place;
        start();
        ASSERT_OK(run(40, kMenuKey));
        ASSERT_EQ(program->status(), ProgramStatus::StartRequested);
        EXPECT_EQ(kernel.gameState.placeWord8992(), entrance);
        EXPECT_EQ(kernel.gameState.placeMap(), place) << "the field stored its own place over the loaded one";
        EXPECT_EQ(state().variables.at(4), map);
        EXPECT_EQ(state().variables.at(70), 2);
    }

    // The field's own way in would otherwise be stored again as it goes on, as the map that this one leaves by.
    menuEnding = EntryMode::Ordinary;
    loadedPlace.reset();
    kernel.gameState.storeFieldPlace(kStartMapLeftIdle, 0, 9, 255);
    start(kStartMapLeftIdle);
    ASSERT_OK(run(200));
    ASSERT_EQ(menuModes.back(), 2);
    ASSERT_EQ(orders.nextProgram, ProgramId::Movie);
    EXPECT_EQ(kernel.gameState.placeMap(), 4);
    EXPECT_EQ(kernel.gameState.placeWord8992(), 0);
    EXPECT_EQ(kernel.gameState.variable(kEntranceVariable), 0);
    EXPECT_EQ(state().map.mapNumber, 4u);
    EXPECT_EQ(state().variables.at(4), 4);
    EXPECT_EQ(state().variables.at(70), 0);
}

// The start map's card would be up over the whole fade to the Menu, and the new game's card over its start screen.
// A script that waited for the Menu goes on a frame after its fade back: the card waits for it, and for the program
// that it asks for, which would carry the card over the fade to it and over the map's next arrival.
TEST_F(FieldHost, AChapterCardWaitsForTheMenuThatTheMapAsksForAndTheScriptThatWaitsForIt)
{
    kernel.menuFactory = this;
    for (const u16 map : {kStartMap, kStartMapLeftIdle}) {
        SCOPED_TRACE(map);
        menuModes.clear();
        kernel.chapterCard = {};
        start(map);
        int frame = 32, menuOpened = 0;
        while (program->status() == ProgramStatus::KeepRunning && kernel.chapterCard.showingChapter == 0) {
            ASSERT_LT(++frame, 300);
            ASSERT_OK(run(1));
            if (menuOpened == 0 && !menuModes.empty())
                menuOpened = frame;
        }
        ASSERT_EQ(menuModes, std::vector{2});
        if (map == kStartMapLeftIdle) {
            EXPECT_EQ(kernel.chapterCard.showingChapter, 0) << "a card is up as the map leaves";
            EXPECT_EQ(orders.nextProgram, ProgramId::Movie);
            continue;
        }
        // The Menu's frame and the return fade's 35; the script that waits goes on in the next, and the card comes up
        // in the one after.
        EXPECT_EQ(frame - menuOpened, 1 + 35 + 1 + 1) << "the field runs on under its chapter's card";
    }
}

TEST_F(FieldHost, TheClosingLoopIsLeftByAPressAfterThreeSeconds)
{
    kernel.menuFactory = this;
    start(41);
    EXPECT_EQ(program->speedRule(), SpeedRule::Normal);
    ASSERT_OK(run(100, kConfirmKey));
    ASSERT_OK(run(1));
    ASSERT_OK(run(30, kConfirmKey));
    EXPECT_TRUE(menuModes.empty());
    ASSERT_OK(run(1));
    EXPECT_EQ(menuModes, std::vector{16});
    EXPECT_EQ(kernel.gameState.startKind, StartKind::Cleared);
    ASSERT_OK(run(1));
    EXPECT_EQ(program->status(), ProgramStatus::RestartConsole);
}

TEST_F(FieldHost, AsksTheDiscForAScriptsMovie)
{
    start();
    state().movie = {.moviePending = true, .movieRequest = {.movie = 3}};
    EXPECT_EQ(run(8).error(), "the field's movie 3 is not among the disc's movies");
}

TEST(FieldHostSound, AnEncounterInterruptsTheFieldsSong)
{
    sample::DiscBuilder builder = fieldDisc({TestMap{}});
    sample::addSounds(builder);
    const sample::OpenedDisc disc = builder.open();
    const std::unique_ptr<GameSound> sound = sample::require(startGameSound(disc.image));
    const auto hasEffects = [&] { return lockSoundDriver(*sound->core())->findEffectFile(0) != nullptr; };
    BootedGame game(builder, sound.get());
    ASSERT_OK(game.start(ProgramId::Field));
    sound->fieldMusic()->requestSong(1);
    ASSERT_OK(game.runFrames(32));
    const SongPlayer* fieldSong = sound->songPlayer()->current();
    ASSERT_NE(fieldSong, nullptr);
    EXPECT_TRUE(hasEffects());

    FieldState& state = game.runner->fieldProgram()->runner().state;
    state.departures.battlePending = state.encounter.encounterDrawn = true;
    ASSERT_OK(game.runner->program()->runFrame(std::vector<PadSample>(2)));
    EXPECT_NE(sound->songPlayer()->current(), fieldSong);
    EXPECT_EQ(game.kernel->gameState.placeWord8994(), 1);
    EXPECT_FALSE(hasEffects());

    ASSERT_OK(game.start(ProgramId::Field));
    ASSERT_OK(game.runFrames(1));
    EXPECT_EQ(sound->songPlayer()->current(), fieldSong);
    EXPECT_TRUE(hasEffects());
}

TEST_F(FieldHost, TakesChangedSettingsAtOnce)
{
    start();
    PlayerSettings settings;
    settings.fix.field.swimStroke = false;
    kernel.applySettings(settings);
    ASSERT_OK(run(1));
    EXPECT_FALSE(state().options.fixes.swimStroke);
}

TEST(FieldHostNotice, ATranslationsNoticeGoesOnTheFrameThatItRunsOut)
{
    constexpr s32 kPictureFile = 170;
    constexpr u32 kFieldsPicture = 13;
    sample::DiscBuilder builder = fieldDisc({{}});
    const sample::IndexedPicture picture(320, 224, std::vector<Colour15>(256, 0x1234), 1);
    builder.addFile(4, kPictureFile, sample::packLzss(sample::writeTim(picture, 0, 0, {})));
    BootedGame game(builder);
    DiscFileIndex& index = game.disc.index;
    index.recordBase = static_cast<u32>(index.find(4, kPictureFile) - index.records.data()) - (kFieldsPicture - 1);
    game.kernel->gameState.setPlaceMap(1);
    const std::unique_ptr<Program> program = sample::require(createFieldProgram(*game.kernel));
    FieldProgram& field = static_cast<FieldProgram&>(*program);
    for (int frame = 0; frame < 32; ++frame)
        ASSERT_OK(program->runFrame(std::vector<PadSample>(program->vblanksPerFrame())));

    field.runner().fileReader->noticeFlag = true;
    ASSERT_OK(program->runFrame(std::vector<PadSample>(program->vblanksPerFrame())));
    ASSERT_NE(field.notice(), nullptr);
    // It stands until a press, which leaves it 16 frames to fade out after the 16 that it has faded in.
    int steps = 0;
    for (; steps < 20; ++steps)
        ASSERT_OK(program->runFrame(std::vector<PadSample>(1)));
    ASSERT_OK(program->runFrame(std::vector{PadSample{PadButton::Start}}));
    ++steps;
    const s32 endCount = field.notice()->endCount;
    EXPECT_EQ(endCount, steps - 16);
    while (field.notice() && steps < 100) {
        ASSERT_OK(program->runFrame(std::vector<PadSample>(1)));
        ++steps;
    }
    EXPECT_EQ(steps, endCount + 33);
}

} // namespace
} // namespace corvath::test
