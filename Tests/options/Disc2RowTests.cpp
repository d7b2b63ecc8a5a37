/*
 * Tests the Disc 2 row, which turns a game with an expansion back to the original second disc. The
 * decision is spread over two objects: the options state remembers that the player was asked and
 * that the switch was made, and the game state holds the mode, the name and the place. The first
 * Confirm only asks and the second switches, with or without a start point to go to.
 */
#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"
#include "options/pages/Disc2Row.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

GameState expansionGame()
{
    GameState game;
    game.expansionMode = ExpansionMode::Expansion;
    game.expansionName = "The Long Road";
    return game;
}

TEST(Disc2Row, ShownDuringPlayOfAnExpansionThatChangesAnything)
{
    const OptionsState state;
    const GameState game = expansionGame();
    // The two flags and the expansion are each needed: the next three checks take away one at a
    // time.
    EXPECT_TRUE(showsDisc2Row(true, true, game, state));
    EXPECT_FALSE(showsDisc2Row(false, true, game, state));
    EXPECT_FALSE(showsDisc2Row(true, false, game, state));
    EXPECT_FALSE(showsDisc2Row(true, true, GameState{}, state));

    OptionsState switched;
    // After the switch the game no longer has an expansion, so this flag alone keeps the row in
    // view.
    switched.disc2SwitchedToOriginal = true;
    EXPECT_TRUE(showsDisc2Row(true, true, GameState{}, switched));
}

TEST(Disc2Row, TheSecondConfirmSwitchesForGood)
{
    OptionsState state;
    GameState game = expansionGame();
    OptionRow row = buildDisc2Row(state);
    EXPECT_EQ(row.label, "Disc 2");
    EXPECT_EQ(row.value, "Extended");
    EXPECT_EQ(row.help[2], "switch to the original.");

    // The first Confirm changes only the options state, and the game is as before.
    EXPECT_EQ(confirmDisc2Row(state, game, std::nullopt), Disc2Confirm::Asked);
    EXPECT_EQ(game.expansionMode, ExpansionMode::Expansion);
    EXPECT_EQ(buildDisc2Row(state).help,
              (HelpLines{"Press Confirm again to switch.", "You can't switch back to", "Extended afterwards."}));

    EXPECT_EQ(confirmDisc2Row(state, game, std::nullopt), Disc2Confirm::Switched);
    EXPECT_EQ(game.expansionMode, ExpansionMode::OriginalDisc2);
    EXPECT_EQ(game.expansionName, "");
    EXPECT_FALSE(state.disc2SwitchAsked);
    row = buildDisc2Row(state);
    EXPECT_EQ(row.value, "Original");
    // The row stays as a statement and can no longer be chosen. A Confirm that reaches it even so
    // is refused.
    EXPECT_FALSE(row.isSelectable());
    EXPECT_EQ(row.help, (HelpLines{"Disc 2 plays as the original", "from here on.", ""}));
    EXPECT_EQ(confirmDisc2Row(state, game, std::nullopt), Disc2Confirm::Refused);
}

TEST(Disc2Row, TheWayBackPutsTheGameAtTheOriginalsStart)
{
    OptionsState state;
    // Stands for the first Confirm, so that the next one switches.
    state.disc2SwitchAsked = true;
    GameState game = expansionGame();
    const StartPoint wayBack{.map = 312, .entrance = 2, .story = 540};
    EXPECT_EQ(confirmDisc2Row(state, game, wayBack), Disc2Confirm::SwitchedAndLeaving);
    EXPECT_EQ(game.placeMap(), 312);
    EXPECT_TRUE(state.disc2SwitchedToOriginal);

    // Without an expansion in play there is no way back to take.
    OptionsState again;
    again.disc2SwitchAsked = true;
    GameState original;
    // The same start point is offered, but the game already plays the original, so it is not moved
    // to map 312.
    original.expansionMode = ExpansionMode::OriginalDisc2;
    EXPECT_EQ(confirmDisc2Row(again, original, wayBack), Disc2Confirm::Switched);
    EXPECT_NE(original.placeMap(), 312);
}

} // namespace
} // namespace corvath::test
