// The sample's first battle as a new player meets it: out through the square's east gate into the meadow, where the
// rats come up out of the grass, and the battle begins on its stage.
#include "Game/BattleScenes.h"
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battleprogram/BattleProgram.h"

namespace corvath::test {
namespace {

using namespace platform::keys;

class Battles : public testing::Test {
protected:
    Playthrough game{{.discs = {1}, .window = false}};

    BattleProgram* battle() { return game.runner().battleProgram(); }

    void bootToTheField()
    {
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
        game.runSeconds(1.5);
        game.tap(Left);
        game.runSeconds(1);
    }

    /// Up and down the meadow's path until the rats come; false when they do not within a minute.
    bool walkUntilABattle()
    {
        for (int leg = 0; leg < 12 && !battle(); ++leg) {
            game.press(leg % 2 == 0 ? Right : Left);
            game.runUntil([&] { return battle() != nullptr; }, 5);
            game.release(leg % 2 == 0 ? Right : Left);
        }
        return battle() != nullptr;
    }
};

TEST_F(Battles, TheRatsInTheMeadowComeUpOutOfTheGrassAndTheBattleBeginsOnItsStage)
{
    bootToTheField();
    ASSERT_TRUE(walkTo(game, 340, 100));
    ASSERT_TRUE(walkInto(game, Right, sample::kMeadowMap));
    game.runSeconds(1.5);

    ASSERT_TRUE(walkUntilABattle()) << "no rats come in a minute's walk";
    BattleKernel& kernel = battle()->session().kernel();
    EXPECT_EQ(kernel.setup.scene, sample::kFieldRatsScene);
    BattleStage& stage = *kernel.links.stage;
    ASSERT_TRUE(game.runUntil([&] { return stage.isReady(); }, 10)) << "the fighters' sprites never come in";
    EXPECT_FALSE(stage.hasStopped());
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 10))
        << "the turns never begin";
}

} // namespace
} // namespace corvath::test
