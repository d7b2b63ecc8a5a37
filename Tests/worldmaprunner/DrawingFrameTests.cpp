/*
 * Checks when the world map program keeps a record of a drawn frame: each test creates the program
 * with idle or drawing routines, runs it past its opening fade, then steps single frames and
 * compares the current and previous records.
 */
#include "Playthrough/Harness/WorldMapWalk.h"
#include "Support/BootedGame.h"
#include "Support/DrawingWorldMap.h"
#include "Support/Results.h"
#include "kernel/state/GameState.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using test::BootedGame;

struct DrawingFrameFixture : testing::Test {
    BootedGame game;

    DrawingFrameFixture()
    {
        // Both words must be in the game state before running() creates the program from the
        // kernel.
        game.kernel->gameState.setPlaceWord8992(1);
        game.kernel->gameState.setBlockWord(8990, 1);
    }

    std::unique_ptr<WorldMapProgram> running(const WorldMapRoutineTable& routines)
    {
        std::unique_ptr<Program> made = sample::require(WorldMapProgram::create(*game.kernel, routines));
        // The release passes ownership to the downcast pointer, so the program still has exactly
        // one owner.
        auto program = std::unique_ptr<WorldMapProgram>(static_cast<WorldMapProgram*>(made.release()));
        // Frames run here leave no record behind: with drawing routines, the first frame after
        // this loop is still number 0 and has no previous record.
        while (program->state() == WorldMapProgramState::OpeningFade)
            frame(*program);
        return program;
    }

    static void frame(WorldMapProgram& program)
    {
        const std::vector<PadSample> samples = sample::require(test::padSamplesFor(program.vblanksPerFrame()));
        EXPECT_OK(program.runFrame(samples));
    }
};

TEST_F(DrawingFrameFixture, AFrameThatDrawsNoSceneLeavesTheRecordsAsTheyWere)
{
    const std::unique_ptr<WorldMapProgram> program = running(test::kIdleRoutines);
    frame(*program);
    EXPECT_EQ(program->drawing()->drewFrame, 0);
    EXPECT_EQ(program->currentFrameRecord(), nullptr);
    EXPECT_EQ(program->previousFrameRecord(), nullptr);
    EXPECT_FLOAT_EQ(program->viewPose().zoom, 1.0f);
}

TEST_F(DrawingFrameFixture, DrawnFramesAreNumberedFromTheSceneLoadAndTakeTurnsInTheTwoRecords)
{
    const std::unique_ptr<WorldMapProgram> program = running(test::kDrawingRoutines);
    frame(*program);
    const RenderFrame* first = program->currentFrameRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frameNumber, 0);
    EXPECT_EQ(program->previousFrameRecord(), nullptr);
    EXPECT_FALSE(first->entries.empty());
    EXPECT_EQ(first->wrapWidth, 16 * 2048);
    EXPECT_EQ(first->scrollX, test::island::kVillageX);
    EXPECT_FALSE(first->minimap.empty());

    frame(*program);
    EXPECT_EQ(program->currentFrameRecord()->frameNumber, 1);
    // The first record's pointer stays usable for this comparison because the second frame goes
    // into the other record, and the first becomes the previous one.
    EXPECT_NE(program->currentFrameRecord(), first);
    EXPECT_EQ(program->previousFrameRecord(), first);
}

} // namespace
} // namespace corvath
