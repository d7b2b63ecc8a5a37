/*
 * Shows the row, words it and answers its Confirm from the game's expansion mode and two flags in
 * OptionsState. The first Confirm only sets disc2SwitchAsked, which changes the help text. The
 * second changes the mode, clears that flag and sets disc2SwitchedToOriginal, after which a
 * Confirm is refused.
 */
#include "options/pages/Disc2Row.h"

#include "kernel/state/GameState.h"
#include "kernel/state/StoryRules.h"

namespace corvath {
namespace {

constexpr OptionHelp kSwitched{"Disc 2", {"Disc 2 plays as the original", "from here on.", ""}};
constexpr OptionHelp kAskedAgain{
    "Disc 2", {"Press Confirm again to switch.", "You can't switch back to", "Extended afterwards."}};
constexpr OptionHelp kExtended{
    "Disc 2", {"The rest of Disc 2 plays as", "new scenes. Press Confirm to", "switch to the original."}};

} // namespace

bool showsDisc2Row(bool expansionChangesAnything, bool openedFromPlay, const GameState& game, const OptionsState& state)
{
    // The switch itself ends the Expansion mode, so without the second flag the row would vanish
    // at once instead of staying as a notice.
    return expansionChangesAnything && openedFromPlay &&
           (game.expansionMode == ExpansionMode::Expansion || state.disc2SwitchedToOriginal);
}

OptionRow buildDisc2Row(const OptionsState& state)
{
    if (state.disc2SwitchedToOriginal) {
        OptionRow row = makeOptionRowWithValue(kSwitched.title, "Original", kSwitched);
        row.isNotice = true;
        return row;
    }
    const OptionHelp& help = state.disc2SwitchAsked ? kAskedAgain : kExtended;
    return makeOptionRowWithValue(help.title, "Extended", help);
}

Disc2Confirm confirmDisc2Row(OptionsState& state, GameState& game, const std::optional<StartPoint>& wayBack)
{
    if (state.disc2SwitchedToOriginal)
        return Disc2Confirm::Refused;
    if (!state.disc2SwitchAsked) {
        state.disc2SwitchAsked = true;
        return Disc2Confirm::Asked;
    }
    // Read before the mode is overwritten below, because the way back is applied only if the
    // expansion was being played until now.
    const bool wasExpansion = game.expansionMode == ExpansionMode::Expansion;
    game.expansionMode = ExpansionMode::OriginalDisc2;
    game.expansionName.clear();
    state.disc2SwitchAsked = false;
    state.disc2SwitchedToOriginal = true;
    if (!wasExpansion || !wayBack)
        return Disc2Confirm::Switched;
    wayBack->apply(game);
    // The Menu leaves as after a load, and a loaded game's field map is entered by this one.
    game.setVariable(kSaveEntranceVariable, wayBack->entrance);
    return Disc2Confirm::SwitchedAndLeaving;
}

} // namespace corvath
