// The sample's first battle as a new player meets it: out through the square's east gate into the meadow, where the
// rats come up out of the grass, and the battle begins on its stage.
#include "Game/BattleScenes.h"
#include "Game/Maps.h"
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/FieldWalk.h"
#include "Playthrough/Harness/PictureInk.h"
#include "battle/session/BattleKernel.h"
#include "battle/session/BattleSession.h"
#include "battle/session/CommandInput.h"
#include "battle/session/TurnSteps.h"
#include "battleprogram/BattleProgram.h"
#include "kernel/Kernel.h"

namespace corvath::test {
namespace {

using namespace platform::keys;

/// Circle and square as the keyboard presses them by default.
const platform::Key Q = *platform::findKey("Q"), F = *platform::findKey("F");

class Battles : public testing::Test {
protected:
    explicit Battles(PlaythroughOptions options = {.discs = {1}, .window = false}) : game(options) {}

    Playthrough game;

    BattleProgram* battle() { return game.runner().battleProgram(); }

    void bootToTheField()
    {
        game.start();
        ASSERT_TRUE(game.runUntilProgram(ProgramId::Field));
        game.runSeconds(1.5);
        game.tap(Left);
        game.runSeconds(1);
    }

    bool walkToTheMeadow()
    {
        if (!walkTo(game, 340, 100) || !walkInto(game, Right, sample::kMeadowMap))
            return false;
        game.runSeconds(1.5);
        return true;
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

    void walkIntoTheMeadowAndMeetTheRats()
    {
        bootToTheField();
        ASSERT_TRUE(walkToTheMeadow());
        ASSERT_TRUE(walkUntilABattle()) << "no rats come in a minute's walk";
    }

    /// Plays the battle with the keys as a player would, reading the battle only to know what it waits for: the
    /// ring's command by `ringKeys`, then square (F) after square until the turn's points run out, and the
    /// confirm (Q) for the results. False when the battle is not over, nor `stopWhen` true, within `seconds`.
    bool fightWithTheKeys(
        std::initializer_list<platform::Key> ringKeys, double seconds,
        const std::function<bool()>& stopWhen = [] { return false; })
    {
        for (int frame = 0; frame < seconds * 60 && battle() && !stopWhen(); ++frame) {
            const BattleKernel& k = battle()->session().kernel();
            const CommandTask* top = k.input.taskCount ? &k.input.tasks[k.input.taskCount - 1] : nullptr;
            const bool commanding = k.turn.state == TurnStep::CommandTasks && top;
            const bool attackOpen = k.input.menuKind == 5 || k.input.menuKind == 25 || k.input.menuKind >= 100;
            if (commanding && top->kind == static_cast<u8>(TaskKind::CommandFlow) && top->state == 4 && !attackOpen)
                for (const platform::Key key : ringKeys)
                    game.tap(key);
            else if (commanding && top->kind == static_cast<u8>(TaskKind::ComboInput) && top->state == 1)
                game.tap(F);
            else if (battle()->session().state() == SessionState::Results)
                game.tap(Q);
            else
                game.runFrames(1);
        }
        return battle() == nullptr || stopWhen();
    }
};

/// The battle as a player sees it.
class ShownBattles : public Battles {
protected:
    ShownBattles() : Battles(PlaythroughOptions{.discs = {1}}) {}
};

/// The battle as a player fights it in a window, with a pad that may be plugged in.
class FightingBattles : public Battles {
protected:
    FightingBattles() : Battles(PlaythroughOptions{.discs = {1}, .systemEvents = true}) {}
};

TEST_F(Battles, TheRatsInTheMeadowComeUpOutOfTheGrassAndTheBattleBeginsOnItsStage)
{
    bootToTheField();
    ASSERT_TRUE(walkToTheMeadow());
    ASSERT_TRUE(walkUntilABattle()) << "no rats come in a minute's walk";
    BattleKernel& kernel = battle()->session().kernel();
    EXPECT_EQ(kernel.setup.scene, sample::kFieldRatsScene);
    BattleStage& stage = *kernel.links.stage;
    ASSERT_TRUE(game.runUntil([&] { return stage.isReady(); }, 10)) << "the fighters' sprites never come in";
    EXPECT_FALSE(stage.hasStopped());
    ASSERT_TRUE(game.runUntil([&] { return battle()->session().state() >= SessionState::Turns; }, 10))
        << "the turns never begin";
}

TEST_F(Battles, TheRatsAreFoughtWithTheKeysToTheEndAndTheFieldGoesOnWithWhatTheBattleLeft)
{
    walkIntoTheMeadowAndMeetTheRats();
    const u32 money = game.kernel().gameState.money();
    ASSERT_TRUE(fightWithTheKeys({Q}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap) << "back where the rats came";
    EXPECT_GT(game.kernel().gameState.money(), money) << "the rats pay";
}

TEST_F(ShownBattles, TheResultsAreShownOverTheStageOnceItsShowHasEnded)
{
    walkIntoTheMeadowAndMeetTheRats();
    const auto resultsOpen = [&] {
        const BattleKernel& k = battle()->session().kernel();
        return battle()->session().state() == SessionState::Results && k.results.resultsOpen == 1;
    };
    ASSERT_TRUE(fightWithTheKeys({Q}, 120, resultsOpen));
    ASSERT_TRUE(battle());
    game.runSeconds(0.5);
    const auto notBlack = [](const std::uint8_t* rgb) { return rgb[0] + rgb[1] + rgb[2] > 48; };
    EXPECT_GT(inkIn(game.picture(), notBlack).count, 320 * 240 / 2) << "the picture goes black as the show ends";
}

TEST_F(Battles, TheRatsAreFledWithTheKeysAndTheFieldGoesOn)
{
    walkIntoTheMeadowAndMeetTheRats();
    const u32 money = game.kernel().gameState.money();
    ASSERT_TRUE(fightWithTheKeys({Left, Left, Q}, 120)) << "the battle never ends";
    ASSERT_TRUE(game.runUntilProgram(ProgramId::Field, 10));
    EXPECT_EQ(fieldOf(game).map.mapNumber12, sample::kMeadowMap);
    EXPECT_EQ(game.kernel().gameState.money(), money) << "an escape pays nothing";
}

/// The ring stands for the member whose turn it is, waiting on his input.
bool ringOpen(BattleKernel& kernel)
{
    const u8 slot = kernel.input.partySlot;
    return kernel.hudBytes.ringShown == 1 && kernel.input.taskCount == 1 && slot < 3 &&
           kernel.input.hudReadiness[slot] == 1;
}

u8 topTask(const BattleKernel& kernel)
{
    return kernel.input.taskCount == 0 ? 0 : kernel.input.tasks[kernel.input.taskCount - 1].kind;
}

TEST_F(FightingBattles, TheRingAndItsListsAnswerTheKeysAndAPadAndItsPromptsShowTheDeviceInHand)
{
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    bootToTheField();
    ASSERT_TRUE(walkToTheMeadow());
    ASSERT_TRUE(walkUntilABattle());
    BattleKernel& kernel = battle()->session().kernel();
    ASSERT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 30)) << "no member's ring opens";
    EXPECT_EQ(kernel.input.menuKind, 1) << "the ring opens on the attack";
    // The ring's button that takes the command under the cursor, beside the attack at the ring's right; the window
    // shows the game's picture 8 rows down.
    const auto prompt = [&] {
        game.runFrames(4);
        const platform::Image picture = game.picture();
        std::vector<decltype(pixelAt(picture, 0, 0))> block;
        for (int y = 114; y < 134; ++y)
            for (int x = 102; x < 122; ++x)
                block.push_back(pixelAt(picture, x, y));
        return block;
    };
    const auto keyboardPrompt = prompt();

    // The keyboard: up to the ethers, down to the items, which open on the circle and close on the cross.
    game.tap(*platform::findKey("W"));
    EXPECT_EQ(kernel.input.menuKind, 4);
    game.tap(*platform::findKey("S"));
    EXPECT_EQ(kernel.input.menuKind, 2);
    game.tap(*platform::findKey("Q"));
    ASSERT_TRUE(game.runUntil([&] { return kernel.input.listMode == 2; }, 2)) << "the item list never opens";
    EXPECT_EQ(topTask(kernel), static_cast<u8>(TaskKind::ItemList));
    game.tap(*platform::findKey("D"));
    EXPECT_EQ(kernel.input.list.entry, 1) << "the list's cursor takes the keys";
    game.tap(*platform::findKey("E"));
    ASSERT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 2)) << "the list never closes";
    game.tap(*platform::findKey("W"));
    game.tap(*platform::findKey("D"));
    EXPECT_EQ(kernel.input.menuKind, 1) << "back on the attack";

    // A pad: its d-pad moves the ring, its face buttons take and leave the lists, and the prompts show its buttons.
    VirtualPad pad("DualSense Wireless Controller");
    const auto press = [&](VirtualPad::Button button) {
        pad.set(button, true);
        game.runFrames(6);
        pad.set(button, false);
        game.runFrames(6);
    };
    press(VirtualPad::Button::DPadUp);
    EXPECT_EQ(kernel.input.menuKind, 4) << "the ethers";
    EXPECT_EQ(game.game().ButtonGlyphs.CurrentStyle(), ButtonIconStyle::PlayStation);
    press(VirtualPad::Button::DPadRight);
    EXPECT_EQ(kernel.input.menuKind, 1);
    EXPECT_NE(prompt(), keyboardPrompt) << "the circle shows the pad's own button";
    press(VirtualPad::Button::DPadUp);
    press(VirtualPad::Button::Right);
    ASSERT_TRUE(game.runUntil([&] { return kernel.input.listMode == 1; }, 2)) << "the ether list never opens";
    press(VirtualPad::Button::DPadRight);
    EXPECT_EQ(kernel.input.list.entry, 1);
    press(VirtualPad::Button::Bottom);
    EXPECT_TRUE(game.runUntil([&] { return ringOpen(kernel); }, 2)) << "the cross leaves the list";
    EXPECT_FALSE(battle()->session().kernel().failed());
}

} // namespace
} // namespace corvath::test
