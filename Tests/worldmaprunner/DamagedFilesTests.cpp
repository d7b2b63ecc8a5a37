// Damaged copies of the world map's own files, played through its frames: the party arrives and walks, and each copy
// either stops the world map with a sentence or plays on. None may crash or hang it.
#include "Formats/LzssPacker.h"
#include "Support/BootedGame.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "base/Lzss.h"
#include "disc/overlays/ModFiles.h"
#include "kernel/state/GameState.h"
#include "worldmap/cutscenes/CutsceneTables.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

namespace corvath {
namespace {

using test::BootedGame;

constexpr u32 kProgramDirectory = 1, kWorldDirectory = 36;
/// A new game's story lies in the second era, whose scene's files are the group from 54.
constexpr s32 kWorldmapProgram = 15, kIslandArchive = 55, kIslandTerrain = 63;
constexpr u16 kIsland = 1;
constexpr size_t kEntrance = 8990;

/// The opening fade and the screen's uncovering, then a walk east and north.
constexpr s32 kFrames = 140, kWalkFrom = 80;

struct DamagedWorldMap : testing::Test {
    BootedGame game;
    const GameState fresh = game.kernel->gameState;
    s32 leaderWalked = 0;

    Bytes original(u32 directory, s32 file) const
    {
        return sample::require(game.disc.image.readFileExact(*game.disc.index.find(directory, file)));
    }

    void replace(u32 directory, s32 file, const Bytes& bytes)
    {
        const DiscFileRecord* record = game.disc.index.find(directory, file);
        ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                       .bytes = std::make_shared<const Bytes>(bytes)};
        game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
    }

    /// The first sentence that stops the world map, from its entry or from one of its frames; none if it plays on.
    Outcome play()
    {
        game.kernel->gameState = fresh;
        game.kernel->request = {};
        game.kernel->gameState.setPlaceWord8992(kIsland);
        game.kernel->gameState.setBlockWord(kEntrance, 1);
        CORVATH_TRY(program, WorldMapProgram::create(*game.kernel));
        const auto leader = [&] { return static_cast<WorldMapProgram&>(*program).runner().state->tasks[1].x(); };
        const s32 arrived = leader();
        for (s32 frame = 0; frame < kFrames && program->status() == ProgramStatus::KeepRunning; ++frame) {
            const PadButtons held = frame < kWalkFrom ? PadButtons{} : PadButtons{PadButton::Right, PadButton::Up};
            CORVATH_TRY(samples, test::padSamplesFor(program->vblanksPerFrame(), {held}));
            CORVATH_CHECK(program->runFrame(samples));
        }
        leaderWalked = leader() - arrived;
        return {};
    }

    /// Each damaged copy is played; the number that stopped is returned.
    int playDamaged(u32 directory, s32 file, ByteSpan sound, bool packed, test::MutationOptions options)
    {
        return test::forEachMutation(
            sound,
            [&](const Bytes& damaged) {
                replace(directory, file, packed ? sample::packLzss(damaged) : damaged);
                const Outcome outcome = play();
                EXPECT_TRUE(outcome.ok() || !outcome.error().empty());
                return outcome.ok();
            },
            options);
    }
};

TEST_F(DamagedWorldMap, TheUndamagedFilesPlayOn)
{
    for (const auto& [directory, file] : {std::pair{kProgramDirectory, kWorldmapProgram},
                                          {kWorldDirectory, kIslandArchive},
                                          {kWorldDirectory, kIslandTerrain}}) {
        replace(directory, file, original(directory, file));
        EXPECT_OK(play());
        EXPECT_GT(leaderWalked, 0);
    }
}

TEST_F(DamagedWorldMap, DamagedTablesArchivesAndTerrainStopWithASentenceOrPlayOn)
{
    const Bytes program = sample::require(decodeLzss(original(kProgramDirectory, kWorldmapProgram)));
    const int tables = playDamaged(kProgramDirectory, kWorldmapProgram, program, true,
                                   {.cases = 40, .focusOffset = 0x2A650, .focusLength = 0x2C0BC - 0x2A650});
    const Bytes archive = sample::require(decodeLzss(original(kWorldDirectory, kIslandArchive)));
    const int archives = playDamaged(kWorldDirectory, kIslandArchive, archive, true, {.cases = 40, .seed = 2});
    const Bytes terrain = original(kWorldDirectory, kIslandTerrain);
    // The blocks under the entrance and east of it, which the walk crosses.
    const int blocks = playDamaged(kWorldDirectory, kIslandTerrain, terrain, false,
                                   {.cases = 40, .seed = 3, .focusOffset = 135 * 2048, .focusLength = 2 * 2048});
    // Some of the tables and archives stop the entry; terrain is read by queries that never fail inside the world,
    // so every damaged block plays on.
    EXPECT_GT(tables, 0);
    EXPECT_GT(archives, 0);
    EXPECT_EQ(blocks, 0);
}

TEST_F(DamagedWorldMap, ATerrainFileThatTheIndexCutsShortStopsTheEntryWithItsSentence)
{
    // 16 by 16 blocks of 2,048 bytes, of which the last 240 may be missing: one sector less is too short.
    DiscFileRecord& record = game.disc.index.records[static_cast<size_t>(
        game.disc.index.find(kWorldDirectory, kIslandTerrain) - game.disc.index.records.data())];
    ASSERT_EQ(record.size, 16 * 16 * 2048);
    record.size = 16 * 16 * 2048 - 240;
    EXPECT_OK(play());
    record.size = 255 * 2048;
    const Outcome cut = play();
    ASSERT_FALSE(cut.ok());
    EXPECT_NE(cut.error().find("the world map's terrain file is too short for its blocks"), std::string::npos)
        << cut.error();
}

/// The cutscene tables damaged where their reader still takes them: paths, directors, entrance records and
/// scripts with changed numbers. Each cutscene that reads them is played from its entry; it stops the world map with a
/// sentence, hands back to the field, or is still playing when the frames run out. None crashes or hangs.
TEST_F(DamagedWorldMap, ACutsceneOverDamagedTablesThatReadStopsWithASentenceOrPlaysOn)
{
    constexpr size_t kTablesFrom = 0x2A900, kTablesTo = 0x2B200;
    constexpr s32 kMostFrames = 1200;
    const Bytes program = sample::require(decodeLzss(original(kProgramDirectory, kWorldmapProgram)));
    // The bytes the seven scenes read: scene 14's flyer path, scene 12's two paths and scene 15's entrance records,
    // scene 15's goals and hoop sizes, scene 13's and scene 16's directors, scene 17's script and ribbon stops,
    // scene 18's script.
    constexpr std::array<std::pair<size_t, size_t>, 4> kPlayed{
        {{0x2A9A0, 0x2AB6C}, {0x2AB84, 0x2AC68}, {0x2AC68, 0x2B170}, {0x2B170, kTablesTo}}};
    s32 read = 0, reached = 0, stopped = 0, handedBack = 0;
    test::forEachMutation(
        program,
        [&](const Bytes& damaged) {
            if (!readCutsceneTables(damaged, DiscRelease::UsaDisc1).ok())
                return false;
            ++read;
            reached += std::ranges::any_of(kPlayed, [&](const std::pair<size_t, size_t>& bytes) {
                return damaged.size() < bytes.second ||
                       !std::equal(damaged.begin() + static_cast<std::ptrdiff_t>(bytes.first),
                                   damaged.begin() + static_cast<std::ptrdiff_t>(bytes.second),
                                   program.begin() + static_cast<std::ptrdiff_t>(bytes.first));
            });
            replace(kProgramDirectory, kWorldmapProgram, sample::packLzss(damaged));
            for (const u16 scene : {12, 13, 14, 15, 16, 17, 18}) {
                SCOPED_TRACE(scene);
                game.kernel->gameState = fresh;
                game.kernel->request = {};
                game.kernel->gameState.setPlaceMap(0x403);
                game.kernel->gameState.setPlaceWord8992(scene);
                const Outcome outcome = [&]() -> Outcome {
                    CORVATH_TRY(made, WorldMapProgram::create(*game.kernel));
                    for (s32 frame = 0; frame < kMostFrames && made->status() == ProgramStatus::KeepRunning; ++frame) {
                        CORVATH_TRY(samples, test::padSamplesFor(made->vblanksPerFrame(), {PadButtons{}}));
                        CORVATH_CHECK(made->runFrame(samples));
                    }
                    if (made->status() == ProgramStatus::StartRequested) {
                        EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
                        ++handedBack;
                    }
                    return {};
                }();
                if (outcome.failed()) {
                    EXPECT_FALSE(outcome.error().empty());
                    ++stopped;
                }
            }
            return true;
        },
        {.cases = 20, .seed = 4, .focusOffset = kTablesFrom, .focusLength = kTablesTo - kTablesFrom});
    EXPECT_GT(read, 0);
    EXPECT_GT(reached, 0);
    EXPECT_GT(handedBack, 0);
    RecordProperty("read", read);
    RecordProperty("reached", reached);
    RecordProperty("handedBack", handedBack);
    RecordProperty("stopped", stopped);
}

} // namespace
} // namespace corvath
