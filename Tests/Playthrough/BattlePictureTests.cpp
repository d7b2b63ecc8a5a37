// The sample's first battle as the player sees it: the square's picture broken up as the battle begins, and then
// the battle's own stage, fighters and HUD, in a window three times the console's size.
#include "Game/Maps.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battleprogram/BattleProgram.h"
#include "kernel/settings/PlayerSettings.h"

#include <chrono>

namespace corvath::test {
namespace {

using namespace platform::keys;

/// How much of `picture` is not black.
double shareOfInk(const platform::Image& picture)
{
    const Ink ink = inkIn(picture, [](const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] > 24; });
    return static_cast<double>(ink.count) / (picture.size.width * picture.size.height);
}

class BattlePictures : public testing::Test {
protected:
    Playthrough game{{.discs = {1}, .windowSize = {960, 672}}};

    BattleProgram* battle() { return game.runner().battleProgram(); }

    /// Out through the square's east gate, and up and down the meadow's path until the rats come.
    bool walkIntoABattle()
    {
        game.start();
        if (!game.startNewGame())
            return false;
        game.tap(Left);
        game.runSeconds(1);
        if (!walkTo(game, 340, 100) || !walkInto(game, Right, sample::kMeadowMap))
            return false;
        game.runSeconds(1.5);
        for (int leg = 0; leg < 12 && !battle(); ++leg) {
            game.press(leg % 2 == 0 ? Right : Left);
            game.runUntil([&] { return battle() != nullptr; }, 5);
            game.release(leg % 2 == 0 ? Right : Left);
        }
        return battle() != nullptr;
    }
};

TEST_F(BattlePictures, TheSquareBreaksUpAndTheBattleIsDrawnOnItsStage)
{
    ASSERT_TRUE(walkIntoABattle()) << "no rats come in a minute's walk";
    ASSERT_TRUE(game.runUntil([&] { return battle()->shatter() || battle()->screenWave(); }, 5));
    game.runFrames(20);
    game.savePicture("battle-start");
    EXPECT_GT(shareOfInk(game.picture()), 0.2);

    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 20))
        << "the turns never begin";
    game.runSeconds(1);
    game.savePicture("battle-stage");
    EXPECT_GT(shareOfInk(game.picture()), 0.5);

    // How quickly a battle is drawn at this size, with the default settings and without anti-aliasing; the harness
    // draws every frame.
    const auto measure = [&](const char* name) {
        const auto started = std::chrono::steady_clock::now();
        constexpr int kFrames = 60;
        game.runFrames(kFrames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        RecordProperty(name, std::to_string(kFrames / seconds));
    };
    measure("framesASecond");
    game.changeSettings([](PlayerSettings& settings) { settings.field.antiAliasing = AntiAliasing::None; });
    measure("framesASecondWithoutAntiAliasing");
    game.changeSettings([](PlayerSettings& settings) { settings.field.sorting = FieldSorting::PaintersOrder; });
    measure("framesASecondInPaintersOrder");
}

} // namespace
} // namespace corvath::test
