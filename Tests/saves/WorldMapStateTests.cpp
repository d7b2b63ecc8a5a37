/*
 * Takes a save state of a running world map and restores it into a second game. The capture is
 * refused until the opening frames and the fade are over; then it writes the party's position and
 * facing into its own copy of the game's block. The restored program starts from that copy.
 */
#include "Support/BootedGame.h"
#include "Support/IdleWorldMap.h"
#include "Support/Results.h"
#include "base/ByteReader.h"
#include "saves/state/StateCapture.h"
#include "worldmaprunner/WorldMapProgram.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

using test::BootedGame;

// Byte offsets into the game state's block, each read or written as a 16-bit word.
constexpr size_t kPartyX = 6176, kPartyZ = 6178, kPositionStored = 6198, kFacing = 8988;

struct IdleWorldMap {
    IdleWorldMap()
    {
        GameState& state = game.kernel->gameState;
        state.setPlaceWord8992(1);
        state.setBlockWord(8990, 1);
        sample::require(game.start(ProgramId::WorldMap, test::idleWorldMapFactories()));
    }

    WorldMapProgram& program() { return *game.runner->worldMapProgram(); }
    std::optional<SaveState> capture() { return *captureSaveState(*game.runner, *game.kernel); }

    BootedGame game;
};

TEST(WorldMapStates, AreTakenOnceTheFadesAreOverAndPutThePartyBackWhereItStood)
{
    IdleWorldMap world;
    EXPECT_FALSE(world.capture());
    ASSERT_OK(world.game.runFrames(WorldMapProgram::kOpeningFrames));
    EXPECT_FALSE(world.capture()); // the screen fade of the loop's start runs on
    WorldMapState& s = *world.program().runner().state;
    // Ended by hand, so that the fade no longer stands in the way of the capture.
    s.fading = 0;
    s.camera.yaw = 0x0100;
    // Where the party's task last stood.
    GameState& game = world.game.kernel->gameState;
    game.setBlockWord(kPartyX, 16100);
    game.setBlockWord(kPartyZ, 16500);

    const std::optional<SaveState> state = world.capture();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->request.nextProgram, ProgramId::WorldMap);
    EXPECT_FALSE(state->request.fieldHandOver.battleSnapshot);
    // The capture marks the position as stored in its copy alone. The running game would otherwise
    // carry a mark that it never asked for.
    EXPECT_EQ(loadAt<u16>(state->game.block(), kPositionStored), 1);
    // With the camera's yaw at 0x0100 the stored facing is 0x2100, which is 0x2000 more.
    EXPECT_EQ(loadAt<u16>(state->game.block(), kFacing), 0x2100);
    EXPECT_EQ(loadAt<u16>(game.block(), kPositionStored), 0); // the running game is left as it was
    // Pins the length of the format: a field that is added, dropped or resized changes this
    // number.
    EXPECT_EQ(writeSaveState(*state).size(), 9743u);

    BootedGame fresh;
    const Result<std::unique_ptr<ProgramRunner>> restored =
        restoreSaveState(*fresh.kernel, *state, test::idleWorldMapFactories());
    ASSERT_OK(restored);
    const WorldMapProgram* back = (*restored)->worldMapProgram();
    ASSERT_NE(back, nullptr);
    const WorldMapState& again = *back->runner().state;
    // Start positions carry 12 fraction bits: 16100 << 12 is 65945600. Index 0 is x and index 2 is
    // z.
    EXPECT_EQ(again.startPosition[0], 16100 << 12);
    EXPECT_EQ(again.startPosition[2], 16500 << 12);
    // The mark is 1 in the state and 0 once the program is restored, so it serves for one start.
    EXPECT_EQ(loadAt<u16>(fresh.kernel->gameState.block(), kPositionStored), 0);

    // The fade is still 0, so this value alone brings the refusal.
    s.trigger.nameMessage = 0;
    EXPECT_FALSE(world.capture());
}

} // namespace
} // namespace corvath
