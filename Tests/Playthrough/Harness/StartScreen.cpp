/*
 * Finds the main Menu behind the kernel's factory and loads a save through it by key presses. Each
 * stage waits for the Menu's own state to change before the next key, and the start list must
 * already be up with its cursor on loading.
 */
#include "Playthrough/Harness/StartScreen.h"

#include "kernel/Kernel.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"

#include <functional>

namespace corvath::test {

MainMenu* runningMainMenu(Playthrough& game)
{
    // The reference cast throws if the kernel holds another kind of factory, while the pointer
    // cast below gives null for another module.
    auto& factory = dynamic_cast<MenuProgramFactory&>(*game.kernel().menuFactory);
    return factory.currentHost ? dynamic_cast<MainMenu*>(&factory.currentHost->module()) : nullptr;
}

testing::AssertionResult loadTheFirstSaveFromTheStartList(Playthrough& game)
{
    const auto waitFor = [&](const std::function<bool(MainMenu&)>& done) {
        return game.runUntil(
            [&] {
                // Fetched at every check, since the Menu can go away between frames.
                MainMenu* menu = runningMainMenu(game);
                return menu && done(*menu);
            },
            10);
    };
    const auto press = [&](platform::Key key) {
        game.tap(key);
        game.runFrames(8);
    };
    // The list opens on loading; its page's third entry loads, and the first block holds the save.
    press(platform::keys::Enter);
    if (!waitFor([](MainMenu& m) { return m.cardListsShown != 0 && m.savesPanelState != 0; }))
        return testing::AssertionFailure() << "no load screen";
    game.runSeconds(0.5);
    press(platform::keys::Enter);
    game.runSeconds(0.5);
    press(platform::keys::Enter);
    if (!waitFor([](MainMenu& m) { return m.messageShown != 0; }))
        return testing::AssertionFailure() << "no question";
    press(platform::keys::Left);
    press(platform::keys::Enter);
    if (!waitFor([](MainMenu& m) { return m.messageShown != 0; }))
        return testing::AssertionFailure() << "no second question";
    press(platform::keys::Enter);
    // The Menu's going is the sign that the load went through.
    if (!game.runUntil([&] { return runningMainMenu(game) == nullptr; }, 10))
        return testing::AssertionFailure() << "the save does not load";
    return testing::AssertionSuccess();
}

} // namespace corvath::test
