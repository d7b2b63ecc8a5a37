// Long play at random from a start in each program, and boots of the sample disc with damaged game files. CI plays
// them for seconds; to soak, CORVATH_SOAK_SECONDS sets the game time of each start's random play and
// CORVATH_DAMAGED_BOOTS the number of boots. CORVATH_SOAK_SEED (1 unless set) picks other random games and other
// damage, so that one soak need not replay another. Drawing is most of the cost of a frame in software: the starts on
// the island play without a window, and so without resizes, unless CORVATH_SOAK_WINDOW=1; CORVATH_SOAK_WINDOW=0 plays
// every start so, many times faster.
#include "Game/Actors.h"
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/BattleKeys.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/RandomPlayer.h"
#include "Playthrough/Harness/SecondDisc.h"
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Support/Mutation.h"
#include "Support/SampleDiscs.h"
#include "arena/host/SkirrowProgram.h"
#include "battleprogram/BattleProgram.h"
#include "field/windows/FieldMessageWindows.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/Kernel.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"
#include "menu/program/MenuProgramFactory.h"
#include "saves/data/SaveData.h"
#include "saves/folder/SaveFolder.h"
#include "saves/state/SaveState.h"
#include "saves/state/SaveStateSlots.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <cstdlib>
#include <regex>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;
using namespace platform::keys;

const platform::Key kClimb{"Four"};

double fromEnvironment(const char* name, double otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::atof(value) : otherwise;
}

/// Seed N moves every seed of the soak by (N - 1) × 100000, past all that another N uses.
u32 seedBase()
{
    return (static_cast<u32>(fromEnvironment("CORVATH_SOAK_SEED", 1)) - 1) * 100000;
}

/// The slot that a notice of the form "Saved to slot 3." names, or 0.
s32 slotIn(const std::string& notice, const std::regex& form)
{
    std::smatch match;
    return std::regex_match(notice, match, form) ? std::stoi(match[1]) : 0;
}

/// Where a run of random play begins. A random walk from where the game begins seldom climbs into the guardian, never
/// finds the garden behind the cottage and never leaves the village, so each program has a start of its own that is
/// walked to first: the first state is saved where the walk ends, and the last step into the program comes after it,
/// since nothing can be saved inside the Menu, a battle, a cutscene or the arena.
enum class SoakStart {
    Square,
    Guardian,
    Garden,
    Menu,
    CardSaves,
    Options,
    Battle,
    Island,
    Cutscene,
    Bout,
    ArenaMenus,
    SecondDisc
};

std::string nameOf(const testing::TestParamInfo<SoakStart>& start)
{
    constexpr std::array names{"Square", "Guardian", "Garden",   "Menu", "CardSaves",  "Options",
                               "Battle", "Island",   "Cutscene", "Bout", "ArenaMenus", "SecondDisc"};
    return names[static_cast<size_t>(start.param)];
}

bool onTheIsland(SoakStart start)
{
    return start >= SoakStart::Island && start <= SoakStart::ArenaMenus;
}

/// The starts played without a window unless asked for one; their walks would be stopped by encounters.
bool headless(SoakStart start)
{
    return onTheIsland(start) || start == SoakStart::SecondDisc;
}

FieldState* fieldOrNull(Playthrough& game)
{
    FieldProgram* field = game.game().Screen.Screen() ? game.runner().fieldProgram() : nullptr;
    return field ? &field->runner().state : nullptr;
}

MainMenu* mainMenuOrNull(Playthrough& game)
{
    const auto* factory = dynamic_cast<MenuProgramFactory*>(game.kernel().menuFactory);
    MenuHost* host = factory ? factory->currentHost : nullptr;
    return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
}

void climbIntoTheGuardian(Playthrough& game)
{
    const sample::GuardianParking parked = sample::kGuardianParking;
    ASSERT_TRUE(walkTo(game, parked.x, parked.z - 150));
    ASSERT_TRUE(walkTo(game, parked.x, parked.z - 60, 12));
    game.tap(kClimb);
    game.runSeconds(1.5);
    ASSERT_TRUE(readToTheEnd(game));
    ASSERT_NE(game.kernel().gameState.partySlotInGear(0), 0) << "Wren is not aboard";
}

void walkIntoTheGarden(Playthrough& game)
{
    ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
    game.runSeconds(1.5);
    ASSERT_TRUE(walkInto(game, Up, sample::kGardenMap));
    // The hero takes the garden in, standing, and speaks, before the play can save.
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 10));
    ASSERT_TRUE(readToTheEnd(game));
}

void crossTheStile(Playthrough& game)
{
    ASSERT_TRUE(walkIntoTheMeadow(game));
    ASSERT_TRUE(walkOverTheStile(game));
    ASSERT_TRUE(
        game.runUntil([&] { return game.runner().worldMapProgram()->state() == WorldMapProgramState::Running; }, 10));
    game.runSeconds(1);
}

/// From the island into the place on the shore whose spot lies there.
void enterTheShore(Playthrough& game, s32 x, s32 z, s32 map)
{
    ASSERT_TRUE(walkOnTheIsland(game, x, z, 30, 90));
    game.tap(platform::keys::Enter);
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    game.runSeconds(1.5);
    ASSERT_EQ(fieldOf(game).map.mapNumber12, map);
}

/// From the square to the valley's end on the second disc, once its last words are read.
void hearTheValleysEnd(Playthrough& game)
{
    ASSERT_TRUE(wakeOnTheSecondDisc(game));
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) != nullptr; }, 5)) << "no last words";
    ASSERT_TRUE(readToTheEnd(game));
    game.runSeconds(3);
}

/// To where the start's first state is saved.
void walkToTheStart(Playthrough& game, SoakStart start)
{
    ASSERT_TRUE(game.startNewGame());
    game.tap(Left);
    game.runSeconds(1);
    switch (start) {
    case SoakStart::Guardian: return climbIntoTheGuardian(game);
    case SoakStart::Garden: return walkIntoTheGarden(game);
    // The square lets the Menu save there.
    case SoakStart::CardSaves: ASSERT_TRUE(walkTo(game, 150, -200)); return;
    case SoakStart::Battle: ASSERT_TRUE(walkIntoTheMeadow(game)); return;
    case SoakStart::Island: return crossTheStile(game);
    case SoakStart::Cutscene:
        ASSERT_NO_FATAL_FAILURE(crossTheStile(game));
        ASSERT_NO_FATAL_FAILURE(enterTheShore(game, island::kStonesX, island::kStonesZ, sample::kStonesMap));
        ASSERT_TRUE(walkTo(game, 0, 30));
        return;
    case SoakStart::Bout:
    case SoakStart::ArenaMenus:
        ASSERT_NO_FATAL_FAILURE(crossTheStile(game));
        ASSERT_NO_FATAL_FAILURE(enterTheShore(game, island::kWreckX, island::kWreckZ, sample::kStrandMap));
        ASSERT_TRUE(walkUpTo(game, sample::shore::Challenger));
        return;
    case SoakStart::SecondDisc: return hearTheValleysEnd(game);
    default: return;
    }
}

/// The pilot's first answer takes a bout, her second the arena's own menus.
void answerThePilot(Playthrough& game, int below)
{
    game.tap(Enter);
    ASSERT_TRUE(game.runUntil([&] { return newestWindow(game) && newestWindow(game)->choice.busy; }, 10))
        << "the pilot asks nothing";
    for (int line = 0; line < below; ++line) {
        game.tap(Down);
        game.runFrames(4);
    }
    game.tap(Enter);
    ASSERT_TRUE(pilotOpensTheArena(game));
}

void walkUntilABattle(Playthrough& game)
{
    ASSERT_TRUE(walkUntilTheRatsCome(game)) << "no rats come in ten minutes' walk";
}

/// The Menu's commands that the soak opens; its cursor stays where it was left.
enum class MenuCommand : s32 { Saves = 1, Options = 7 };
constexpr s32 kMenuCommands = 8;

/// Opens the Menu and the command on the keyboard; `open` says when it stands open.
void openTheMenuOn(Playthrough& game, MenuCommand command, const std::function<bool(const MainMenu&)>& open)
{
    const platform::Key menuKey = *platform::findKey("F"), confirm = *platform::findKey("E");
    game.tap(menuKey);
    const auto listUp = [&] {
        const MainMenu* menu = mainMenuOrNull(game);
        return menu && menu->commandRunning == 0 && menu->shown[main_shown::kCommandLabels] &&
               menu->lastDrawnCursor == menu->listCursor;
    };
    ASSERT_TRUE(game.runUntil(listUp, 10)) << "the Menu does not open";
    for (int step = 0; step < kMenuCommands && mainMenuOrNull(game)->listCursor != static_cast<s32>(command); ++step) {
        game.tap(Down);
        ASSERT_TRUE(game.runUntil(listUp, 5));
    }
    ASSERT_EQ(mainMenuOrNull(game)->listCursor, static_cast<s32>(command));
    game.tap(confirm);
    ASSERT_TRUE(game.runUntil([&] { return mainMenuOrNull(game) && open(*mainMenuOrNull(game)); }, 10))
        << "the Menu's command " << static_cast<s32>(command) << " does not open";
}

bool savesPageOpen(const MainMenu& menu)
{
    return menu.cardListsShown != 0;
}

bool optionsOpen(const MainMenu& menu)
{
    return menu.optionsLayer.on;
}

/// From the Menu's saves page into the first block of the first card, and back to the command list.
void saveToTheCard(Playthrough& game)
{
    const platform::Key confirm = *platform::findKey("E");
    const auto waitFor = [&](const std::function<bool(const MainMenu&)>& ready) {
        return game.runUntil([&] { return mainMenuOrNull(game) && ready(*mainMenuOrNull(game)); }, 10);
    };
    // The same start saves the same bytes: the file's time says that it was written.
    const fs::path block = *SaveFolder(game.home / "data/Corvath/Saves").slotPath(0);
    const auto written = [&] { return fs::exists(block) ? fs::last_write_time(block) : fs::file_time_type(); };
    const fs::file_time_type before = written();
    game.runSeconds(0.5);
    game.tap(confirm);
    ASSERT_TRUE(waitFor([](const MainMenu& menu) {
        return menu.shown[main_shown::kCursorLists] && menu.savesPanelState == 2;
    })) << "the saves page offers no block";
    game.tap(confirm);
    ASSERT_TRUE(waitFor([](const MainMenu& menu) { return menu.messageShown != 0; })) << "the save asks nothing";
    game.runSeconds(0.25);
    // Yes stands left of no.
    game.tap(Left);
    game.tap(confirm);
    ASSERT_TRUE(game.runUntil([&] { return written() != before; }, 10)) << "nothing is saved";
    ASSERT_TRUE(waitFor([](const MainMenu& menu) { return menu.messageShown != 0; })) << "the save says nothing";
    game.tap(confirm);
}

/// The last step, into the program where the start's play begins. The first time, the card saves' start writes a
/// save to the card; the Menu keeps its cursors through a state's load, and on its saves page they may stand on
/// another command afterwards.
void enterTheProgram(Playthrough& game, SoakStart start, bool first = false)
{
    switch (start) {
    case SoakStart::Menu:
        game.tap(*platform::findKey("F"));
        ASSERT_TRUE(game.runUntil([&] { return mainMenuOrNull(game) != nullptr; }, 10)) << "the Menu does not open";
        return;
    case SoakStart::CardSaves:
        ASSERT_NO_FATAL_FAILURE(openTheMenuOn(game, MenuCommand::Saves, savesPageOpen));
        if (first)
            saveToTheCard(game);
        return;
    case SoakStart::Options: return openTheMenuOn(game, MenuCommand::Options, optionsOpen);
    case SoakStart::Battle: return walkUntilABattle(game);
    case SoakStart::Cutscene:
        game.press(Up);
        ASSERT_TRUE(game.runUntil(
            [&] {
                return game.runner().worldMapProgram() && game.runner().worldMapProgram()->runner().playsCutscene();
            },
            10))
            << "the spot between the stones starts nothing";
        game.release(Up);
        return;
    case SoakStart::Bout: return answerThePilot(game, 0);
    case SoakStart::ArenaMenus: return answerThePilot(game, 1);
    default: return;
    }
}

/// Whether the play is still where its start led it.
bool inTheStartsProgram(Playthrough& game, SoakStart start)
{
    ProgramRunner& runner = game.runner();
    switch (start) {
    case SoakStart::Guardian: return fieldOrNull(game) && game.kernel().gameState.partySlotInGear(0) != 0;
    case SoakStart::Garden: return fieldOrNull(game) && fieldOrNull(game)->map.mapNumber12 == sample::kGardenMap;
    case SoakStart::Menu: return mainMenuOrNull(game) != nullptr;
    case SoakStart::CardSaves:
    case SoakStart::Options: return mainMenuOrNull(game) && optionsOpen(*mainMenuOrNull(game));
    case SoakStart::Battle: return runner.battleProgram() != nullptr;
    case SoakStart::Island: return runner.worldMapProgram() != nullptr;
    case SoakStart::Cutscene: return runner.worldMapProgram() && runner.worldMapProgram()->runner().playsCutscene();
    case SoakStart::Bout: return runner.arenaProgram() && runner.arenaProgram()->phase() == SkirrowProgramPhase::Bout;
    case SoakStart::ArenaMenus: return runner.arenaProgram() != nullptr;
    case SoakStart::SecondDisc: return game.kernel().request.discIndex == 1;
    default: return fieldOrNull(game) != nullptr;
    }
}

/// Game seconds that the play may wander from its start's program before it is led back.
constexpr double kLongestAway = 30;

/// Loads the start's first state into the current slot, whose file it writes and whose notice names it, and takes the
/// last step into the program again.
void stepBackIn(Playthrough& game, SoakStart start, const Bytes& first, std::map<s32, Bytes>& kept)
{
    // The open message log holds the state keys back.
    if (game.screen().IsMessageLogOpen())
        game.tap(*platform::findKey("L"));
    const std::regex named("Slot ([0-9]+):.*");
    game.tap(*platform::findKey("F7"));
    const s32 slot = slotIn(game.screen().StateNoticeText(), named);
    ASSERT_NE(slot, 0) << "the notice: " << game.screen().StateNoticeText() << "; paused "
                       << game.game().Window.ShouldPauseInBackground() << ", capturing "
                       << game.game().KeyListener.Capturing;
    kept[slot] = first;
    game.home.write(stateSlotPath("data/Corvath/States", slot), first);
    game.tap(*platform::findKey("F9"));
    ASSERT_EQ(game.screen().StateNoticeText(), concat("Loaded slot ", slot, "."))
        << "paused " << game.game().Window.ShouldPauseInBackground() << ", capturing "
        << game.game().KeyListener.Capturing << ", program " << programName(game.runner().programId());
    game.runSeconds(1.5);
    ASSERT_NO_FATAL_FAILURE(enterTheProgram(game, start));
}

/// Starts the game again after the player quit it, and waits for its screen.
void bootAgain(Playthrough& game, RandomPlayer& player)
{
    game.start();
    player.plugInThePad();
    ASSERT_TRUE(game.runUntil([&] { return game.game().Screen.Screen() != nullptr; }, 30)) << "the boot shows nothing";
    game.runSeconds(2);
}

/// The seconds of play spent in each program, and in the places within them, which say whether the play reached them.
struct PlayTimes {
    std::map<std::string, double> seconds;

    void count(Playthrough& game, double frame)
    {
        if (!game.game().Screen.Screen() || game.runner().state() != RunnerState::Running) {
            seconds["outside the programs"] += frame;
            return;
        }
        ProgramRunner& runner = game.runner();
        seconds[std::string(programName(runner.programId()))] += frame;
        if (const MainMenu* menu = mainMenuOrNull(game))
            seconds[optionsOpen(*menu) ? "the Options" : savesPageOpen(*menu) ? "the saves page" : "the Menu"] += frame;
        if (const FieldState* field = fieldOrNull(game)) {
            if (game.kernel().gameState.partySlotInGear(0) != 0)
                seconds["aboard the guardian"] += frame;
            if (field->map.mapNumber12 == sample::kGardenMap)
                seconds["the garden"] += frame;
        }
        if (runner.worldMapProgram() && runner.worldMapProgram()->runner().playsCutscene())
            seconds["a cutscene"] += frame;
    }

    void report(double played) const
    {
        std::string times;
        for (const auto& [place, spent] : seconds)
            times += concat(times.empty() ? "" : ", ", place, " ", std::to_string(std::lround(spent)), " s");
        std::fprintf(stderr, "Played %.1f minutes at random: %s.\n", played / 60, times.c_str());
    }
};

class Soak : public testing::TestWithParam<SoakStart> {};

INSTANTIATE_TEST_SUITE_P(, Soak,
                         testing::Values(SoakStart::Square, SoakStart::Guardian, SoakStart::Garden, SoakStart::Menu,
                                         SoakStart::CardSaves, SoakStart::Options, SoakStart::Battle, SoakStart::Island,
                                         SoakStart::Cutscene, SoakStart::Bout, SoakStart::ArenaMenus,
                                         SoakStart::SecondDisc),
                         nameOf);

TEST_P(Soak, RandomPlayWithResizesNeitherStopsTheGameNorLosesASave)
{
    Playthrough game({.window = fromEnvironment("CORVATH_SOAK_WINDOW", headless(GetParam()) ? 0 : 1) != 0});
    // The island's walks would be stopped by its encounters, which the play meets once it begins.
    if (headless(GetParam()))
        game.writeSettings("balance.encounters = none");
    game.start();
    const fs::path states = game.home / "data/Corvath/States";
    const std::regex saved("Saved to slot ([0-9]+)\\."), unreadable("Slot ([0-9]+) can't be read\\.");

    // What each slot held when the game last said that it had saved there. The first save comes before the play, at
    // the start, so that loading it brings the play back there.
    std::map<s32, Bytes> kept;
    ASSERT_NO_FATAL_FAILURE(walkToTheStart(game, GetParam()));
    ASSERT_TRUE(game.runUntil([&] {
        game.tap(*platform::findKey("F5"));
        return game.screen().StateNoticeText() == "Saved to slot 1.";
    })) << "the notice: "
        << game.screen().StateNoticeText();
    const Bytes first = kept[1] = readBytes(stateSlotPath(states, 1));
    game.changeSettings([](PlayerSettings& settings) { settings.balance.encounters = EncounterRate::Original; });
    ASSERT_NO_FATAL_FAILURE(enterTheProgram(game, GetParam(), true));

    RandomPlayer player(game, seedBase() + 1 + static_cast<u32>(GetParam()));
    const double began = game.clock.now(), end = began + fromEnvironment("CORVATH_SOAK_SECONDS", 10);
    double reported = began, lastFrame = began, away = 0;
    PlayTimes times;
    int returns = 0, boots = 0;
    while (game.clock.now() < end) {
        bool stepBack = false, inTheMenu = false;
        const bool playing = player.play(end - game.clock.now(), [&] {
            if (game.runner().state() == RunnerState::Stopped) {
                ADD_FAILURE() << "The game stopped: " << game.noticeText();
                return false;
            }
            const double frame = game.clock.now() - lastFrame;
            times.count(game, frame);
            lastFrame = game.clock.now();
            if (lastFrame - reported >= 300) {
                reported = lastFrame;
                times.report(reported - began);
            }
            const std::string& notice = game.screen().StateNoticeText();
            if (const s32 slot = slotIn(notice, saved))
                kept[slot] = readBytes(stateSlotPath(states, slot));
            if (const s32 slot = slotIn(notice, unreadable); slot && kept.contains(slot)) {
                ADD_FAILURE() << notice << " It was saved.";
                return false;
            }
            inTheMenu = mainMenuOrNull(game) != nullptr;
            away = inTheStartsProgram(game, GetParam()) ? 0 : away + frame;
            return !(stepBack = away >= kLongestAway);
        });
        if (!playing) {
            // Only the Menu's quit ends the game; the play boots it again and goes on from its start for the rest of
            // its time.
            ASSERT_TRUE(inTheMenu) << "the game ended after " << game.clock.now() - began
                                   << " s of play, and not from the Menu";
            ASSERT_NO_FATAL_FAILURE(bootAgain(game, player));
            ++boots;
        } else if (!stepBack) {
            break;
        }
        ASSERT_NO_FATAL_FAILURE(stepBackIn(game, GetParam(), first, kept));
        away = 0;
        returns += playing;
    }
    if (reported != lastFrame)
        times.report(lastFrame - began);
    std::fprintf(stderr, "The play was led back to its start %d times; the player quit the game %d times.\n", returns,
                 boots);
    EXPECT_GE(game.clock.now(), end) << "the play ended early";

    // Every save on the cards that the Menu wrote reads back.
    const SaveFolder cards(game.home / "data/Corvath/Saves");
    int cardSaves = 0;
    for (u32 slot = 0; slot < kSaveSlotCount; ++slot) {
        const Result<std::optional<SaveData>> save = cards.readSlot(slot);
        EXPECT_FALSE(save.failed()) << "card save " << slot << ": " << (save.failed() ? save.error() : "");
        cardSaves += !save.failed() && save->has_value();
    }
    std::fprintf(stderr, "The cards hold %d saves.\n", cardSaves);

    // A difference names the moments of the two states, by their play time.
    const auto frameCounterOf = [](const Bytes& bytes) {
        const auto state = readSaveState(bytes);
        return std::holds_alternative<SaveState>(state) ? std::to_string(std::get<SaveState>(state).game.frameCounter)
                                                        : std::string("no state");
    };
    for (const auto& [slot, bytes] : kept) {
        const Bytes now = readBytes(stateSlotPath(states, slot));
        EXPECT_TRUE(now == bytes) << "slot " << slot << " holds the state of frame " << frameCounterOf(now)
                                  << ", and the game last said that it saved there the state of frame "
                                  << frameCounterOf(bytes);
        EXPECT_TRUE(std::holds_alternative<SaveState>(readSaveState(bytes))) << "slot " << slot;
    }
}

/// Where each game file's bytes lie in its disc's raw image, outside the movies.
struct GameFile {
    int disc = 1;
    u32 firstSector = 0;
    size_t size = 0;
};

class DamagedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        for (int number = 1; number <= 2; ++number) {
            const sample::OpenedDisc disc = openSampleDisc(number);
            ASSERT_TRUE(disc.image.hasRawSectors());
            const SectorRange movies = movieSectorRange(disc.index.records);
            std::vector<GameFile> discFiles;
            for (const DiscFileRecord& record : disc.index.records) {
                if (record.holdsFile() && (record.firstSector < movies.first || record.firstSector >= movies.end))
                    discFiles.push_back({number, record.firstSector, static_cast<size_t>(record.size)});
            }
            std::ranges::sort(discFiles, {}, &GameFile::firstSector);
            const auto [first, last] = std::ranges::unique(discFiles, {}, &GameFile::firstSector);
            discFiles.erase(first, last);
            const GameFile& some = discFiles[discFiles.size() / 2];
            ASSERT_EQ(fileBytes(some), *disc.image.readFileExact({some.firstSector, s32(some.size)})) << number;
            files.insert(files.end(), discFiles.begin(), discFiles.end());
        }
        std::ranges::shuffle(files, std::mt19937(seedBase() + 1));
        ASSERT_NO_FATAL_FAILURE(saveThePlaces());
    }

    static size_t dataOffset(u32 sector, size_t byte)
    {
        return (sector + byte / kSectorDataSize) * kRawSectorSize + kMode2DataOffset + byte % kSectorDataSize;
    }

    Bytes fileBytes(const GameFile& file) const
    {
        Bytes bytes(file.size);
        for (size_t i = 0; i < file.size; ++i)
            bytes[i] = imageOf(file)[dataOffset(file.firstSector, i)];
        return bytes;
    }

    /// A copy cut short leaves zeros behind it.
    Bytes imageWith(const GameFile& file, const Bytes& damaged) const
    {
        Bytes copy = imageOf(file);
        for (size_t i = 0; i < file.size; ++i)
            copy[dataOffset(file.firstSector, i)] = i < damaged.size() ? damaged[i] : 0;
        return copy;
    }

    const Bytes& imageOf(const GameFile& file) const { return images[file.disc - 1]; }

    /// A boot seldom plays far on its own, so most boots load a state saved in a healthy game, from which each
    /// program's files are read: the field's on the square, the battle's in the meadow, the world map's on the
    /// island, and the arena's at the pilot on the strand. The second disc's files are read at the valley's end.
    enum class Place { Boot, Square, Meadow, Island, Strand, SecondDisc };
    static constexpr int kFirstDiscPlaces = 5;

    static void saveThePlaces()
    {
        if (!places.empty())
            return;
        Playthrough game{{.discs = {1}, .window = false}};
        game.writeSettings("balance.encounters = none");
        game.start();
        const auto save = [&](Place place) {
            ASSERT_TRUE(game.runUntil([&] {
                game.tap(*platform::findKey("F5"));
                return game.screen().StateNoticeText().starts_with("Saved to slot");
            }));
            places[place] = readBytes(stateSlotPath(game.home / "data/Corvath/States", 1));
        };
        ASSERT_NO_FATAL_FAILURE(walkToTheStart(game, SoakStart::Square));
        ASSERT_NO_FATAL_FAILURE(save(Place::Square));
        ASSERT_TRUE(walkIntoTheMeadow(game));
        ASSERT_NO_FATAL_FAILURE(save(Place::Meadow));
        ASSERT_TRUE(walkOverTheStile(game));
        game.runSeconds(2);
        ASSERT_NO_FATAL_FAILURE(save(Place::Island));
        ASSERT_NO_FATAL_FAILURE(enterTheShore(game, island::kWreckX, island::kWreckZ, sample::kStrandMap));
        ASSERT_TRUE(walkUpTo(game, sample::shore::Challenger));
        ASSERT_NO_FATAL_FAILURE(save(Place::Strand));

        Playthrough second{{.discs = {1, 2}, .window = false}};
        second.writeSettings("balance.encounters = none");
        second.start();
        ASSERT_NO_FATAL_FAILURE(walkToTheStart(second, SoakStart::SecondDisc));
        ASSERT_TRUE(second.runUntil([&] {
            second.tap(*platform::findKey("F5"));
            return second.screen().StateNoticeText().starts_with("Saved to slot");
        }));
        places[Place::SecondDisc] = readBytes(stateSlotPath(second.home / "data/Corvath/States", 1));
    }

    /// Loads the place's state from the boot, and takes the step that reads the program's files there: a walk up and
    /// down the meadow, where the rats come, or the pilot's bout.
    static void goTo(Playthrough& game, Place place)
    {
        game.runSeconds(2);
        if (place == Place::Boot)
            return;
        game.home.write("data/Corvath/States/Slot 1.state", places.at(place));
        game.tap(*platform::findKey("F9"));
        game.runSeconds(2);
        if (place == Place::Meadow) {
            for (int leg = 0; leg < 6 && game.game().Screen.Screen() && !game.runner().battleProgram(); ++leg)
                game.hold(leg % 2 == 0 ? Right : Left, 2);
        }
        if (place == Place::Strand) {
            for (int press = 0; press < 4; ++press) {
                game.tap(Enter);
                game.runSeconds(1);
            }
        }
    }

    /// Plays a while at random from the place; a stop must show its sentence. False when the game stopped.
    bool bootAndPlay(const Bytes& damagedImage, int disc, u32 seed, Place place)
    {
        // The games folder as the sample's is installed, every file of it, with one disc's image damaged.
        Playthrough game{{.discs = {}, .window = false}};
        const std::string damagedBin = concat("Sample (Disc ", disc, ").bin");
        for (const fs::directory_entry& file : fs::directory_iterator(sampleGamesFolder())) {
            if (file.path().filename() == damagedBin)
                game.home.write("Games/" + damagedBin, damagedImage);
            else
                fs::copy_file(file.path(), game.home / "Games" / file.path().filename());
        }
        game.start();
        bool stopped = false;
        const auto stoppedNow = [&] {
            const FGameLoopScreen* screen = game.game().Screen.Screen();
            return !screen || game.runner().state() == RunnerState::Stopped;
        };
        goTo(game, place);
        stopped = stoppedNow();
        if (!stopped) {
            RandomPlayer(game, seed).play(12, [&] { return !(stopped = stoppedNow()); });
        }
        if (stopped) {
            std::string notice = game.noticeText();
            EXPECT_NE(notice, "") << "case " << seed << " of disc " << disc << " from place "
                                  << static_cast<int>(place);
            std::ranges::replace(notice, '\n', ' ');
            std::fprintf(stderr, "A boot of damaged disc %d from place %d stopped: %s\n", disc, static_cast<int>(place),
                         notice.c_str());
        }
        game.log.take(platform::LogLevel::Error);
        return !stopped;
    }

    static inline std::map<Place, Bytes> places;
    std::array<Bytes, 2> images{readBytes(sampleGamesFolder() / "Sample (Disc 1).bin"),
                                readBytes(sampleGamesFolder() / "Sample (Disc 2).bin")};
    std::vector<GameFile> files;
};

TEST_F(DamagedFiles, StopTheGameWithASentenceOrPlayOn)
{
    const int boots = static_cast<int>(fromEnvironment("CORVATH_DAMAGED_BOOTS", 3));
    const size_t damagedFiles = std::min<size_t>(files.size(), boots);
    std::array<int, 2> bootsOfDisc{};
    for (size_t f = 0; f < damagedFiles; ++f) {
        const GameFile& file = files[f];
        const int cases = boots / static_cast<int>(damagedFiles) + (static_cast<int>(f) < boots % int(damagedFiles));
        const u32 seed = seedBase() + static_cast<u32>(f + 1);
        int boot = 0;
        bootsOfDisc[file.disc - 1] += cases;
        forEachMutation(fileBytes(file),
                        [&](const Bytes& damaged) {
                            // The second disc's files are read on the second disc; a quarter of its boots stay where
                            // the discs are found.
                            const int turn = static_cast<int>(f) + boot++;
                            const Place place = file.disc == 1  ? static_cast<Place>(turn % kFirstDiscPlaces)
                                                : turn % 4 == 0 ? Place::Boot
                                                                : Place::SecondDisc;
                            return bootAndPlay(imageWith(file, damaged), file.disc, seed, place);
                        },
                        {.cases = cases, .seed = seed, .secondsPerCase = 600});
    }
    std::fprintf(stderr, "Damaged the files of disc 1 in %d boots, of disc 2 in %d.\n", bootsOfDisc[0], bootsOfDisc[1]);
}

} // namespace
} // namespace corvath::test
