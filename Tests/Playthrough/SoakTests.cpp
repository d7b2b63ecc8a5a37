// Long play at random, and boots of the sample disc with damaged game files. CI plays them for seconds; to soak,
// CORVATH_SOAK_SECONDS sets the game time of each start's random play and CORVATH_DAMAGED_BOOTS the number of boots.
// CORVATH_SOAK_SEED (1 unless set) picks other random games and other damage, so that one soak need not replay another.
// Drawing is most of the cost of a frame in software: CORVATH_SOAK_WINDOW=0 plays without a window, and so without
// resizes, many times faster.
#include "Game/Guardian.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/RandomPlayer.h"
#include "Support/Mutation.h"
#include "Support/SampleDiscs.h"
#include "field/program/FieldProgram.h"
#include "kernel/Kernel.h"
#include "saves/state/SaveState.h"
#include "saves/state/SaveStateSlots.h"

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

/// Where a run of random play begins. A random walk from where the game begins seldom climbs into the guardian and
/// never finds the garden behind the cottage, so two runs are walked there first.
enum class SoakStart { Square, Guardian, Garden };

std::string nameOf(const testing::TestParamInfo<SoakStart>& start)
{
    constexpr std::array names{"Square", "Guardian", "Garden"};
    return names[static_cast<size_t>(start.param)];
}

FieldState* fieldOrNull(Playthrough& game)
{
    FieldProgram* field = game.game().Screen.Screen() ? game.runner().fieldProgram() : nullptr;
    return field ? &field->runner().state : nullptr;
}

void walkToTheStart(Playthrough& game, SoakStart start)
{
    ASSERT_TRUE(game.startNewGame());
    game.tap(Left);
    game.runSeconds(1);
    if (start == SoakStart::Guardian) {
        const sample::GuardianParking parked = sample::kGuardianParking;
        ASSERT_TRUE(walkTo(game, parked.x, parked.z - 150));
        ASSERT_TRUE(walkTo(game, parked.x, parked.z - 60, 12));
        game.tap(kClimb);
        game.runSeconds(1.5);
        ASSERT_TRUE(readToTheEnd(game));
        ASSERT_NE(game.kernel().gameState.partySlotInGear(0), 0) << "Wren is not aboard";
    }
    if (start == SoakStart::Garden) {
        ASSERT_TRUE(walkInto(game, Up, sample::kCottageMap));
        game.runSeconds(1.5);
        ASSERT_TRUE(walkInto(game, Up, sample::kGardenMap));
        // The hero takes the garden in, standing, before the play can save.
        game.runSeconds(3);
        ASSERT_TRUE(readToTheEnd(game));
    }
}

/// The seconds of play spent aboard the guardian and in the garden, which say whether the play reached them.
struct PlaceTimes {
    double aboard = 0;
    double inTheGarden = 0;

    void count(Playthrough& game, double seconds)
    {
        const FieldState* field = fieldOrNull(game);
        if (!field)
            return;
        aboard += game.kernel().gameState.partySlotInGear(0) != 0 ? seconds : 0;
        inTheGarden += field->map.mapNumber12 == sample::kGardenMap ? seconds : 0;
    }

    void report(double played) const
    {
        std::fprintf(stderr, "Played %.0f minutes at random: %.0f seconds aboard the guardian, %.0f in the garden.\n",
                     played / 60, aboard, inTheGarden);
    }
};

class Soak : public testing::TestWithParam<SoakStart> {};

INSTANTIATE_TEST_SUITE_P(, Soak, testing::Values(SoakStart::Square, SoakStart::Guardian, SoakStart::Garden), nameOf);

TEST_P(Soak, RandomPlayWithResizesNeitherStopsTheGameNorLosesASave)
{
    Playthrough game({.window = fromEnvironment("CORVATH_SOAK_WINDOW", 1) != 0});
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
    }));
    kept[1] = readBytes(stateSlotPath(states, 1));

    RandomPlayer player(game, seedBase() + 1 + static_cast<u32>(GetParam()));
    const double began = game.clock.now();
    double reported = began, lastFrame = began;
    PlaceTimes times;
    player.play(fromEnvironment("CORVATH_SOAK_SECONDS", 10), [&] {
        if (game.runner().state() == RunnerState::Stopped) {
            ADD_FAILURE() << "The game stopped: " << game.noticeText();
            return false;
        }
        times.count(game, game.clock.now() - lastFrame);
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
        return true;
    });
    if (reported != lastFrame)
        times.report(lastFrame - began);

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

/// Where each game file's bytes lie in the raw image, outside the movies.
struct GameFile {
    u32 firstSector = 0;
    size_t size = 0;
};

class DamagedFiles : public testing::Test {
protected:
    void SetUp() override
    {
        const sample::OpenedDisc disc = openSampleDisc(1);
        ASSERT_TRUE(disc.image.hasRawSectors());
        const SectorRange movies = movieSectorRange(disc.index.records);
        for (const DiscFileRecord& record : disc.index.records) {
            if (record.holdsFile() && (record.firstSector < movies.first || record.firstSector >= movies.end))
                files.push_back({record.firstSector, static_cast<size_t>(record.size)});
        }
        std::ranges::sort(files, {}, &GameFile::firstSector);
        const auto [first, last] = std::ranges::unique(files, {}, &GameFile::firstSector);
        files.erase(first, last);
        std::ranges::shuffle(files, std::mt19937(seedBase() + 1));
        ASSERT_EQ(fileBytes(files[0]), *disc.image.readFileExact({files[0].firstSector, s32(files[0].size)}));
    }

    static size_t dataOffset(u32 sector, size_t byte)
    {
        return (sector + byte / kSectorDataSize) * kRawSectorSize + kMode2DataOffset + byte % kSectorDataSize;
    }

    Bytes fileBytes(const GameFile& file) const
    {
        Bytes bytes(file.size);
        for (size_t i = 0; i < file.size; ++i)
            bytes[i] = image[dataOffset(file.firstSector, i)];
        return bytes;
    }

    /// A copy cut short leaves zeros behind it.
    Bytes imageWith(const GameFile& file, const Bytes& damaged) const
    {
        Bytes copy = image;
        for (size_t i = 0; i < file.size; ++i)
            copy[dataOffset(file.firstSector, i)] = i < damaged.size() ? damaged[i] : 0;
        return copy;
    }

    /// Plays a while at random; a stop must show its sentence. False when the game stopped.
    bool bootAndPlay(const Bytes& damagedImage, u32 seed)
    {
        Playthrough game{{.discs = {}, .window = false}};
        for (const char* name : {"KnownDigests.txt", "Sample (Disc 1).cue"})
            fs::copy_file(sampleGamesFolder() / name, game.home / "Games" / name);
        game.home.write("Games/Sample (Disc 1).bin", damagedImage);
        game.start();
        bool stopped = false;
        RandomPlayer(game, seed).play(12, [&] {
            const FGameLoopScreen* screen = game.game().Screen.Screen();
            stopped = !screen || game.runner().state() == RunnerState::Stopped;
            return !stopped;
        });
        if (stopped) {
            EXPECT_NE(game.noticeText(), "") << "case " << seed;
        }
        game.log.take(platform::LogLevel::Error);
        return !stopped;
    }

    Bytes image = readBytes(sampleGamesFolder() / "Sample (Disc 1).bin");
    std::vector<GameFile> files;
};

TEST_F(DamagedFiles, StopTheGameWithASentenceOrPlayOn)
{
    const int boots = static_cast<int>(fromEnvironment("CORVATH_DAMAGED_BOOTS", 3));
    const size_t damagedFiles = std::min<size_t>(files.size(), boots);
    for (size_t f = 0; f < damagedFiles; ++f) {
        const GameFile& file = files[f];
        const int cases = boots / static_cast<int>(damagedFiles) + (static_cast<int>(f) < boots % int(damagedFiles));
        const u32 seed = seedBase() + static_cast<u32>(f + 1);
        forEachMutation(fileBytes(file),
                        [&](const Bytes& damaged) { return bootAndPlay(imageWith(file, damaged), seed); },
                        {.cases = cases, .seed = seed, .secondsPerCase = 600});
    }
}

} // namespace
} // namespace corvath::test
