// The plays that the Menu's replays were recorded from: the Menu opened on the square and the game saved on its saves
// page, into a save folder of the replay's own; and the Options opened from its last command, once for a setting and
// once for the saves manager.
#include "Playthrough/ReplayRoutes.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuHost.h"

#include <filesystem>

namespace corvath::test {
namespace {

/// The field's Menu button, and the Menu's confirm, cancel and left.
constexpr PadButton kMenuButton = PadButton::Square;

MainMenu* mainMenuOf(ReplayPilot& pilot)
{
    MenuHost* host = pilot.core().menuFactory().currentHost;
    return host ? dynamic_cast<MainMenu*>(&host->module()) : nullptr;
}

/// Waits, pressing nothing, until the Menu shows what `ready` asks for.
testing::AssertionResult waitForMenu(ReplayPilot& pilot, const std::function<bool(const MainMenu&)>& ready,
                                     const char* what)
{
    if (pilot.runUntil([&] { return mainMenuOf(pilot) && ready(*mainMenuOf(pilot)); }, 10 * kSecond))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the Menu does not come to " << what
                                       << (mainMenuOf(pilot) ? "" : ": it is not open");
}

bool commandListUp(const MainMenu& menu)
{
    return menu.commandRunning == 0 && menu.shown[main_shown::kCommandLabels] &&
           menu.lastDrawnCursor == menu.listCursor;
}

bool optionsUp(const MainMenu& menu)
{
    return menu.optionsLayer.on && menu.windowShown[3] && menu.transitionState == TransitionState::Idle;
}

float zoomOf(ReplayPilot& pilot)
{
    return pilot.core().kernel().settings().camera.zoom;
}

/// From the field through the Menu's command list to its last command, the Options.
void openTheOptions(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    pilot.wait(3 * kSecond / 2);
    pilot.tap(kMenuButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list"));
    pilot.wait(kSecond / 2);
    // From the saves entry down past the first comes round to the last, the Options.
    pilot.tap(PadButton::Down);
    pilot.tap(PadButton::Down);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return commandListUp(menu) && menu.listCursor == 7; }, "its Options entry"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(pilot, optionsUp, "the Options"));
    pilot.wait(kSecond / 2);
}

} // namespace

void playTheMenuSave(ReplayPilot& pilot)
{
    ASSERT_TRUE(pilot.startNewGame());
    ASSERT_TRUE(pilot.walkTo(150, -200));

    pilot.tap(kMenuButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list"));
    pilot.wait(kSecond / 2);
    // It opens on its saves entry; the saves page opens on writing, in a Menu that the square lets save.
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.cardListsShown != 0; }, "its saves page"));
    pilot.wait(kSecond / 2);
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.shown[main_shown::kCursorLists] && menu.savesPanelState == 2; },
        "its block choice"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.messageShown != 0; }, "its question"));
    pilot.wait(kSecond / 4);
    pilot.tap(PadButton::Left);
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.saveWritten != 0; }, "a written save"));
    ASSERT_TRUE(waitForMenu(
        pilot, [](const MainMenu& menu) { return menu.messageShown != 0; }, "its notice"));
    pilot.tap(kConfirmButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list again"));
    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 5 * kSecond))
        << "the Menu does not close";
    pilot.wait(kSecond);
    EXPECT_TRUE(std::filesystem::exists(pilot.core().saves() / "Card1/No01.sav"));
}

} // namespace corvath::test

namespace corvath::test {

void playTheOptions(ReplayPilot& pilot)
{
    openTheOptions(pilot);
    if (testing::Test::HasFatalFailure())
        return;
    const float zoom = zoomOf(pilot);
    pilot.tap(PadButton::R1);
    pilot.tap(PadButton::R1);
    pilot.wait(kSecond / 4);
    pilot.tap(PadButton::Right);
    pilot.wait(kSecond / 4);
    EXPECT_FLOAT_EQ(zoomOf(pilot), zoom + 0.05f) << "the Camera page's zoom does not reach the game at once";
    EXPECT_TRUE(pilot.core().savedSettings().empty());
    pilot.tap(PadButton::L1);
    pilot.tap(PadButton::L1);
    pilot.wait(kSecond / 4);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list again"));
    ASSERT_EQ(pilot.core().savedSettings().size(), 1u);
    EXPECT_FLOAT_EQ(pilot.core().savedSettings()[0].camera.zoom, zoom + 0.05f);
    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 5 * kSecond))
        << "the Menu does not close";
    pilot.wait(kSecond);
}

void playTheSavesManager(ReplayPilot& pilot)
{
    openTheOptions(pilot);
    if (testing::Test::HasFatalFailure())
        return;
    pilot.tap(PadButton::L1);
    pilot.tap(PadButton::L1);
    pilot.wait(kSecond / 4);
    pilot.tap(PadButton::Down);
    pilot.tap(kConfirmButton);
    pilot.wait(kSecond / 4);
    const std::filesystem::path image = pilot.core().saves() / "Cards/Card 1.mcr";
    ASSERT_TRUE(std::filesystem::exists(image)) << "the export of the first card";
    EXPECT_EQ(std::filesystem::file_size(image), 131072u);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(waitForMenu(pilot, commandListUp, "its command list again"));
    pilot.wait(kSecond / 2);
    pilot.tap(kCancelButton);
    ASSERT_TRUE(pilot.runUntil([&] { return pilot.core().menuFactory().currentHost == nullptr; }, 5 * kSecond))
        << "the Menu does not close";
    pilot.wait(kSecond);
}

} // namespace corvath::test
