// Cutscenes played whole through the world map program on the sample's island, with the game's own routines: the
// scene table's entry for the scene copied from another's, and a director written into a copy of the program.
#include "Formats/LzssPacker.h"
#include "Support/BootedGame.h"
#include "Support/Results.h"
#include "base/ByteWriter.h"
#include "base/Lzss.h"
#include "disc/overlays/ModFiles.h"
#include "kernel/state/GameState.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

constexpr u32 kProgramDirectory = 1;
constexpr s32 kWorldmapProgram = 15;
constexpr u32 kSceneTable = 0x2BA8C;
constexpr u32 kFirstDirectorSteps = 0x2ABA8, kFirstDirectorDurations = 0x2ABBC;
constexpr s32 kIslandEntry = 1;
/// The beacon's blaze, scene 13, whose group has six models.
constexpr s32 kBlazeEntry = 13 + 2;

struct SceneRun : testing::Test {
    test::BootedGame game;
    GameState& state = game.kernel->gameState;

    /// The sample's program with the scene on the group of the scene table's entry `from` (the island's unless
    /// given) and, when given, the first director's steps.
    void enterScene(u16 scene, std::vector<std::pair<u16, u16>> director = {}, s32 from = kIslandEntry)
    {
        const DiscFileRecord* record = game.disc.index.find(kProgramDirectory, kWorldmapProgram);
        Bytes program = sample::require(decodeLzss(sample::require(game.disc.image.readFileExact(*record))));
        std::memcpy(program.data() + kSceneTable + 8 * (scene + 2), program.data() + kSceneTable + 8 * from, 8);
        for (size_t k = 0; k < director.size(); ++k) {
            storeAt<u16>(program, static_cast<u32>(kFirstDirectorSteps + 2 * k), director[k].first);
            storeAt<u16>(program, static_cast<u32>(kFirstDirectorDurations + 2 * k), director[k].second);
        }
        ModEntry entry{.recordNumber = static_cast<s32>(record - game.disc.index.records.data()),
                       .bytes = std::make_shared<const Bytes>(sample::packLzss(program))};
        game.disc.image.setModFiles(makeModFiles(game.disc.index, 1, {std::move(entry)}));
        state.setPlaceWord8992(scene);
        state.setBlockWord(8990, 0);
    }

    /// Frames until the program asks for another, or a fault, or `most` frames; answers the frames played.
    Result<s32> play(Program& program, s32 most)
    {
        s32 frames = 0;
        for (; program.status() == ProgramStatus::KeepRunning && frames < most; ++frames) {
            CORVATH_TRY(samples, test::padSamplesFor(program.vblanksPerFrame(), {PadButtons{}}));
            CORVATH_CHECK(program.runFrame(samples));
            const auto& runner = static_cast<WorldMapProgram&>(program).runner();
            if (runner.phase == WorldMapPhase::Running && runner.canSaveState())
                return failure("a cutscene offered a save state");
        }
        return frames;
    }
};

TEST_F(SceneRun, SceneThirteenShakesWidensItsRingsOnItsDirectorsCuesAndLeavesForMapOneHundredThirtyTwo)
{
    // Burst, shake, rings with the fade, quake, fade out, end.
    enterScene(13, {{2, 10}, {3, 10}, {5, 20}, {6, 30}, {7, 20}, {64, 0}});
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    ASSERT_TRUE(program.runner().playsCutscene());
    const s32 frames = sample::require(play(program, 600));
    EXPECT_EQ(program.status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), 132);
    EXPECT_EQ(state.placeWord8992(), 2);
    // Entry 0 comes twice: its 10 ticks and the rest's, a tick more for each, before the opening's frames.
    EXPECT_GT(frames, (11 + 11 + 11 + 21 + 31 + 21) / 2);
}

TEST_F(SceneRun, TheSampleBeaconsBlazePlaysItsOwnDirectorToItsEndAndLeavesUnderTheFlames)
{
    // The sample's own entry and director, as the beacon's keeper enters them: 30 + 40 + 60 + 60 + 40 ticks of cues,
    // entry 0 twice, a tick more for each.
    state.setPlaceWord8992(13);
    state.setBlockWord(8990, 0);
    const std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel));
    auto& program = static_cast<WorldMapProgram&>(*made);
    ASSERT_TRUE(program.runner().playsCutscene());
    const s32 frames = sample::require(play(program, 900));
    EXPECT_EQ(program.status(), ProgramStatus::StartRequested);
    EXPECT_EQ(game.kernel->request.nextProgram, ProgramId::Field);
    EXPECT_EQ(state.placeMap(), 132);
    EXPECT_EQ(state.placeWord8992(), 2);
    EXPECT_GT(frames, (31 + 31 + 41 + 61 + 61 + 41) / 2);
}

TEST_F(SceneRun, SceneNineOnAGroupOfSixModelsStopsWithItsSentence)
{
    // The flyer's start runs with the cutscene's first tick, as the world map is made.
    enterScene(9, {}, kBlazeEntry);
    EXPECT_EQ(WorldMapProgram::create(*game.kernel).error(), "scene 9 has 6 models where it moves 14");
}

} // namespace
} // namespace corvath
